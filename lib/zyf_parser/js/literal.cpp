// Not yet built: every entry records the unexpected-token error.
#include "zyf_parser/parser.h"

namespace zyf {

Expression Parser::parse_literal_expression() {
  return unexpected<Expression>();
}

}  // namespace zyf
