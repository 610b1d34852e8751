// Not yet built: every entry records the unexpected-token error.
#include "zyf_parser/parser.h"

namespace zyf {

// Answers each JSX entry point by flagging the unexpected-token error and handing back a
// default-constructed value (an empty optional, a default box or node), so a caller has to check
// for the error before it uses what it gets.
Expression Parser::parse_jsx_expression() {
  return unexpected<Expression>();
}

ArenaBox<JSXElement> Parser::parse_jsx_element(std::uint32_t, bool) {
  set_unexpected();
  return {};
}

ArenaBox<JSXFragment> Parser::parse_jsx_fragment(std::uint32_t, bool) {
  set_unexpected();
  return {};
}

std::optional<JSXChild> Parser::parse_jsx_child() {
  set_unexpected();
  return {};
}

JSXElementName Parser::parse_jsx_element_name() {
  return unexpected<JSXElementName>();
}

JSXIdentifier Parser::parse_jsx_identifier() {
  set_unexpected();
  return {};
}

ArenaBox<JSXExpressionContainer> Parser::parse_jsx_expression_container(std::uint32_t, bool) {
  set_unexpected();
  return {};
}

}  // namespace zyf
