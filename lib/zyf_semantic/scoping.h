// The scope tree, the symbol table and the references of one semantic
// build, in columns indexed by ScopeId, SymbolId and ReferenceId. Names are
// views into the source text or the parse arena, which outlive it. One
// string-keyed map holds every scope's bindings: abseil's flat_hash_map,
// whose hash is seeded per process, so crafted colliding names cannot make
// it quadratic.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "absl/container/flat_hash_map.h"
#include "absl/container/flat_hash_set.h"
#include "absl/hash/hash.h"
#include "zyf_index/heap_allocator.h"
#include "zyf_index/index_vec.h"
#include "zyf_semantic/flags.h"
#include "zyf_span/span.h"

namespace zyf {

template <class K, class V, class Hash = absl::Hash<K>>
using HeapMap = absl::flat_hash_map<K, V, Hash, std::equal_to<K>, HeapAllocator<std::pair<const K, V>>>;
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
  bool operator==(const HashedName& other) const { return hash == other.hash && text == other.text; }
};
struct HashedNameHash {
  std::size_t operator()(const HashedName& name) const { return name.hash; }
};
struct NameTextHash {
  std::size_t operator()(std::string_view text) const { return hash_name(text); }
};

struct Reference {
  NodeId node;      // the IdentifierReference
  SymbolId symbol;  // none until resolved
  ReferenceFlags flags;
};

struct Redeclaration {
  Span span;
  SymbolFlags flags;
  NodeId node;
};

// A name in one scope: the key of the binding maps.
struct ScopedName {
  ScopeId scope;
  HashedName name;
  bool operator==(const ScopedName&) const = default;
};
struct ScopedNameHash {
  std::size_t operator()(const ScopedName& key) const {
    return absl::Hash<std::pair<std::size_t, std::uint32_t>>{}({key.name.hash, key.scope.raw()});
  }
};

// A list of references in the order they joined it, linked through
// Scoping::ref_next; a reference is in one list at a time (unresolved under
// its name at some depth, or resolved to its symbol).
struct RefList {
  ReferenceId head;
  ReferenceId tail;
  bool empty() const { return head.is_none(); }
};

class Scoping {
 public:
  // Symbols.
  IndexVec<SymbolId, Span> sym_span;
  IndexVec<SymbolId, SymbolFlags> sym_flags;
  IndexVec<SymbolId, ScopeId> sym_scope;
  IndexVec<SymbolId, NodeId> sym_node;
  IndexVec<SymbolId, std::string_view> sym_name;
  IndexVec<SymbolId, RefList> sym_refs;
  // References.
  IndexVec<ReferenceId, Reference> refs;
  IndexVec<ReferenceId, ReferenceId> ref_next;
  // Scopes.
  IndexVec<ScopeId, ScopeId> scope_parent;
  IndexVec<ScopeId, NodeId> scope_node;
  IndexVec<ScopeId, ScopeFlags> scope_flags;
  // How many names each scope binds (its binding map's size).
  IndexVec<ScopeId, std::uint32_t> scope_binding_count;
  HeapSet<SymbolId> pure_functions;
  // Only for symbols declared more than once: the first declaration, then
  // every later one.
  HeapMap<SymbolId, std::vector<Redeclaration, HeapAllocator<Redeclaration>>> redeclared;
  // What no scope resolved, by name (filled at the end of a build).
  HeapMap<std::string_view, RefList, NameTextHash> unresolved_globals;

  std::uint32_t symbols_len() const { return sym_span.size(); }
  std::uint32_t scopes_len() const { return scope_parent.size(); }
  std::uint32_t references_len() const { return refs.size(); }

  // Room for that many more symbols, references and scopes.
  void reserve(std::size_t symbols, std::size_t references, std::size_t scopes);

  ScopeId add_scope(ScopeId parent, NodeId node, ScopeFlags flags);
  SymbolId create_symbol(Span span, std::string_view name, SymbolFlags flags, ScopeId scope,
                         NodeId node);

  SymbolId find_binding(ScopeId scope, HashedName name) const {
    if (scope_binding_count[scope] == 0) return SymbolId::none();
    auto it = bindings_.find(ScopedName{scope, name});
    return it == bindings_.end() ? SymbolId::none() : it->second;
  }
  SymbolId find_binding(ScopeId scope, std::string_view name) const {
    return find_binding(scope, HashedName::of(name));
  }
  // Binds `name` in `scope` to `symbol`, replacing a binding of that name.
  void bind(ScopeId scope, HashedName name, SymbolId symbol);
  // Removes the binding of `name` from `scope`, if it has one.
  void unbind(ScopeId scope, HashedName name);
  // Every (name, symbol) that `scope` binds, in no particular order (a walk
  // of the whole map: for dumps).
  std::vector<std::pair<std::string_view, SymbolId>> bindings_of(ScopeId scope) const;

  void add_redeclaration(SymbolId symbol, SymbolFlags flags, NodeId node, Span span);
  const std::vector<Redeclaration, HeapAllocator<Redeclaration>>* redeclarations(
      SymbolId symbol) const {
    auto it = redeclared.find(symbol);
    return it == redeclared.end() ? nullptr : &it->second;
  }

  ReferenceId create_reference(NodeId node, ReferenceFlags flags) {
    ref_next.push(ReferenceId::none());
    return refs.push(Reference{node, SymbolId::none(), flags});
  }
  void append(RefList& list, ReferenceId ref) {
    ref_next[ref] = ReferenceId::none();
    if (list.head.is_none()) list.head = ref;
    else ref_next[list.tail] = ref;
    list.tail = ref;
  }
  // Moves every reference of `from` to the end of `to`.
  void splice(RefList& to, RefList& from) {
    if (from.empty()) return;
    if (to.head.is_none()) to.head = from.head;
    else ref_next[to.tail] = from.head;
    to.tail = from.tail;
    from = RefList{};
  }
  // The references of a list, in order.
  std::vector<ReferenceId> list(RefList list) const;

 private:
  HeapMap<ScopedName, SymbolId, ScopedNameHash> bindings_;
};

}  // namespace zyf
