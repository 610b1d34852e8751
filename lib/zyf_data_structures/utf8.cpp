// The checks of whole texts: ASCII 32 bytes at a time; validity eight ASCII
// bytes at a time, with the bounded decoder for the rest.
#include "zyf_data_structures/utf8.h"

#include <cstring>

namespace zyf {

bool is_ascii(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  std::uint64_t any = 0;
  for (; end - p >= 32; p += 32) {
    std::uint64_t w[4];
    std::memcpy(w, p, 32);
    any |= w[0] | w[1] | w[2] | w[3];
    if ((any & 0x8080808080808080ull) != 0) return false;
  }
  for (; p < end; ++p) any |= static_cast<std::uint8_t>(*p);
  return (any & 0x80) == 0;
}

bool is_valid_utf8(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    if (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      if ((word & 0x8080808080808080ull) == 0) {
        p += 8;
        continue;
      }
    }
    if (static_cast<std::uint8_t>(*p) < 0x80) {
      ++p;
      continue;
    }
    const DecodedChar c = decode_utf8_slow(p, end);
    // U+FFFD itself is three bytes long: length 1 marks a bad sequence.
    if (c.length == 1) return false;
    p += c.length;
  }
  return true;
}

}  // namespace zyf
