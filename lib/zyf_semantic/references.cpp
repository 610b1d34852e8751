// Identifier references: each is made and numbered; when references are
// linked, it is filed under its name at the current depth, and a scope's
// exit resolves the names used inside it against the scope's own bindings
// and passes the rest one depth up.
#include "zyf_semantic/builder.h"

namespace zyf {

namespace {

constexpr ReferenceFlags VALUE_USE = ReferenceFlags::Read | ReferenceFlags::Write;

}  // namespace

void SemanticBuilder::link_reference(IdentifierReference& node, NodeId at, ReferenceFlags flags) {
  const ReferenceId ref = scoping.create_reference(at, flags);
  scoping.append(unresolved.current()[HashedName::of(node.name.view())], ref);
  node.reference_id = ref.raw();
}

void SemanticBuilder::resolve_references() {
  if (!link_references) return;
  const std::uint32_t depth = unresolved.current_scope_depth;
  UnresolvedReferencesStack::Map& map = unresolved.maps[depth];
  if (map.empty()) return;
  UnresolvedReferencesStack::Map& outer = unresolved.maps[depth - 1];
  const ScopeId scope = current_scope;
  const bool binds_nothing = scoping.scope_bindings[scope].empty();
  for (NameLists::Entry& entry : map) {
    const HashedName name = entry.name;
    RefList& list = entry.value;
    const SymbolId symbol = binds_nothing ? SymbolId::none() : scoping.find_binding(scope, name);
    if (symbol.is_some()) {
      const SymbolFlags f = scoping.sym_flags[symbol];
      const bool value = has(f, SymbolFlags::ValueMask);
      const bool type = has(f, SymbolFlags::TypeMask);
      const bool type_query = has(f, SymbolFlags::TypeofMask);
      RefList kept;
      RefList& resolved = scoping.sym_refs[symbol];
      for (ReferenceId r = list.head; r.is_some();) {
        const ReferenceId next = scoping.ref_next[r];
        Reference& reference = scoping.refs[r];
        const ReferenceFlags rf = reference.flags;
        const bool value_use = has(rf, VALUE_USE) && value;
        if (value_use || (has(rf, ReferenceFlags::Type) && type) ||
            (has(rf, ReferenceFlags::TypeQuery) && type_query)) {
          reference.symbol = symbol;
          reference.flags = value_use ? rf & ~ReferenceFlags::Type : ReferenceFlags::Type;
          scoping.append(resolved, r);
        } else {
          scoping.append(kept, r);
        }
        r = next;
      }
      list = kept;
    }
    if (!list.empty()) scoping.splice(outer[name], list);
  }
  // Emptied, not freed: the next scope at this depth reuses the storage.
  map.clear();
}

}  // namespace zyf
