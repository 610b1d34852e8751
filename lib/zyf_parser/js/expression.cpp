// Not yet built: every entry records the unexpected-token error.
#include "zyf_parser/parser.h"

namespace zyf {

Expression Parser::parse_expression() {
  return unexpected<Expression>();
}

Expression Parser::parse_paren_expression() {
  return unexpected<Expression>();
}

Expression Parser::parse_binary_expression(std::uint8_t) {
  return unexpected<Expression>();
}

ArenaBox<IdentifierReference> Parser::parse_identifier_reference() {
  return unexpected<ArenaBox<IdentifierReference>>();
}

BindingIdentifier Parser::parse_binding_identifier() {
  return unexpected<BindingIdentifier>();
}

LabelIdentifier Parser::parse_label_identifier() {
  return unexpected<LabelIdentifier>();
}

IdentifierName Parser::parse_identifier_name() {
  return unexpected<IdentifierName>();
}

void Parser::check_await_yield_identifier(Kind, ParserContext, Span) {
  set_unexpected();
}
void mark_call_pure(Expression) {}

}  // namespace zyf
