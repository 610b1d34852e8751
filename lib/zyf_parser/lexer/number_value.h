// Values of numeric tokens, computed from their source text: the nearest
// double (round half to even on the exact value, for every radix and
// length) and the decimal digits of big integers.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "zyf_allocator/allocator.h"
#include "zyf_allocator/arena_str.h"
#include "zyf_parser/lexer/kind.h"

namespace zyf {

// Digit texts without prefix; the `_with_separators` forms skip every `_`.
double parse_binary_digits(std::string_view digits);
double parse_octal_digits(std::string_view digits);
double parse_hex_digits(std::string_view digits);
double parse_binary_digits_with_separators(std::string_view digits);
double parse_octal_digits_with_separators(std::string_view digits);
double parse_hex_digits_with_separators(std::string_view digits);
// A decimal integer, fraction or exponent text without `_` ("1", ".5",
// "1.", "1e-7"); absent for any other text.
std::optional<double> parse_decimal_number(std::string_view text);

// The value of a numeric token of kind 149-155 from its whole text
// (prefix, separators and all). Absent when a decimal text is malformed,
// which only a token the lexer reported an error for can be (`3e`).
std::optional<double> numeric_value(Kind kind, std::string_view text, bool has_separator);

// The value of a decimal integer token without `_` of at most 19 digits
// (exact in 64 bits): most numbers, inline.
inline double short_decimal_value(std::string_view digits) {
  std::uint64_t v = 0;
  for (char c : digits) v = v * 10 + static_cast<std::uint64_t>(c - '0');
  return static_cast<double>(v);
}
inline bool is_short_decimal(Kind kind, std::size_t length, bool has_separator) {
  return kind == Kind::Decimal && length <= 19 && !has_separator;
}

// The decimal digits of a big-integer token (kind 156-159) from its whole
// text including the `n`: a slice of `text` when nothing had to change,
// else a new string in the arena.
ArenaStr bigint_value(Allocator& arena, Kind kind, std::string_view text, bool has_separator);

}  // namespace zyf
