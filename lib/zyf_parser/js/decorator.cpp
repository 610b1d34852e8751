// Not yet built: every entry records the unexpected-token error.
#include "zyf_parser/parser.h"

namespace zyf {

ArenaVec<Decorator> Parser::parse_decorators() {
  set_unexpected();
  return {};
}

ArenaBox<V8IntrinsicExpression> Parser::parse_v8_intrinsic_expression() {
  set_unexpected();
  return {};
}

}  // namespace zyf
