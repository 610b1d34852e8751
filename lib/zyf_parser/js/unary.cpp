// Not yet built: every entry records the unexpected-token error.
#include "zyf_parser/parser.h"

namespace zyf {

Expression Parser::parse_unary_expression(std::uint32_t) {
  return unexpected<Expression>();
}

Expression Parser::parse_update_expression(std::uint32_t) {
  return unexpected<Expression>();
}

}  // namespace zyf
