// Not yet built: every entry records the unexpected-token error.
#include "zyf_parser/parser.h"

namespace zyf {

struct ArrowFunctionHead {};

Expression Parser::parse_assignment_expression(bool) {
  return unexpected<Expression>();
}

ArrowFunctionHead Parser::parse_arrow_function_head() {
  set_unexpected();
  return {};
}

ArenaBox<ArrowFunctionExpression> Parser::parse_arrow_function_body(ArrowFunctionHead&, bool) {
  set_unexpected();
  return {};
}

ArenaBox<ArrowFunctionExpression> Parser::parse_simple_arrow_function(std::uint32_t, ArenaBox<IdentifierReference>, bool, bool) {
  set_unexpected();
  return {};
}

}  // namespace zyf
