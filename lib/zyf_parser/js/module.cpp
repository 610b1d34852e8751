// Not yet built: every entry records the unexpected-token error.
#include "zyf_parser/parser.h"

namespace zyf {

// Entry points for import and export syntax that follow one pattern: they ignore their arguments,
// advance over no token themselves, and hand back an empty result once the error is set. Those
// that return a Statement, an Expression or an ImportAttribute do so through unexpected<T>(),
// which also supplies the value; the others call set_unexpected() and return `{}`.
Statement Parser::parse_import_declaration(std::uint32_t, bool) {
  return unexpected<Statement>();
}

ArenaVec<ImportDeclarationSpecifier> Parser::parse_import_specifier_list(bool) {
  set_unexpected();
  return {};
}

ArenaBox<ImportNamespaceSpecifier> Parser::parse_import_namespace_specifier() {
  set_unexpected();
  return {};
}

ModuleExportName Parser::parse_module_export_name() {
  set_unexpected();
  return {};
}

ArenaBox<WithClause> Parser::parse_with_clause() {
  set_unexpected();
  return {};
}

ImportAttribute Parser::parse_import_attribute() {
  return unexpected<ImportAttribute>();
}

Statement Parser::parse_export_declaration(std::uint32_t, ArenaVec<Decorator>, StatementContext) {
  return unexpected<Statement>();
}

ArenaBox<ExportNamedDeclaration> Parser::parse_export_named_specifiers(std::uint32_t, bool) {
  set_unexpected();
  return {};
}

ArenaBox<ExportNamedDeclaration> Parser::parse_exported_declaration(std::uint32_t, ArenaVec<Decorator>, bool) {
  set_unexpected();
  return {};
}

ImportOrExportKind Parser::parse_import_or_export_kind() {
  set_unexpected();
  return {};
}

Expression Parser::parse_import_call(std::uint32_t, ImportPhase) {
  return unexpected<Expression>();
}

}  // namespace zyf
