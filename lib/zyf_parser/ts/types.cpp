// Not yet built: every entry records the unexpected-token error.
#include "zyf_parser/parser.h"

namespace zyf {

TSType Parser::parse_ts_type() {
  return unexpected<TSType>();
}

TSType Parser::parse_ts_intersection_type() {
  return unexpected<TSType>();
}

TSType Parser::parse_ts_type_operator() {
  return unexpected<TSType>();
}

bool Parser::is_start_of_ts_type(bool) {
  return false;
}

TSType Parser::parse_ts_non_array_type() {
  return unexpected<TSType>();
}

TSTypeName Parser::parse_ts_type_name() {
  set_unexpected();
  return {};
}

TSTypeName Parser::parse_ts_qualified_name_rest(std::uint32_t, TSTypeName) {
  set_unexpected();
  return {};
}

}  // namespace zyf
