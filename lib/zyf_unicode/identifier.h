// Identifier character classes: the ASCII tables and the Unicode 17.0
// ID_Start / ID_Continue lookup (a two-level table, O(1), no allocation).
#pragma once

#include <array>
#include <cstdint>

namespace zyf {

namespace unicode_detail {
#include "zyf_unicode/generated/unicode_id_table.inc"

inline std::uint32_t id_bits(std::uint32_t cp) {
  if (cp >= 0x110000) return 0;
  std::uint8_t leaf = UNICODE_ID_INDEX[cp >> 8];
  return (UNICODE_ID_LEAVES[leaf][(cp & 0xFF) >> 2] >> ((cp & 3) * 2)) & 3;
}

constexpr std::array<bool, 256> make_ascii_table(bool digits) {
  std::array<bool, 256> t{};
  for (int c = 'a'; c <= 'z'; ++c) t[c] = true;
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = true;
  t['$'] = t['_'] = true;
  if (digits) {
    for (int c = '0'; c <= '9'; ++c) t[c] = true;
  }
  return t;
}
}  // namespace unicode_detail

inline constexpr std::array<bool, 256> ASCII_ID_START = unicode_detail::make_ascii_table(false);
inline constexpr std::array<bool, 256> ASCII_ID_PART = unicode_detail::make_ascii_table(true);

inline constexpr std::uint32_t ZWNJ = 0x200C;
inline constexpr std::uint32_t ZWJ = 0x200D;

inline bool is_ascii_id_start(std::uint8_t b) { return ASCII_ID_START[b]; }
inline bool is_ascii_id_part(std::uint8_t b) { return ASCII_ID_PART[b]; }

// The Unicode properties themselves, for any code point.
inline bool is_unicode_id_start(std::uint32_t cp) { return unicode_detail::id_bits(cp) & 1; }
inline bool is_unicode_id_continue(std::uint32_t cp) { return unicode_detail::id_bits(cp) & 2; }

// What may start an identifier: the ASCII table, else ID_Start.
inline bool is_identifier_start(std::uint32_t cp) {
  return cp < 0x80 ? ASCII_ID_START[cp] : is_unicode_id_start(cp);
}
// What may continue an identifier: the ASCII table, else ID_Continue, ZWNJ, ZWJ.
inline bool is_identifier_part(std::uint32_t cp) {
  if (cp < 0x80) return ASCII_ID_PART[cp];
  return cp == ZWNJ || cp == ZWJ || is_unicode_id_continue(cp);
}
// A non-ASCII character that continues an identifier.
inline bool is_identifier_part_unicode(std::uint32_t cp) {
  return cp == ZWNJ || cp == ZWJ || is_unicode_id_continue(cp);
}

}  // namespace zyf
