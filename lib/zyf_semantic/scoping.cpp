// The operations on the scope, symbol and reference columns.
#include "zyf_semantic/scoping.h"

#include <algorithm>

#include "zyf_semantic/node_list.h"

namespace zyf {

// Writes through add_node's two columns directly, since the first record has no earlier node to
// name as its parent.
NodeId NodeList::add_program_node(const void* program, ScopeId scope, NodeFlags node_flags) {
  if (!empty()) zyf_abort("Program node must be the first node in the AST.");
  // The id is taken before either push, so the parent stored is the record's own index, 0;
  // ancestors_next ends its climb at that index.
  const NodeId id = records.next_id();
  parents.push(id);
  records.push(NodeRecord{program, scope, NodeKind::Program, node_flags});
  return id;
}

void Scoping::reserve(std::size_t symbols, std::size_t references, std::size_t scopes,
                      bool linked) {
  sym_span.reserve(symbols);
  sym_flags.reserve(symbols);
  sym_scope.reserve(symbols);
  sym_node.reserve(symbols);
  sym_name.reserve(symbols);
  sym_refs.reserve(symbols);
  ref_flags.reserve(references);
  // Only create_reference fills these two columns; create_unlinked_reference pushes to ref_flags
  // alone, so room here would go unused.
  if (linked) {
    refs.reserve(references);
    ref_next.reserve(references);
  }
  scope_parent.reserve(scopes);
  scope_node.reserve(scopes);
  scope_flags.reserve(scopes);
  scope_bindings.reserve(scopes);
}

void Scoping::bind(ScopeId scope, HashedName name, SymbolId symbol) {
  scope_bindings[scope][name] = symbol;
}

void Scoping::unbind(ScopeId scope, HashedName name) { scope_bindings[scope].erase(name); }

std::vector<std::pair<std::string_view, SymbolId>> Scoping::bindings_of(ScopeId scope) const {
  std::vector<std::pair<std::string_view, SymbolId>> out;
  for (const auto& entry : scope_bindings[scope]) out.emplace_back(entry.name.text, entry.value);
  return out;
}

void Scoping::add_redeclaration(SymbolId symbol, SymbolFlags flags, NodeId node, Span span) {
  auto [it, inserted] = redeclared.try_emplace(symbol);
  // The first call for a symbol copies its original declaration out of the symbol columns, then
  // adds the new one. A stored list therefore has at least two items, the original at the front.
  if (inserted) {
    it->second.push_back(Redeclaration{sym_span[symbol], sym_flags[symbol], sym_node[symbol]});
  }
  it->second.push_back(Redeclaration{span, flags, node});
}

std::vector<ReferenceId> Scoping::list(RefList list) const {
  std::vector<ReferenceId> out;
  // Follows ref_next from the head; append ends a list with none, and an empty list gives an empty
  // vector.
  for (ReferenceId r = list.head; r.is_some(); r = ref_next[r]) out.push_back(r);
  return out;
}

}  // namespace zyf
