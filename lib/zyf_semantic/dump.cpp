// dump_scopes: the scope tree as indented text.
#include "zyf_semantic/dump.h"

#include <algorithm>
#include <vector>

#include "zyf_ast/dump.h"

namespace zyf {

namespace {

// Writes the scope tree as text, appending to the caller's string without clearing it. Parent
// links are first turned into child lists, which are walked depth first with an explicit stack,
// one scope and its bindings at a time. Symbols that no scope binds follow, then the unresolved
// names. Bindings are sorted by symbol index and unresolved names by text, so the output does not
// depend on the order in which the tables yield them.
void append_number(std::string& out, std::uint64_t n) { out += std::to_string(n); }

void append_span(std::string& out, Span span) {
  append_number(out, span.start);
  out += "..";
  append_number(out, span.end);
}

// The span of a recorded node: the first 8 bytes of its record (or of the
// cell whose payload holds it).
Span record_span(const NodeList& nodes, NodeId id) {
  const NodeRecord& r = nodes.records[id];
  // For these two kinds the recorded address is that of the enclosing cell, so the span is its
  // second 8-byte word, bytes 8 to 15. Reading at offset 0 would take the cell's first word for a
  // span.
  if (r.kind == NodeKind::Elision || r.kind == NodeKind::JSXEmptyExpression) {
    return Span::from_u64(static_cast<const std::uint64_t*>(r.node)[1]);
  }
  return *static_cast<const Span*>(r.node);
}

void append_references(std::string& out, const SemanticResult& result, RefList list) {
  // An empty list prints as `[]`. References keep the order of the list.
  out += '[';
  bool first = true;
  for (ReferenceId r : result.scoping.list(list)) {
    if (!first) out += ", ";
    first = false;
    const Reference& ref = result.scoping.refs[r];
    append_reference_flags(ref.flags, out);
    out += ' ';
    append_span(out, record_span(result.nodes, ref.node));
  }
  out += ']';
}

// One scope and its bindings, `depth` levels deep.
void append_scope(std::string& out, const SemanticResult& result, ScopeId scope, int depth) {
  const Scoping& s = result.scoping;
  append_dump_indent(out, depth);
  out += "scope #";
  append_number(out, scope.index());
  out += ' ';
  append_scope_flags(s.scope_flags[scope], out);
  out += ' ';
  const NodeId node = s.scope_node[scope];
  out += node_kind_name(result.nodes.kind(node));
  out += ' ';
  append_span(out, record_span(result.nodes, node));
  out += '\n';
  auto bindings = s.bindings_of(scope);
  std::sort(bindings.begin(), bindings.end(),
            [](const auto& a, const auto& b) { return a.second.index() < b.second.index(); });
  // A binding `x` of symbol 3, a Var at 4 to 5, starts its line with `x #3 Var 4..5`; the parts
  // after that appear only when there is something to tell.
  for (const auto& [name, symbol] : bindings) {
    append_dump_indent(out, depth + 1);
    out += name;
    out += " #";
    append_number(out, symbol.index());
    out += ' ';
    append_symbol_flags(s.sym_flags[symbol], out);
    out += ' ';
    append_span(out, s.sym_span[symbol]);
    // The bound name and the symbol's own name can differ, and then both are printed.
    if (s.sym_name[symbol] != name) {
      out += " named ";
      out += s.sym_name[symbol];
    }
    if (const auto* redeclarations = s.redeclarations(symbol)) {
      out += " declared [";
      bool first = true;
      for (const Redeclaration& r : *redeclarations) {
        if (!first) out += ", ";
        first = false;
        append_symbol_flags(r.flags, out);
        out += ' ';
        append_span(out, r.span);
      }
      out += ']';
    }
    if (s.pure_functions.contains(symbol)) out += " pure";
    if (!s.sym_refs[symbol].empty()) {
      out += " refs ";
      append_references(out, result, s.sym_refs[symbol]);
    }
    out += '\n';
  }
}

}  // namespace

void dump_scopes(const SemanticResult& result, std::string& out) {
  const Scoping& s = result.scoping;
  // The walk below starts at scope 0, so there must be at least one scope. Without scopes nothing
  // is written, not even symbols or unresolved names.
  if (s.scopes_len() == 0) return;
  std::vector<std::vector<ScopeId>> children(s.scopes_len());
  // Scope 0 is the root and its parent is not read. Going up by index leaves each child list in
  // ascending order.
  for (std::uint32_t i = 1; i < s.scopes_len(); ++i) {
    const ScopeId id = ScopeId::from_index(i);
    children[s.scope_parent[id].index()].push_back(id);
  }
  // Depth first, each scope before its children, in a loop: scopes nest as
  // deep as the source.
  struct Pending {
    ScopeId scope;
    int depth;
  };
  std::vector<Pending> pending{{ScopeId::from_index(0), 0}};
  while (!pending.empty()) {
    const Pending next = pending.back();
    pending.pop_back();
    append_scope(out, result, next.scope, next.depth);
    const std::vector<ScopeId>& inner = children[next.scope.index()];
    // Pushed in reverse because the stack pops the last one first: children 1 and 2 go on as 2, 1,
    // so 1 and its whole subtree are printed before 2.
    for (auto it = inner.rbegin(); it != inner.rend(); ++it)
      pending.push_back({*it, next.depth + 1});
  }

  // Symbols that no scope binds any more (a function expression's name
  // replaced by a declaration of its body).
  std::vector<bool> bound(s.symbols_len());
  // Every scope has to be visited before a symbol can be called unbound.
  for (std::uint32_t i = 0; i < s.scopes_len(); ++i) {
    for (const auto& [name, symbol] : s.bindings_of(ScopeId::from_index(i)))
      bound[symbol.index()] = true;
  }
  for (std::uint32_t i = 0; i < s.symbols_len(); ++i) {
    if (bound[i]) continue;
    const SymbolId symbol = SymbolId::from_index(i);
    out += "unbound ";
    out += s.sym_name[symbol];
    out += " #";
    append_number(out, i);
    out += ' ';
    append_symbol_flags(s.sym_flags[symbol], out);
    out += ' ';
    append_span(out, s.sym_span[symbol]);
    if (!s.sym_refs[symbol].empty()) {
      out += " refs ";
      append_references(out, result, s.sym_refs[symbol]);
    }
    out += '\n';
  }

  // The result is const, so the pairs are copied into a vector to be sorted.
  std::vector<std::pair<std::string_view, RefList>> globals(s.unresolved_globals.begin(),
                                                            s.unresolved_globals.end());
  std::sort(globals.begin(), globals.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [name, list] : globals) {
    out += "unresolved ";
    out += name;
    out += ' ';
    append_references(out, result, list);
    out += '\n';
  }
}

}  // namespace zyf
