// UTF-8, once for every component: a bounded decoder that never reads at or
// past `end` (a malformed or truncated sequence decodes as U+FFFD of one
// byte, so that no input can make a scan run off the text), the encoder, and
// the validity check of texts handed to the lexer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zyf {

struct DecodedChar {
  std::uint32_t code_point;
  std::uint32_t length;  // bytes, 1 to 4
};

inline constexpr std::uint32_t REPLACEMENT_CHARACTER = 0xFFFD;

[[gnu::noinline]] inline DecodedChar decode_utf8_slow(const char* p, const char* end) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(p);
  std::uint32_t avail = static_cast<std::uint32_t>(end - p);
  std::uint8_t b0 = s[0];
  std::uint32_t len;
  std::uint32_t cp;
  std::uint32_t min;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return {REPLACEMENT_CHARACTER, 1};
  }
  if (avail < len) return {REPLACEMENT_CHARACTER, 1};
  for (std::uint32_t i = 1; i < len; ++i) {
    if ((s[i] & 0xC0) != 0x80) return {REPLACEMENT_CHARACTER, 1};
    cp = (cp << 6) | (s[i] & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    return {REPLACEMENT_CHARACTER, 1};
  }
  return {cp, len};
}

// Requires p < end.
inline DecodedChar decode_utf8(const char* p, const char* end) {
  std::uint8_t b0 = static_cast<std::uint8_t>(*p);
  if (b0 < 0x80) return {b0, 1};
  return decode_utf8_slow(p, end);
}

// The number of bytes of the character that starts with `b0` (1 for a byte
// that starts none).
inline std::uint32_t utf8_length(std::uint8_t b0) {
  if (b0 < 0xC0) return 1;
  if (b0 < 0xE0) return 2;
  if (b0 < 0xF0) return 3;
  return 4;
}

inline bool is_utf8_boundary(std::uint8_t b) { return (b & 0xC0) != 0x80; }

// Writes the code point `c` (at most U+10FFFF) at `out`; returns its length.
inline std::size_t encode_utf8(std::uint32_t c, char* out) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

inline void append_utf8(std::string& out, std::uint32_t c) {
  char bytes[4];
  out.append(bytes, encode_utf8(c, bytes));
}

// Whether every byte of `text` is below 0x80.
bool is_ascii(std::string_view text);

// Whether `text` is well-formed UTF-8: no overlong form, surrogate, code
// point past U+10FFFF or truncated sequence.
bool is_valid_utf8(std::string_view text);

}  // namespace zyf
