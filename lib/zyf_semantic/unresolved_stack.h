// The references not yet resolved: one map per scope depth from name to the
// list of references made at that depth or passed up from deeper scopes.
// Map 0 collects what the root scope (depth 1) leaves unresolved. A map is
// emptied when its scope ends and reused by the next scope at that depth.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "zyf_index/heap_allocator.h"
#include "zyf_semantic/name_map.h"
#include "zyf_semantic/scoping.h"

namespace zyf {

// Names and their reference lists, in the order the names came.
using NameLists = SmallNameMap<RefList>;

class UnresolvedReferencesStack {
 public:
  using Map = NameLists;

  static constexpr std::uint32_t INITIAL_MAPS = 16;

  UnresolvedReferencesStack() : maps(INITIAL_MAPS) {}

  std::vector<Map, HeapAllocator<Map>> maps;
  std::uint32_t current_scope_depth = 1;

  Map& current() { return maps[current_scope_depth]; }
  // One level deeper; the map for the new depth is made when it is new.
  void push() {
    ++current_scope_depth;
    if (current_scope_depth == maps.size()) maps.emplace_back();
  }
};

}  // namespace zyf
