// Small helpers shared by the TypeScript grammar files.
#pragma once

#include "zyf_parser/lexer/kind.h"
#include "zyf_parser/parser.h"

namespace zyf::ts {

// The contextual keywords from `async` through `static` (not `yield`).
constexpr bool is_contextual_keyword_before_yield(Kind kind) {
  return kind_in(kind, Kind::Async, Kind::Static);
}

}  // namespace zyf::ts
