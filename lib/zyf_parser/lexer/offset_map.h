// The lexer's side maps: cooked values keyed by a token's start offset.
// Keys arrive in increasing order, except that a rewind lexes the same
// tokens again, so the map is a sorted vector: appending is the common case,
// a key at or below the last one is found by binary search and replaced
// (or inserted in order).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zyf {

template <class V>
class OffsetMap {
 public:
  void insert(std::uint32_t key, const V& value) {
    if (entries_.empty() || entries_.back().key < key) [[likely]] {
      entries_.push_back(Entry{key, value});
      return;
    }
    insert_slow(key, value);
  }

  const V* find(std::uint32_t key) const {
    auto it = lower_bound(key);
    return it != entries_.end() && it->key == key ? &it->value : nullptr;
  }

  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::uint32_t key;
    V value;
  };

  typename std::vector<Entry>::const_iterator lower_bound(std::uint32_t key) const {
    return std::lower_bound(entries_.begin(), entries_.end(), key,
                            [](const Entry& e, std::uint32_t k) { return e.key < k; });
  }

  [[gnu::noinline]] void insert_slow(std::uint32_t key, const V& value) {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                               [](const Entry& e, std::uint32_t k) { return e.key < k; });
    if (it != entries_.end() && it->key == key) {
      it->value = value;
    } else {
      entries_.insert(it, Entry{key, value});
    }
  }

  std::vector<Entry> entries_;
};

}  // namespace zyf
