// The hash-map types and the hashed names that the semantic tables share.
// Names are hashed with abseil's string hash, which is seeded per process,
// so crafted colliding names cannot make a map quadratic.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "absl/container/flat_hash_map.h"
#include "absl/container/flat_hash_set.h"
#include "absl/hash/hash.h"
#include "zyf_index/heap_allocator.h"
#include "zyf_semantic/flags.h"

namespace zyf {

template <class K, class V, class Hash = absl::Hash<K>>
using HeapMap =
    absl::flat_hash_map<K, V, Hash, std::equal_to<K>, HeapAllocator<std::pair<const K, V>>>;
template <class K>
using HeapSet = absl::flat_hash_set<K, absl::Hash<K>, std::equal_to<K>, HeapAllocator<K>>;

// abseil's string hash: fast, and seeded per process.
inline std::size_t hash_name(std::string_view text) {
  return absl::Hash<absl::string_view>{}(absl::string_view(text.data(), text.size()));
}

// A name with its hash, computed once where the name is met; every map
// keyed by names reuses it, so a name used deep inside nested scopes is
// hashed once, not once per scope it passes.
struct HashedName {
  std::string_view text;
  std::size_t hash;

  static HashedName of(std::string_view text) { return HashedName{text, hash_name(text)}; }
  bool operator==(const HashedName& other) const {
    return hash == other.hash && text == other.text;
  }
};
struct HashedNameHash {
  std::size_t operator()(const HashedName& name) const { return name.hash; }
};
struct NameTextHash {
  std::size_t operator()(std::string_view text) const { return hash_name(text); }
};

}  // namespace zyf
