// Not yet built: every entry records the unexpected-token error.
#include "zyf_parser/parser.h"

namespace zyf {

AssignmentTarget Parser::expression_to_assignment_target(Expression) {
  set_unexpected();
  return {};
}

SimpleAssignmentTarget Parser::expression_to_simple_assignment_target(Expression) {
  return unexpected<SimpleAssignmentTarget>();
}

AssignmentElement Parser::expression_to_assignment_element(Expression) {
  set_unexpected();
  return {};
}

ArrayAssignmentTarget Parser::array_expression_to_assignment_target(ArenaBox<ArrayExpression>) {
  return unexpected<ArrayAssignmentTarget>();
}

ObjectAssignmentTarget Parser::object_expression_to_assignment_target(ArenaBox<ObjectExpression>) {
  return unexpected<ObjectAssignmentTarget>();
}

AssignmentProperty Parser::object_property_to_assignment_property(ArenaBox<ObjectProperty>) {
  return unexpected<AssignmentProperty>();
}

}  // namespace zyf
