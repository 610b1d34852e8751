// Literal tokens as nodes: booleans, null, strings (cooked by the lexer),
// numbers with their values and bases, and big integers in decimal digits.
#include <cmath>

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

}  // namespace

Expression Parser::parse_literal_expression() {
  const Kind kind = token.kind;
  const Span span = cur_span();
  switch (kind) {
    case Kind::True:
    case Kind::False:
      advance(kind);
      return Expression::from(
          build([&] { return BooleanLiteral{.span = span, .value = kind == Kind::True}; }));
    case Kind::Null:
      advance(kind);
      return Expression::from(build([&] { return NullLiteral{.span = span}; }));
    case Kind::Str: {
      StringLiteral* literal = build([&] {
        return StringLiteral{.span = span,
                             .value = str(current_string_value()),
                             .raw = str(cur_src()),
                             .lone_surrogates = token.lone_surrogates};
      });
      advance(kind);
      return Expression::from(literal);
    }
    default:
      break;
  }
  if (kind_is_bigint(kind)) {
    const std::string_view text = cur_src();
    BigIntLiteral* literal = alloc(BigIntLiteral{
        .span = span,
        .value = bigint_value(allocator, kind, text, token.has_separator),
        .raw = str(text),
        .base = bigint_base(kind)});
    advance(kind);
    return Expression::from(literal);
  }
  if (kind_is_number(kind)) {
    const std::string_view text = cur_src();
    double value;
    if (is_short_decimal(kind, text.size(), token.has_separator)) [[likely]] {
      value = short_decimal_value(text);
    } else {
      std::optional<double> converted = numeric_value(kind, text, token.has_separator);
      // Only a token the lexer has already reported can be malformed (`3e`).
      if (!converted) set_fatal_error(diagnostics::invalid_number("invalid float", span));
      value = converted.value_or(0);
    }
    NumericLiteral* literal = build([&] {
      return NumericLiteral{
          .span = span, .value = value, .raw = str(text), .base = number_base(kind, value)};
    });
    advance(kind);
    return Expression::from(literal);
  }
  return unexpected<Expression>();
}

}  // namespace zyf
