// Not yet built: every entry records the unexpected-token error.
#include "zyf_parser/parser.h"

namespace zyf {

DirectivesAndStatements Parser::parse_directives_and_statements(bool) {
  if (!at(Kind::Eof)) set_unexpected();
  return DirectivesAndStatements{new_vec<Directive>(), new_vec<Statement>()};
}

Statement Parser::parse_statement_list_item(StatementContext) {
  return unexpected<Statement>();
}

ArenaBox<BlockStatement> Parser::parse_block_statement() {
  set_unexpected();
  return {};
}

Statement Parser::parse_expression_or_labeled_statement() {
  return unexpected<Statement>();
}

Statement Parser::parse_expression_statement(std::uint32_t, Expression) {
  return unexpected<Statement>();
}

}  // namespace zyf
