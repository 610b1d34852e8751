// The program's JSON text as a JavaScript string. Where the host takes
// external strings, V8 reads our bytes in place (one-byte for an ASCII
// text, else a UTF-16 copy we make), so that a text of tens of megabytes is
// neither decoded nor copied into V8's heap; the bytes go back to the kept
// buffers when V8 lets the string go.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "layer/status.h"
#include "program_json.h"

namespace zyf::napi {

// The longest string V8 makes (in code units).
inline constexpr std::size_t MAX_STRING_LENGTH = (std::size_t{1} << 29) - 24;

// A document shorter than this is copied out of the writer's room at its
// length (program_json.cpp); a longer one keeps the room it was written in,
// which goes back to the kept buffers once its string is collected.
inline constexpr std::size_t EXTERNAL_STRING_MIN = std::size_t{1} << 20;

// From this many bytes of characters on, a text reaches V8 as an external
// string over our block instead of a copy in V8's heap: a string of more
// than V8's largest regular object (128 KiB) takes pages of its own there,
// mapped fresh for each and unmapped after each collection, which cost a
// fifth of a parse of a 7 KB file. Below this a copy in the young
// generation costs less than an external string's bookkeeping.
inline constexpr std::size_t EXTERNAL_TEXT_MIN = std::size_t{64} << 10;

// Consumes `json`, prepared (prepare_program_text) or not.
Result<napi_value> make_program_string(napi_env env, ProgramJson&& json);

// An empty buffer with room for `units` UTF-16 code units (exactly, for a
// text too small to be kept), or none when the heap has no such room.
ByteBuffer wide_buffer(std::size_t units);

// The UTF-16 code units of `text` written at `out` (room for text.size()
// units); their count, or nothing when `text` is not valid UTF-8.
std::optional<std::size_t> utf8_to_utf16(std::string_view text, char16_t* out);

// From this length on, utf8_to_utf16 stores past the cache: a copy of
// twice this many bytes would not stay in it until JSON.parse reads it.
inline constexpr std::size_t STREAMED_WIDENING_MIN = std::size_t{16} << 20;

// utf8_to_utf16 with the stores that a long text takes, whatever its
// length.
std::optional<std::size_t> utf8_to_utf16_streamed(std::string_view text, char16_t* out);

// The plain body of the ASCII step of utf8_to_utf16 (the fast one uses
// vector registers): widens the run of ASCII at the front of [p, end) into
// `o`, sixteen bytes a step, and moves both past what it widened.
void widen_ascii_plain(const char*& p, const char* end, char16_t*& o);

}  // namespace zyf::napi
