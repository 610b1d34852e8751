// The counts that size the semantic tables before the walk: nodes, scopes,
// symbols and references, summed by a counting walk that mirrors the
// semantic walk over the same fields (generated/stats_walk.cpp).
#pragma once

#include <cstdint>

#include "zyf_ast/ast.h"
#include "zyf_ast/spine.h"
#include "zyf_data_structures/deep_stack.h"

namespace zyf {

struct Stats {
  std::uint32_t nodes = 0;
  std::uint32_t scopes = 0;
  std::uint32_t symbols = 0;
  std::uint32_t references = 0;
  // The chain links the counting walk is inside, while it runs.
  SpineStack* spine = nullptr;

  // The counts of a whole program, by the counting walk.
  static Stats count(const Program& program) {
    // The walk recurses as deep as the tree nests.
    return with_deep_stack([&] {
      Stats stats;
      SpineStack links;
      stats.spine = &links;
      stats.count_program(program);
      stats.spine = nullptr;
      return stats;
    });
  }

  // Counts that few programs exceed, from the source length alone: the
  // build reserves from these. A column reserved past what the walk fills
  // costs address space only, while the counting walk costs about half as
  // much as the analysis it would size; a program denser than this grows a
  // column now and then.
  static Stats estimate(const Program& program) {
    const std::uint64_t n = program.source_text.size();
    auto part = [&](std::uint64_t bytes_per_item) {
      const std::uint64_t items = n / bytes_per_item + 16;
      return static_cast<std::uint32_t>(items > 0xFFFFFFFFu ? 0xFFFFFFFFu : items);
    };
    return Stats{part(4), part(64), part(32), part(16)};
  }

#include "zyf_semantic/generated/stats_walk.inc"
};

}  // namespace zyf
