// Not yet built: every entry records the unexpected-token error.
#include "zyf_parser/parser.h"

namespace zyf {

Expression Parser::parse_primary_expression() {
  return unexpected<Expression>();
}

TemplateElement Parser::parse_template_element(bool) {
  set_unexpected();
  return {};
}

ArrayElement Parser::parse_array_expression_element() {
  set_unexpected();
  return {};
}

}  // namespace zyf
