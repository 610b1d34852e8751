// The builder's life: pre-sizing, the build, the program visit, and the
// primitives that enter and leave nodes and scopes.
#include "zyf_semantic/builder.h"

#include <algorithm>
#include <cmath>

#include "zyf_data_structures/abort.h"
#include "zyf_data_structures/deep_stack.h"
#include "zyf_semantic/checker.h"

namespace zyf {

namespace {

// count * (1 + factor), clamped to the u32 range.
std::uint32_t scaled(std::uint32_t count, double factor) {
  const double n = static_cast<double>(count) * (1.0 + factor);
  if (!(n > 0.0)) return 0;
  if (n >= 4294967295.0) return 0xFFFFFFFFu;
  return static_cast<std::uint32_t>(n);
}

// A program's nodes per node that a list keeping only what is named
// keeps, about; the list grows past it now and then.
constexpr std::uint32_t KEPT_NODES_SHARE = 8;
// And the records that do not shrink with the share: the open nodes and
// what a small program's declarations keep.
constexpr std::uint32_t KEPT_NODES_FLOOR = 256;

}  // namespace

SemanticResult SemanticBuilder::build(Program& program) && {
  // The walks recurse as deep as the tree nests.
  return with_deep_stack([&] { return std::move(*this).build_on_this_stack(program); });
}

SemanticResult SemanticBuilder::build_on_this_stack(Program& program) && {
  source_text = program.source_text.view();
  source_type = program.sourceType;

  Stats stats;
  if (given_stats) {
    stats = *given_stats;
  } else {
    // The estimate, not the counting walk: the walk makes the analysis
    // slower than the rare growth of a column it would spare.
    stats = Stats::estimate(program);
    stats.scopes = scaled(stats.scopes, excess_factor);
    stats.symbols = scaled(stats.symbols, excess_factor);
    stats.references = scaled(stats.references, excess_factor);
  }
  nodes.keeps_all = keep_all_nodes;
  nodes.reserve(keep_all_nodes ? stats.nodes : stats.nodes / KEPT_NODES_SHARE + KEPT_NODES_FLOOR);
  scoping.reserve(stats.symbols, stats.references, stats.scopes, link_references);

  visit_program(program);

  // What the root scope left unresolved.
  UnresolvedReferencesStack::Map leftovers = std::move(unresolved.maps[0]);
  unresolved.maps.clear();
  scoping.unresolved_globals.reserve(leftovers.size());
  for (NameLists::Entry& e : leftovers) scoping.unresolved_globals.emplace(e.name.text, e.value);

  classes.current_class.reset();
  return SemanticResult{
      std::move(nodes), std::move(scoping), std::move(classes), std::move(unreferenced_labels),
      source_text,      &program.comments,  source_type,        std::move(errors)};
}

void SemanticBuilder::visit_program(Program& program) {
  // The program is its own parent; the root scope (index 0) is current.
  nodes.add_program_node(&program, current_scope, node_flags);
  current_node = NodeId::from_index(0);

  ScopeFlags flags = ScopeFlags::Root;
  if (source_type.is_module() || has_use_strict_directive(program)) flags |= ScopeFlags::Strict;
  nodes.keep(current_node);
  current_scope = scoping.add_scope(ScopeId::none(), current_node, flags);
  program.scope_id = current_scope.raw();

  if (!program.hashbang.is_absent()) {
    enter_node(NodeKind::Hashbang, &program.hashbang);
    const NodeId hashbang = current_node;
    current_node = nodes.parent(hashbang);
    nodes.leave(hashbang);
  }
  for (Directive& directive : program.directives) visit_directive(directive);
  for (const Statement& statement : program.body) visit_statement(statement);

  // The root scope is never left: its references are resolved here, and
  // what stays unresolved goes to map 0.
  resolve_references();
  if (checks_enabled) check_node(NodeKind::Program, &program, *this);
  current_node = nodes.parent(current_node);
}

void SemanticBuilder::enter_scope(ScopeFlags flags, std::uint32_t* scope_cell) {
  flags |= scoping.scope_flags[current_scope] & ScopeFlags::Strict;
  nodes.keep(current_node);
  current_scope = scoping.add_scope(current_scope, current_node, flags);
  *scope_cell = current_scope.raw();
  unresolved.push();
}

void SemanticBuilder::leave_scope() {
  resolve_references();
  const ScopeId parent = scoping.scope_parent[current_scope];
  if (parent.is_some()) {
    if (has(scoping.scope_flags[current_scope], ScopeFlags::DirectEval)) {
      scoping.scope_flags[parent] |= ScopeFlags::DirectEval;
    }
    current_scope = parent;
  }
  if (unresolved.current_scope_depth == 0 || --unresolved.current_scope_depth == 0) {
    zyf_abort("assertion failed: self.current_scope_depth > 0");
  }
}

ScopeFlags SemanticBuilder::directive_strictness(const TSModuleDeclaration& node) {
  return has_use_strict_directive(node.body) ? ScopeFlags::Strict : ScopeFlags::None;
}

void SemanticBuilder::unreachable_tag() { zyf_abort("internal error: entered unreachable code"); }

}  // namespace zyf
