// JSON string writing: the escape table, the 8-byte scan that finds the next
// byte to escape, and the decoding of the lexer's lone-surrogate markers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zyf_estree/byte_buffer.h"

namespace zyf {

// Appends `bytes` as a JSON string, quotes included. Only the bytes below
// 0x20, the double quote and the backslash are escaped; everything else,
// 0x7F and every byte of a non-ASCII character included, is copied.
void write_json_string(ByteBuffer& out, const char* bytes, std::size_t length);

// The same for a value that carries lone-surrogate markers: U+FFFD followed
// by four lower-case hexadecimal digits is the escape \uXXXX, U+FFFD
// followed by "fffd" is U+FFFD itself. A marker that is cut short or whose
// digits are not hexadecimal is copied as plain text.
void write_json_string_lone_surrogates(ByteBuffer& out, const char* bytes, std::size_t length);

// One escape of `byte`: for `letter` 'u' the six bytes \u00XX (lower-case
// hexadecimal), for any other letter a backslash and the letter.
void write_escape(ByteBuffer& out, std::uint8_t letter, std::uint8_t byte);

// The byte-at-a-time forms of the two writers, which the 8-byte scan must
// match exactly (tests compare them).
void write_json_string_bytewise(ByteBuffer& out, const char* bytes, std::size_t length);
void write_json_string_lone_surrogates_bytewise(ByteBuffer& out, const char* bytes,
                                                std::size_t length);

}  // namespace zyf
