// Not yet built: every entry records the unexpected-token error.
#include "zyf_parser/parser.h"

namespace zyf {

ArenaBox<Function> Parser::parse_function(std::uint32_t, BindingIdentifier, bool, bool, FunctionKind, FormalParameterKind, const Modifiers&) {
  return unexpected<ArenaBox<Function>>();
}

BindingIdentifier Parser::parse_function_id(FunctionKind, bool, bool) {
  return unexpected<BindingIdentifier>();
}

ArenaBox<Function> Parser::parse_function_declaration(std::uint32_t, bool, FunctionKind) {
  return unexpected<ArenaBox<Function>>();
}

Statement Parser::parse_function_declaration_statement(std::uint32_t, bool, StatementContext) {
  return unexpected<Statement>();
}

ArenaBox<FunctionBody> Parser::parse_function_body() {
  set_unexpected();
  return {};
}

FormalParametersResult Parser::parse_formal_parameters(FunctionKind, FormalParameterKind) {
  set_unexpected();
  return {};
}

}  // namespace zyf
