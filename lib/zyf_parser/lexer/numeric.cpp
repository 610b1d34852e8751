// Numeric literals: recognition, classification into the eleven numeric
// kinds and validation (separators, exponents, suffixes). Values are
// computed later, from the token's text (number_value.h).
#include "zyf_data_structures/utf8.h"
#include "zyf_parser/diagnostics.h"
#include "zyf_parser/lexer/byte_handlers.h"
#include "zyf_unicode/identifier.h"

namespace zyf {

namespace {

bool is_decimal_digit(std::uint8_t b) { return b >= '0' && b <= '9'; }

// Any kind other than Binary and Octal is tested as hex. Setting bit 0x20 folds the case of
// letters, so `F` (0x46) becomes `f` (0x66) and one range test is enough.
bool is_radix_digit(Kind kind, std::uint8_t b) {
  switch (kind) {
    case Kind::Binary:
      return b == '0' || b == '1';
    case Kind::Octal:
      return b >= '0' && b <= '7';
    default: {
      std::uint8_t lower = b | 0x20;
      return is_decimal_digit(b) || (lower >= 'a' && lower <= 'f');
    }
  }
}

}  // namespace

// Reads on from a digit the caller has already consumed, which is why a `_` met here counts as a
// separator and not as the start of the number.
void Lexer::read_decimal_digits() {
  for (;;) {
    while (!at_end() && is_decimal_digit(peek())) ++source_.position;
    if (!next_is('_')) return;
    ++source_.position;
    token_.set(TokenInProgress::HAS_SEPARATOR);
    // A separator needs a digit on both sides: `1_` and `1__0` are reported here. The cursor stays
    // after the first `_`, and the caller still classifies what was read.
    if (at_end() || !is_decimal_digit(peek())) {
      report_unexpected_char();
      return;
    }
  }
}

Kind byte_handler_digit(Lexer& lx) { return lx.read_number_digit(); }

Kind Lexer::read_number_digit() {
  ++source_.position;
  read_decimal_digits();
  if (at_end()) return Kind::Decimal;
  switch (peek()) {
    case 'n':
      ++source_.position;
      return check_after_number(Kind::DecimalBigInt);
    case '.':
      ++source_.position;
      return read_decimal_fraction();
    case 'e':
    case 'E':
      ++source_.position;
      return read_exponent(Kind::PositiveExponential);
    default:
      return check_after_number(Kind::Decimal);
  }
}

// Starts just after the dot, where digits are optional, so `1.` is a Float. The first digit is
// checked before read_decimal_digits runs, so that the `_` of `1._5` is not taken for a separator.
// There is no branch for `n`: check_after_number gets the suffix of `1.5n`.
Kind Lexer::read_decimal_fraction() {
  if (!at_end() && is_decimal_digit(peek())) {
    ++source_.position;
    read_decimal_digits();
  }
  if (next_is('e') || next_is('E')) {
    ++source_.position;
    return read_exponent(Kind::Float);
  }
  return check_after_number(Kind::Float);
}

Kind Lexer::read_exponent(Kind kind) {
  if (eat('-')) {
    // Float wins over the sign of the exponent: `1e-7` becomes NegativeExponential, but `1.5e-7`
    // stays Float.
    if (kind != Kind::Float) kind = Kind::NegativeExponential;
  } else {
    eat('+');
  }
  if (!at_end() && is_decimal_digit(peek())) {
    ++source_.position;
    read_decimal_digits();
  } else {
    // Reported without ending the scan: `3e` still yields a numeric token, for whose text
    // numeric_value finds no value.
    report_unexpected_char();
  }
  return check_after_number(kind);
}

Kind byte_handler_dot(Lexer& lx) { return lx.read_number_dot(); }

// Starts on the dot itself. peek_at gives 0 past the end, so a dot at the end of the source falls
// through to Dot without a bounds check.
Kind Lexer::read_number_dot() {
  if (peek_at(1) == '.' && peek_at(2) == '.') {
    source_.position += 3;
    return Kind::Ellipsis;
  }
  if (!is_decimal_digit(peek_at(1))) {
    ++source_.position;
    return Kind::Dot;
  }
  source_.position += 2;
  read_decimal_digits();
  if (next_is('e') || next_is('E')) {
    ++source_.position;
    return read_exponent(Kind::Float);
  }
  return check_after_number(Kind::Float);
}

Kind byte_handler_zero(Lexer& lx) { return lx.read_number_zero(); }

Kind Lexer::read_number_zero() {
  ++source_.position;
  if (at_end()) return Kind::Decimal;
  switch (peek()) {
    case '.':
      ++source_.position;
      return read_decimal_fraction();
    case 'b':
    case 'B':
      return read_non_decimal_number(Kind::Binary);
    case 'o':
    case 'O':
      return read_non_decimal_number(Kind::Octal);
    case 'x':
    case 'X':
      return read_non_decimal_number(Kind::Hex);
    case 'e':
    case 'E':
      ++source_.position;
      return read_exponent(Kind::PositiveExponential);
    case 'n':
      ++source_.position;
      return check_after_number(Kind::DecimalBigInt);
    default:
      break;
  }
  // A `_` after the zero also leaves here, so `0_1` goes to check_after_number and not through the
  // separator rule.
  if (!is_decimal_digit(peek())) return check_after_number(Kind::Decimal);
  // A legacy literal: octal unless an 8 or 9 makes it decimal; no separators.
  Kind kind = Kind::Octal;
  while (!at_end() && is_decimal_digit(peek())) {
    if (peek() >= '8') kind = Kind::Decimal;
    ++source_.position;
  }
  // Only a literal made decimal by an 8 or 9 may have a fraction or exponent: `08.5` is one Float,
  // while `017.5` ends as Octal before the dot.
  if (kind == Kind::Decimal) {
    if (eat('.')) return read_decimal_fraction();
    if (next_is('e') || next_is('E')) {
      ++source_.position;
      return read_exponent(Kind::PositiveExponential);
    }
  }
  return check_after_number(kind);
}

// Starts on the prefix letter. Unlike the decimal readers, it gives up on a missing digit: the
// cursor goes to the end and the token becomes Eof.
Kind Lexer::read_non_decimal_number(Kind kind) {
  ++source_.position;  // the prefix letter
  if (at_end() || !is_radix_digit(kind, peek())) {
    report_unexpected_char();
    move_to_end();
    return Kind::Eof;
  }
  ++source_.position;
  for (;;) {
    if (at_end()) return check_after_number(kind);
    std::uint8_t b = peek();
    if (is_radix_digit(kind, b)) {
      ++source_.position;
    } else if (b == '_') {
      ++source_.position;
      token_.set(TokenInProgress::HAS_SEPARATOR);
      if (at_end() || !is_radix_digit(kind, peek())) {
        report_unexpected_char();
        move_to_end();
        return Kind::Eof;
      }
      ++source_.position;
    } else if (b == 'n') {
      ++source_.position;
      // Relies on each BigInt kind lying the same distance after its plain kind in the enum;
      // reordering the kinds would break this sum.
      return check_after_number(static_cast<Kind>(kind_number(kind) + BIGINT_KIND_OFFSET));
    } else {
      return check_after_number(kind);
    }
  }
}

// The last step of most number paths: a number may not run straight into a name or another digit,
// as in `3in`.
Kind Lexer::check_after_number(Kind kind) {
  if (at_end()) return kind;
  DecodedChar c = decode_utf8(source_.position, source_.end);
  // An ASCII character is tested as an identifier part, not a start, so that digits count too: the
  // `2` of `0b12` is caught here.
  bool starts = c.code_point < 0x80 ? is_ascii_id_part(static_cast<std::uint8_t>(c.code_point))
                                    : is_unicode_id_start(c.code_point);
  if (!starts) [[likely]]
    return kind;
  std::uint32_t start = offset();
  source_.position += c.length;
  while (!at_end()) {
    DecodedChar next = decode_utf8(source_.position, source_.end);
    bool more = next.code_point < 0x80
                    ? is_ascii_id_start(static_cast<std::uint8_t>(next.code_point))
                    : is_unicode_id_start(next.code_point);
    if (!more) break;
    source_.position += next.length;
  }
  // The span must be built before move_to_end, as offset() reads the cursor.
  push_error(diagnostics::invalid_characters_after_number(Span{start, offset()}));
  move_to_end();
  return Kind::Eof;
}

}  // namespace zyf
