// Not yet built: every entry records the unexpected-token error.
#include "zyf_parser/parser.h"

namespace zyf {

ArenaBox<VariableDeclaration> Parser::parse_variable_declaration(std::uint32_t, VariableDeclarationKind, bool, bool) {
  set_unexpected();
  return {};
}

VariableDeclarator Parser::parse_variable_declarator(bool, VariableDeclarationKind) {
  set_unexpected();
  return {};
}

void Parser::check_missing_initializer(const VariableDeclarator&) {
  set_unexpected();
}

Statement Parser::parse_lexical_declaration_statement(std::uint32_t, VariableDeclarationKind, StatementContext) {
  return unexpected<Statement>();
}

Statement Parser::parse_let_statement(StatementContext) {
  return unexpected<Statement>();
}

bool Parser::is_identifier_or_brace_on_same_line() {
  return false;
}

bool Parser::is_await_using_declaration() {
  return false;
}

Statement Parser::parse_using_statement(StatementContext) {
  return unexpected<Statement>();
}

VariableDeclaration Parser::parse_using_declaration(StatementContext) {
  set_unexpected();
  return {};
}

}  // namespace zyf
