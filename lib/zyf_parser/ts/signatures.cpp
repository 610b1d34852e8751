// Not yet built: every entry records the unexpected-token error.
#include "zyf_parser/parser.h"

namespace zyf {

bool Parser::is_ts_index_signature_start() {
  return false;
}

ArenaBox<TSIndexSignature> Parser::parse_ts_index_signature(std::uint32_t, ModifierFlags) {
  return unexpected<ArenaBox<TSIndexSignature>>();
}

}  // namespace zyf
