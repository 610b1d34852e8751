// Not yet built: every entry records the unexpected-token error.
#include "zyf_parser/parser.h"

namespace zyf {

Statement Parser::parse_for_variable_head(std::uint32_t, Span, std::uint32_t, VariableDeclarationKind, bool) {
  return unexpected<Statement>();
}

Statement Parser::parse_for_using_head(std::uint32_t, Span, bool) {
  return unexpected<Statement>();
}

Statement Parser::parse_for_loop_rest(std::uint32_t, Span, ForInit, bool) {
  return unexpected<Statement>();
}

Statement Parser::parse_for_in_rest(std::uint32_t, Span, bool, ForInOfLeft) {
  return unexpected<Statement>();
}

Statement Parser::parse_for_of_rest(std::uint32_t, Span, bool, ForInOfLeft) {
  return unexpected<Statement>();
}

ArenaBox<CatchClause> Parser::parse_catch_clause() {
  set_unexpected();
  return {};
}

}  // namespace zyf
