// Not yet built: every entry records the unexpected-token error.
#include "zyf_parser/parser.h"

namespace zyf {

ArenaBox<TSTypeParameterDeclaration> Parser::parse_ts_type_parameters() {
  set_unexpected();
  return {};
}

ArenaBox<TSTypeParameterInstantiation> Parser::parse_ts_type_arguments() {
  return unexpected<ArenaBox<TSTypeParameterInstantiation>>();
}

ArenaBox<TSTypeParameterInstantiation> Parser::try_parse_ts_type_arguments_in_expression() {
  return unexpected<ArenaBox<TSTypeParameterInstantiation>>();
}

ArenaBox<TSTypeAnnotation> Parser::parse_ts_type_annotation() {
  set_unexpected();
  return {};
}

ArenaBox<TSTypeAnnotation> Parser::parse_ts_return_type() {
  set_unexpected();
  return {};
}

ArenaVec<TSClassImplements> Parser::parse_ts_implements_clause() {
  set_unexpected();
  return {};
}

}  // namespace zyf
