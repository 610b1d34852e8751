// Not yet built: every entry records the unexpected-token error.
#include "zyf_parser/parser.h"

namespace zyf {

BindingPattern Parser::parse_binding_pattern() {
  return unexpected<BindingPattern>();
}

BindingPattern Parser::parse_binding_element() {
  return unexpected<BindingPattern>();
}

BindingPattern Parser::parse_array_pattern() {
  return unexpected<BindingPattern>();
}

BindingPattern Parser::parse_object_pattern() {
  return unexpected<BindingPattern>();
}

ArenaBox<BindingRestElement> Parser::parse_rest_element() {
  set_unexpected();
  return {};
}

}  // namespace zyf
