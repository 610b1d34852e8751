// Not yet built: every entry records the unexpected-token error.
#include "zyf_parser/parser.h"

namespace zyf {

struct ClassHeritage {};

ArenaBox<Class> Parser::parse_class(std::uint32_t, ClassType, const Modifiers&, ArenaVec<Decorator>) {
  set_unexpected();
  return {};
}

Statement Parser::parse_class_statement(std::uint32_t, StatementContext, const Modifiers&, ArenaVec<Decorator>) {
  return unexpected<Statement>();
}

ClassHeritage Parser::parse_class_heritage() {
  set_unexpected();
  return {};
}

ClassElement Parser::parse_class_getter_setter(std::uint32_t, const Modifiers&, ArenaVec<Decorator>, bool, MethodDefinitionKind) {
  return unexpected<ClassElement>();
}

ClassElement Parser::parse_class_element(std::uint32_t, const Modifiers&, ArenaVec<Decorator>, bool) {
  return unexpected<ClassElement>();
}

PropertyKeyResult Parser::parse_class_element_name(const Modifiers&) {
  set_unexpected();
  return {};
}

void Parser::check_method_definition(const MethodDefinition&) {
  set_unexpected();
}

void Parser::check_getter(const FormalParameters&) {
  set_unexpected();
}

void Parser::check_setter(const Function&) {
  set_unexpected();
}

}  // namespace zyf
