// Digit text to values: the nearest double of a number token in any radix, and
// the decimal digits of a BigInt.
#include "zyf_parser/lexer/number_value.h"

#include <gmp.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "zyf_data_structures/abort.h"

namespace zyf {

namespace {

int digit_value(char c) {
  auto b = static_cast<std::uint8_t>(c);
  // Decimal digits are their low four bits, letters those plus 9.
  return b <= 0x40 ? (b & 0xF) : (b & 0xF) + 9;
}

// Collects the significant bits of the digits (each worth `bits` bits): the
// first 64 exactly, the rest as one sticky bit. Converting the 64-bit head
// with the sticky bit folded into its lowest bit rounds exactly as the
// whole value would: the rounding point lies 11 bits higher.
template <bool SkipSeparators>
double parse_power_of_two(std::string_view digits, int bits) {
  std::uint64_t head = 0;
  std::int64_t count = 0;  // significant bits seen
  bool sticky = false;
  for (char c : digits) {
    if (SkipSeparators && c == '_') continue;
    int d = digit_value(c);
    for (int i = bits - 1; i >= 0; --i) {
      std::uint64_t bit = (static_cast<unsigned>(d) >> i) & 1u;
      if (count == 0 && bit == 0) continue;
      if (count < 64) {
        head = (head << 1) | bit;
      } else {
        sticky |= bit != 0;
      }
      ++count;
    }
  }
  if (count <= 64) return static_cast<double>(head);
  if (sticky) head |= 1;
  double scaled = static_cast<double>(head);
  std::int64_t shift = count - 64;
  if (shift > 2000) return std::numeric_limits<double>::infinity();
  return std::ldexp(scaled, static_cast<int>(shift));
}

// About where the value's leading digit lies (its power of ten), for
// telling overflow from underflow.
std::int64_t decimal_magnitude(std::string_view text) {
  std::size_t i = 0;
  std::int64_t leading = 0;
  bool found = false;
  std::int64_t position = 0;  // power of ten of the current digit, before scaling
  std::size_t int_digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++int_digits;
  for (std::size_t j = 0; j < int_digits; ++j) {
    if (text[j] != '0') {
      leading = static_cast<std::int64_t>(int_digits - j);
      found = true;
      break;
    }
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    position = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      --position;
      if (!found && text[i] != '0') {
        leading = position + 1;
        found = true;
      }
      ++i;
    }
  }
  std::int64_t exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (text[i] - '0');
      ++i;
    }
    if (negative) exponent = -exponent;
  }
  return found ? leading + exponent : std::numeric_limits<std::int64_t>::min();
}

std::string without_separators(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != '_') out += c;
  }
  return out;
}

}  // namespace

double parse_binary_digits(std::string_view d) { return parse_power_of_two<false>(d, 1); }
double parse_octal_digits(std::string_view d) { return parse_power_of_two<false>(d, 3); }
double parse_hex_digits(std::string_view d) { return parse_power_of_two<false>(d, 4); }
double parse_binary_digits_with_separators(std::string_view d) {
  return parse_power_of_two<true>(d, 1);
}
double parse_octal_digits_with_separators(std::string_view d) {
  return parse_power_of_two<true>(d, 3);
}
double parse_hex_digits_with_separators(std::string_view d) {
  return parse_power_of_two<true>(d, 4);
}

std::optional<double> parse_decimal_number(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (ptr != end || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
    return std::nullopt;
  }
  if (ec == std::errc::result_out_of_range) {
    // from_chars leaves the value alone when it overflows or underflows.
    return decimal_magnitude(text) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return value;
}

std::optional<double> numeric_value(Kind kind, std::string_view text, bool has_separator) {
  switch (kind) {
    case Kind::Decimal: {
      if (text.size() <= 19) {
        std::uint64_t v = 0;
        for (char c : text) {
          if (c != '_') v = v * 10 + static_cast<std::uint64_t>(c - '0');
        }
        return static_cast<double>(v);
      }
      [[fallthrough]];
    }
    case Kind::Float:
    case Kind::PositiveExponential:
    case Kind::NegativeExponential:
      if (has_separator) return parse_decimal_number(without_separators(text));
      return parse_decimal_number(text);
    case Kind::Binary:
      return parse_binary_digits_with_separators(text.substr(2));
    case Kind::Octal: {
      // `0o17`, or the legacy `017`.
      bool prefixed = text.size() > 1 && (text[1] == 'o' || text[1] == 'O');
      return parse_octal_digits_with_separators(text.substr(prefixed ? 2 : 1));
    }
    case Kind::Hex:
      return parse_hex_digits_with_separators(text.substr(2));
    default:
      zyf_abort("internal error: numeric_value of a non-number token");
  }
}

ArenaStr bigint_value(Allocator& arena, Kind kind, std::string_view text, bool has_separator) {
  if (text.empty() || text.back() != 'n') zyf_abort("internal error: big integer without `n`");
  std::string_view body = text.substr(0, text.size() - 1);
  if (kind == Kind::DecimalBigInt) {
    if (!has_separator) return ArenaStr::from_source(body);
    return ArenaStr::copy(arena, without_separators(body));
  }
  int radix = kind == Kind::BinaryBigInt ? 2 : kind == Kind::OctalBigInt ? 8 : 16;
  std::string digits = without_separators(body.substr(2));
  // Cleared however this returns: an arena over a caller's buffer throws
  // when it is full.
  struct Integer {
    mpz_t value;
    Integer() { mpz_init(value); }
    ~Integer() { mpz_clear(value); }
  } integer;
  if (mpz_set_str(integer.value, digits.c_str(), radix) != 0) {
    zyf_abort("internal error: invalid big integer digits");
  }
  std::size_t room = mpz_sizeinbase(integer.value, 10) + 2;
  char* out = static_cast<char*>(arena.alloc(room, 1));
  mpz_get_str(out, 10, integer.value);
  return ArenaStr{out, std::strlen(out)};
}

}  // namespace zyf
