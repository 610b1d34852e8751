// Literal tokens as nodes: booleans, null, strings (cooked by the lexer),
// numbers with their values and bases, and big integers in decimal digits.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "zyf_parser/js/expression_internal.h"
#include "zyf_parser/lexer/number_value.h"

namespace zyf {

namespace {

NumberBase number_base(Kind kind, double value) {
  switch (kind) {
    case Kind::Decimal:
      return NumberBase::Decimal;
    case Kind::Binary:
      return NumberBase::Binary;
    case Kind::Octal:
      return NumberBase::Octal;
    case Kind::Hex:
      return NumberBase::Hex;
    case Kind::PositiveExponential:
    case Kind::NegativeExponential:
      // `1e3` is an integer written with an exponent; infinity is not.
      return value - std::trunc(value) == 0 ? NumberBase::Decimal : NumberBase::Float;
    default:
      return NumberBase::Float;
  }
}

BigintBase bigint_base(Kind kind) {
  switch (kind) {
    case Kind::BinaryBigInt:
      return BigintBase::Binary;
    case Kind::OctalBigInt:
      return BigintBase::Octal;
    case Kind::HexBigInt:
      return BigintBase::Hex;
    default:
      return BigintBase::Decimal;
  }
}

// The value of a decimal integer of 1 to 8 digits starting at `p`, with at
// least 8 bytes readable there: the digits are summed in one word, pairs,
// then fours, then the eight, each step a multiply.
std::uint64_t eight_digit_value(const char* p, std::size_t length) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  // The first digit is the lowest byte; shifting up fills the top places
  // with zero digits.
  word = (word - 0x3030303030303030ULL) << (8 * (8 - length));
  word = (word * 10) + (word >> 8);
  word = (((word & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
          (((word >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >>
         32;
  return word;
}

// The rarer literals, out of line so that the common ones keep a small frame.
[[gnu::noinline]] Expression parse_keyword_literal(Parser& p) {
  const Kind kind = p.token.kind;
  const Span span = p.cur_span();
  p.advance(kind);
  if (kind == Kind::Null)
    return Expression::from(p.build([&] { return NullLiteral{.span = span}; }));
  return Expression::from(
      p.build([&] { return BooleanLiteral{.span = span, .value = kind == Kind::True}; }));
}

[[gnu::noinline]] Expression parse_other_number(Parser& p) {
  const Kind kind = p.token.kind;
  const Span span = p.cur_span();
  const std::string_view text = p.cur_src();
  if (kind_is_bigint(kind)) {
    BigIntLiteral* literal =
        p.alloc(BigIntLiteral{.span = span,
                              .value = bigint_value(p.allocator, kind, text, p.token.has_separator),
                              .raw = p.str(text),
                              .base = bigint_base(kind)});
    p.advance(kind);
    return Expression::from(literal);
  }
  double value;
  if (is_short_decimal(kind, text.size(), p.token.has_separator)) {
    value = short_decimal_value(text);
  } else {
    std::optional<double> converted = numeric_value(kind, text, p.token.has_separator);
    // Only a token the lexer has already reported can be malformed (`3e`).
    if (!converted) p.set_fatal_error(diagnostics::invalid_number("invalid float", span));
    value = converted.value_or(0);
  }
  NumericLiteral* literal = p.build([&] {
    return NumericLiteral{
        .span = span, .value = value, .raw = p.str(text), .base = number_base(kind, value)};
  });
  p.advance(kind);
  return Expression::from(literal);
}

}  // namespace

Expression Parser::parse_literal_expression() {
  const Kind kind = token.kind;
  const Span span = cur_span();
  const std::size_t length = token.end - token.start;
  // Most numbers are short decimal integers, valued here from the token's
  // text in one word when 8 bytes can be read there.
  if (kind == Kind::Decimal && length <= 8 && !token.has_separator &&
      source_text.size() - token.start >= 8) [[likely]] {
    const char* text = source_text.data() + token.start;
    const double value = static_cast<double>(eight_digit_value(text, length));
    NumericLiteral* literal = build([&] {
      return NumericLiteral{.span = span,
                            .value = value,
                            .raw = str(std::string_view(text, length)),
                            .base = NumberBase::Decimal};
    });
    // No number is a keyword: nothing to check for escapes.
    bump_any();
    return Expression::from(literal);
  }
  if (kind == Kind::Str) {
    return Expression::from(build([&] { return parse_string_literal(); }));
  }
  if (kind == Kind::True || kind == Kind::False || kind == Kind::Null) {
    return parse_keyword_literal(*this);
  }
  if (kind_is_number(kind)) return parse_other_number(*this);
  return unexpected<Expression>();
}

}  // namespace zyf
