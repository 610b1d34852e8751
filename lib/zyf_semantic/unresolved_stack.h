// The references not yet resolved: one map per scope depth from name to the
// list of references made at that depth or passed up from deeper scopes.
// Map 0 collects what the root scope (depth 1) leaves unresolved. A map is
// emptied when its scope ends and reused by the next scope at that depth.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "zyf_index/heap_allocator.h"
#include "zyf_semantic/scoping.h"

namespace zyf {

// Names and their reference lists, in the order the names came. Most scopes
// use a few names, found by a scan that compares hashes first; past
// SMALL_NAMES a hash index takes over.
class NameLists {
 public:
  struct Entry {
    HashedName name;
    RefList list;
  };
  static constexpr std::size_t SMALL_NAMES = 12;

  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  Entry* begin() { return entries_.data(); }
  Entry* end() { return entries_.data() + entries_.size(); }

  // The list of `name`, made empty when the name is new.
  RefList& operator[](HashedName name) {
    if (entries_.size() <= SMALL_NAMES) {
      for (Entry& e : entries_) {
        if (e.name == name) return e.list;
      }
      entries_.push_back(Entry{name, RefList{}});
      if (entries_.size() > SMALL_NAMES) {
        for (std::uint32_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].name, i);
      }
      return entries_.back().list;
    }
    auto [it, inserted] = index_.try_emplace(name, static_cast<std::uint32_t>(entries_.size()));
    if (inserted) entries_.push_back(Entry{name, RefList{}});
    return entries_[it->second].list;
  }

  // Emptied, keeping the storage for the next scope at this depth.
  void clear() {
    if (entries_.size() > SMALL_NAMES) index_.clear();
    entries_.clear();
  }

 private:
  std::vector<Entry, HeapAllocator<Entry>> entries_;
  HeapMap<HashedName, std::uint32_t, HashedNameHash> index_;
};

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
