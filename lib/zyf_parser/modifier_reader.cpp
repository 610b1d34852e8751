// Not yet built: every entry records the unexpected-token error.
#include "zyf_parser/parser.h"

namespace zyf {

Modifiers Parser::parse_statement_modifiers() {
  set_unexpected();
  return {};
}

Modifiers Parser::parse_class_element_modifiers(bool, bool) {
  set_unexpected();
  return {};
}

}  // namespace zyf
