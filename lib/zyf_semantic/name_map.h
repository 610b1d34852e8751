// A map from names to small values, for the maps of one scope or one depth:
// most hold a few names, found by a scan of contiguous entries that
// compares hashes first; past SMALL_NAMES an index of the entries takes
// over. Entries keep the order the names came in until one is erased.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "zyf_index/heap_allocator.h"
#include "zyf_semantic/scoping_types.h"

namespace zyf {

template <class V>
class SmallNameMap {
 public:
  struct Entry {
    HashedName name;
    V value;
  };
  static constexpr std::size_t SMALL_NAMES = 12;

  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  Entry* begin() { return entries_.data(); }
  Entry* end() { return entries_.data() + entries_.size(); }
  const Entry* begin() const { return entries_.data(); }
  const Entry* end() const { return entries_.data() + entries_.size(); }

  V* find(HashedName name) {
    const std::uint32_t i = index_of(name);
    return i == NONE ? nullptr : &entries_[i].value;
  }
  const V* find(HashedName name) const { return const_cast<SmallNameMap*>(this)->find(name); }

  // The value of `name`, made with V{} when the name is new.
  V& operator[](HashedName name) {
    if (index_ != nullptr && entries_.size() > SMALL_NAMES) {
      auto [it, inserted] = index_->try_emplace(name, static_cast<std::uint32_t>(entries_.size()));
      if (inserted) entries_.push_back(Entry{name, V{}});
      return entries_[it->second].value;
    }
    const std::uint32_t i = index_of(name);
    if (i != NONE) return entries_[i].value;
    insert_new(name, V{});
    return entries_.back().value;
  }

  // Adds `name`, which the map does not hold, without looking for it.
  void insert_new(HashedName name, V value) {
    // Most maps that get a name get a few: room for four at once.
    if (entries_.capacity() == 0) entries_.reserve(4);
    entries_.push_back(Entry{name, value});
    const std::uint32_t i = static_cast<std::uint32_t>(entries_.size() - 1);
    if (index_ != nullptr) {
      index_->emplace(name, i);
    } else if (entries_.size() > SMALL_NAMES) {
      index_ = std::make_unique<Index>();
      for (std::uint32_t k = 0; k < entries_.size(); ++k) index_->emplace(entries_[k].name, k);
    }
  }

  // Removes `name`; the last entry takes its place.
  bool erase(HashedName name) {
    const std::uint32_t i = index_of(name);
    if (i == NONE) return false;
    const std::uint32_t last = static_cast<std::uint32_t>(entries_.size() - 1);
    if (index_ != nullptr) {
      index_->erase(name);
      if (i != last) (*index_)[entries_[last].name] = i;
    }
    if (i != last) entries_[i] = entries_[last];
    entries_.pop_back();
    return true;
  }

  // Emptied, keeping the entries' storage for the next user.
  void clear() {
    entries_.clear();
    if (index_ != nullptr) index_->clear();
  }

 private:
  using Index = HeapMap<HashedName, std::uint32_t, HashedNameHash>;
  static constexpr std::uint32_t NONE = 0xFFFFFFFF;

  std::uint32_t index_of(HashedName name) const {
    if (index_ != nullptr && entries_.size() > SMALL_NAMES) {
      auto it = index_->find(name);
      return it == index_->end() ? NONE : it->second;
    }
    for (std::uint32_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i].name == name) return i;
    }
    return NONE;
  }

  std::vector<Entry, HeapAllocator<Entry>> entries_;
  std::unique_ptr<Index> index_;
};

}  // namespace zyf
