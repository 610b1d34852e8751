// Not yet built: every entry records the unexpected-token error.
#include "zyf_parser/parser.h"

namespace zyf {

ArenaBox<ObjectExpression> Parser::parse_object_expression() {
  set_unexpected();
  return {};
}

ObjectLiteralEntry Parser::parse_object_property_definition() {
  set_unexpected();
  return {};
}

ObjectLiteralEntry Parser::parse_object_getter_setter(std::uint32_t, PropertyKind, const Modifiers&) {
  set_unexpected();
  return {};
}

PropertyKeyResult Parser::parse_property_key() {
  set_unexpected();
  return {};
}

ArenaBox<SpreadElement> Parser::parse_spread_element() {
  set_unexpected();
  return {};
}

}  // namespace zyf
