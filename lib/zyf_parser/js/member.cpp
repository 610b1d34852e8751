// Not yet built: every entry records the unexpected-token error.
#include "zyf_parser/parser.h"

namespace zyf {

Expression Parser::parse_left_hand_side_expression() {
  return unexpected<Expression>();
}

Expression Parser::parse_member_expression_rest(std::uint32_t, Expression, bool&, bool) {
  return unexpected<Expression>();
}

ArenaBox<TaggedTemplateExpression> Parser::parse_tagged_template(std::uint32_t, Expression, ArenaBox<TSTypeParameterInstantiation>, bool) {
  set_unexpected();
  return {};
}

CallArgument Parser::parse_argument() {
  set_unexpected();
  return {};
}

Expression Parser::parse_new_expression(std::uint32_t, Span) {
  return unexpected<Expression>();
}

}  // namespace zyf
