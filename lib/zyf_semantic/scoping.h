// The scope tree, the symbol table and the references of one semantic
// build, in columns indexed by ScopeId, SymbolId and ReferenceId. Names are
// views into the source text or the parse arena, which outlive it. Each
// scope's bindings are a SmallNameMap of its own: a few contiguous entries for
// most scopes, indexed by a seeded hash map for the large ones.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "zyf_index/heap_allocator.h"
#include "zyf_index/index_vec.h"
#include "zyf_index/stack_vec.h"
#include "zyf_semantic/flags.h"
#include "zyf_semantic/name_map.h"
#include "zyf_semantic/scoping_types.h"
#include "zyf_span/span.h"

namespace zyf {

struct Reference {
  NodeId node;      // the IdentifierReference; none when the node list keeps only what is named
  SymbolId symbol;  // none until resolved
  ReferenceFlags flags;
};

struct Redeclaration {
  Span span;
  SymbolFlags flags;
  NodeId node;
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
  StackVec<SymbolId, Span> sym_span;
  StackVec<SymbolId, SymbolFlags> sym_flags;
  StackVec<SymbolId, ScopeId> sym_scope;
  StackVec<SymbolId, NodeId> sym_node;
  StackVec<SymbolId, std::string_view> sym_name;
  StackVec<SymbolId, RefList> sym_refs;
  // References: the flags each was made with. The rest is filled only
  // while references are linked, for the scope dumps: each one's node,
  // symbol and the flags its resolution leaves, and the list links. A
  // reference no list will hold takes one byte.
  StackVec<ReferenceId, ReferenceFlags> ref_flags;
  StackVec<ReferenceId, Reference> refs;
  StackVec<ReferenceId, ReferenceId> ref_next;
  // Scopes.
  StackVec<ScopeId, ScopeId> scope_parent;
  StackVec<ScopeId, NodeId> scope_node;
  StackVec<ScopeId, ScopeFlags> scope_flags;
  // The names each scope binds.
  IndexVec<ScopeId, SmallNameMap<SymbolId>> scope_bindings;
  HeapSet<SymbolId> pure_functions;
  // Only for symbols declared more than once: the first declaration, then
  // every later one.
  HeapMap<SymbolId, std::vector<Redeclaration, HeapAllocator<Redeclaration>>> redeclared;
  // What no scope resolved, by name (filled at the end of a build).
  HeapMap<std::string_view, RefList, NameTextHash> unresolved_globals;

  std::uint32_t symbols_len() const { return sym_span.size(); }
  std::uint32_t scopes_len() const { return scope_parent.size(); }
  std::uint32_t references_len() const { return ref_flags.size(); }
  // The reference `id`; one that was not linked names no node and no symbol.
  Reference reference(ReferenceId id) const {
    if (id.index() < refs.size()) return refs[id];
    return Reference{NodeId::none(), SymbolId::none(), ref_flags[id]};
  }

  // Room for that many more symbols, references and scopes; the linked
  // columns of the references only when `linked`.
  void reserve(std::size_t symbols, std::size_t references, std::size_t scopes, bool linked);

  ScopeId add_scope(ScopeId parent, NodeId node, ScopeFlags flags) {
    scope_node.push(node);
    scope_flags.push(flags);
    scope_bindings.emplace();
    return scope_parent.push(parent);
  }
  SymbolId create_symbol(Span span, std::string_view name, SymbolFlags flags, ScopeId scope,
                         NodeId node) {
    sym_flags.push(flags);
    sym_scope.push(scope);
    sym_node.push(node);
    sym_name.push(name);
    sym_refs.push(RefList{});
    return sym_span.push(span);
  }

  SymbolId find_binding(ScopeId scope, HashedName name) const {
    const SymbolId* symbol = scope_bindings[scope].find(name);
    return symbol == nullptr ? SymbolId::none() : *symbol;
  }
  SymbolId find_binding(ScopeId scope, std::string_view name) const {
    return find_binding(scope, HashedName::of(name));
  }
  // Binds `name` in `scope` to `symbol`, replacing a binding of that name.
  void bind(ScopeId scope, HashedName name, SymbolId symbol);
  // Removes the binding of `name` from `scope`, if it has one.
  void unbind(ScopeId scope, HashedName name);
  // Every (name, symbol) that `scope` binds, in no particular order.
  std::vector<std::pair<std::string_view, SymbolId>> bindings_of(ScopeId scope) const;

  void add_redeclaration(SymbolId symbol, SymbolFlags flags, NodeId node, Span span);
  const std::vector<Redeclaration, HeapAllocator<Redeclaration>>* redeclarations(
      SymbolId symbol) const {
    auto it = redeclared.find(symbol);
    return it == redeclared.end() ? nullptr : &it->second;
  }

  // A reference that a list will hold: resolution is on, for every
  // reference of the build.
  ReferenceId create_reference(NodeId node, ReferenceFlags flags) {
    ref_next.push(ReferenceId::none());
    refs.push(Reference{node, SymbolId::none(), flags});
    return ref_flags.push(flags);
  }
  // A reference that no list will hold: resolution is off, for every
  // reference of the build.
  ReferenceId create_unlinked_reference(ReferenceFlags flags) { return ref_flags.push(flags); }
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
};

}  // namespace zyf
