// The counts that size the semantic tables before the walk: nodes, scopes,
// symbols and references, summed by a counting walk that mirrors the
// semantic walk over the same fields (generated/stats_walk.cpp).
#pragma once

#include <cstdint>

#include "zyf_ast/ast.h"

namespace zyf {

struct Stats {
  std::uint32_t nodes = 0;
  std::uint32_t scopes = 0;
  std::uint32_t symbols = 0;
  std::uint32_t references = 0;

  // The counts of a whole program.
  static Stats count(const Program& program) {
    Stats stats;
    stats.count_program(program);
    return stats;
  }

#include "zyf_semantic/generated/stats_walk.inc"
};

}  // namespace zyf
