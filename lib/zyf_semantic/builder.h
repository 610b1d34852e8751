// SemanticBuilder: one walk over a parsed Program that records every node,
// opens and closes the scopes, declares the symbols, makes and resolves the
// references, and (with checks enabled) runs the checks of each node as it
// is left. The walk itself is generated (generated/semantic_walk.inc); the
// hooks it calls and the visits written by hand are declared here and
// defined in builder.cpp, binder.cpp, references.cpp and the visit_*.cpp
// files.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "zyf_ast/ast.h"
#include "zyf_ast/spine.h"
#include "zyf_diagnostics/diagnostic.h"
#include "zyf_semantic/checker.h"
#include "zyf_semantic/class_table.h"
#include "zyf_semantic/flags.h"
#include "zyf_semantic/node_list.h"
#include "zyf_semantic/scoping.h"
#include "zyf_semantic/stats.h"
#include "zyf_semantic/unresolved_stack.h"
#include "zyf_span/source_type.h"

namespace zyf {

// What a TypeScript namespace body declares.
enum class ModuleInstanceState : std::uint8_t {
  Uninstantiated = 0,  // types only
  Instantiated = 1,    // values
  ConstEnumsOnly = 2,
};

struct LabelEntry {
  std::string_view name;
  NodeId node;  // the labelled statement
  bool used;
};

struct SemanticResult {
  NodeList nodes;
  Scoping scoping;
  ClassTable classes;
  std::vector<NodeId> unreferenced_labels;
  std::string_view source_text;
  const ArenaVec<CommentRecord>* program_comments;
  SourceType source_type;
  std::vector<ZyfDiagnostic> errors;
};

class SemanticBuilder {
 public:
  SemanticBuilder() = default;
  SemanticBuilder(const SemanticBuilder&) = delete;
  SemanticBuilder& operator=(const SemanticBuilder&) = delete;

  // Settings, before the build.
  bool checks_enabled = false;
  // Whether each reference is resolved to the symbol it names (its symbol,
  // the symbol's list of references, the names left unresolved), for the
  // scope dumps. No error and no id cell depends on it: references are
  // made and numbered either way.
  bool link_references = false;
  // Whether the node list keeps every node entered. Off, it keeps the
  // nodes that a scope, symbol, declaration, class, private name or label
  // names, their ancestors and the open nodes: all that the checks read,
  // which is what the binding runs. References then name no node.
  bool keep_all_nodes = true;
  std::optional<Stats> given_stats;
  double excess_factor = 0.0;

  // Walks `program` once, writing the ids into its cells; consumes the
  // builder.
  // Runs on the thread's deep stack (zyf_data_structures/deep_stack.h).
  SemanticResult build(Program& program) &&;
  SemanticResult build_on_this_stack(Program& program) &&;

  // The state of the build, read by the checks.
  // The chain links the walk is inside.
  SpineStack spine;
  NodeList nodes;
  Scoping scoping;
  UnresolvedReferencesStack unresolved;
  std::vector<LabelEntry> label_stack;
  std::vector<NodeId> unreferenced_labels;
  ClassTable classes;
  std::string_view source_text;
  HeapMap<const void*, std::uint8_t> namespace_state_cache;
  // For each block scope a `var` was hoisted through, the names hoisted past
  // it; most programs hoist through few blocks.
  HeapMap<ScopeId, SmallNameMap<SymbolId>> var_hoisting;
  std::vector<ZyfDiagnostic> errors;
  NodeId current_node = NodeId::from_index(0);
  ScopeId current_scope = ScopeId::from_index(0);
  NodeId current_function = NodeId::from_index(0);
  SourceType source_type = SourceType::js();
  NodeFlags node_flags = NodeFlags::None;
  ReferenceFlags pending_reference_flags = ReferenceFlags::None;

  // The primitives every visit uses, inline: the walk calls them twice a
  // node with a constant kind, which folds the checks' table lookup.
  template <class Node>
  [[gnu::always_inline]] void enter_node(NodeKind kind, const Node* node) {
    prefetch_ahead(node);
    current_node = nodes.add_node(kind, node, current_node, current_scope, node_flags);
  }
  [[gnu::always_inline]] void leave_node(NodeKind kind, const void* node) {
    if (checks_run(kind, node)) check_node(kind, node, *this);
    const NodeId left = current_node;
    current_node = nodes.parent(left);
    nodes.leave(left);
  }
  // A node without children or hooks. Unless every node is kept or its
  // checks run, nothing can name or read its record, which would be pushed
  // and popped at once: it is not recorded.
  template <class Node>
  [[gnu::always_inline]] void visit_leaf(NodeKind kind, const Node* node) {
    if (!nodes.keeps_all && !checks_run(kind, node)) {
      prefetch_ahead(node);
      return;
    }
    enter_node(kind, node);
    leave_node(kind, node);
  }
  void enter_scope(ScopeFlags flags, std::uint32_t* scope_cell);
  void leave_scope();
  void push_error(ZyfDiagnostic error) { errors.push_back(std::move(error)); }

  bool is_strict(ScopeId scope) const {
    return has(scoping.scope_flags[scope], ScopeFlags::Strict);
  }

  // Declaring (binder.cpp).
  SymbolId declare_symbol(Span span, std::string_view name, ScopeId scope, SymbolFlags includes,
                          SymbolFlags excludes);
  SymbolId declare_symbol(Span span, HashedName name, ScopeId scope, SymbolFlags includes,
                          SymbolFlags excludes);
  SymbolId check_redeclaration(ScopeId scope, Span span, HashedName name, SymbolFlags excludes);
  // The same for `bound`, what `scope` binds `name` to (none when nothing).
  SymbolId check_redeclaration_of(SymbolId bound, ScopeId scope, Span span, HashedName name,
                                  SymbolFlags excludes);
  ModuleInstanceState module_instance_state(const TSModuleDeclaration& declaration, NodeId node);

  // Resolves the references of the current depth against the current scope
  // and passes the rest one depth up (references.cpp).
  void resolve_references();

  // The walk asks for the nodes it will visit next before the visits that
  // come first: it is bound by loading them. A prefetch never faults, so a
  // cell whose payload is a span (no address) costs nothing but the hint.
  template <class Cell>
  [[gnu::always_inline]] static void prefetch_cell(const Cell& cell) {
    __builtin_prefetch(reinterpret_cast<const void*>(cell.payload));
  }
  [[gnu::always_inline]] static void prefetch_node(const void* node) {
    if (node != nullptr) __builtin_prefetch(node);
  }
  // The child prefetches come one visit ahead: too late for a tree larger
  // than the cache, whose every line the walk loads once. The parse arena
  // hands out memory downward, children before their parent, so the nodes
  // the walk reads next lie mostly a little below those it reads now, in no
  // order a hardware prefetcher follows: every node entered asks for the
  // two lines PREFETCH_DISTANCE below it, which streams the tree ahead of
  // the walk (over typescript.js, about 95% of the lines the walk loads
  // were asked for at least 32 visits before). An address outside the tree
  // is only a hint too.
  //
  // The names, numbers and strings that the checks and the binder read are
  // in the source text, which the parse read long before. Nodes are entered
  // in the order of their starts, so a record entered also asks for the
  // source SOURCE_PREFETCH_DISTANCE bytes past its start (a cell of a span
  // has no start to go by).
  template <class Node>
  [[gnu::always_inline]] void prefetch_ahead(const Node* node) const {
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(node);
    __builtin_prefetch(reinterpret_cast<const void*>(at - PREFETCH_DISTANCE));
    __builtin_prefetch(reinterpret_cast<const void*>(at - PREFETCH_DISTANCE - 64));
    if constexpr (requires { node->span.start; }) {
      const std::uintptr_t text = reinterpret_cast<std::uintptr_t>(source_text.data());
      __builtin_prefetch(
          reinterpret_cast<const void*>(text + node->span.start + SOURCE_PREFETCH_DISTANCE));
    }
  }
  static constexpr std::uintptr_t PREFETCH_DISTANCE = 4096;
  static constexpr std::uintptr_t SOURCE_PREFETCH_DISTANCE = 4096;
  // A list's cells are asked for, not read: reading the first one here
  // would wait for it.
  template <class List>
  [[gnu::always_inline]] static void prefetch_first(const List& list) {
    if (list.begin() != list.end()) __builtin_prefetch(list.begin());
  }
  // The next item's node, and the list's cells a line further on (an
  // address past the list's end is only a hint too).
  template <class Cell, class List>
  [[gnu::always_inline]] static void prefetch_next(const Cell* item, const List& list) {
    if (item + 1 != list.end()) prefetch_cell(item[1]);
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(item) + 64));
  }

  // The walk.
#include "zyf_semantic/generated/semantic_walk.inc"

  // The visits written by hand.
  void visit_program(Program& program);
  void visit_function(Function& function, ScopeFlags extra = ScopeFlags::Function);
  void visit_arrow_function_expression(ArrowFunctionExpression& arrow);
  void visit_class(Class& klass);
  void visit_method_definition(MethodDefinition& method);
  void visit_export_named_declaration(ExportNamedDeclaration& declaration);
  // Inline: one call for every name read or written. Its record is pushed
  // only when every node is kept or its checks run; nothing else reads it.
  [[gnu::always_inline]] void visit_identifier_reference(IdentifierReference& node) {
    if (!nodes.keeps_all && !checks_run(NodeKind::IdentifierReference, &node)) {
      prefetch_ahead(&node);
      make_reference(node);
      return;
    }
    enter_node(NodeKind::IdentifierReference, &node);
    make_reference(node);
    leave_node(NodeKind::IdentifierReference, &node);
  }

 private:
  // Whether the checks of `node` run: they are on, its kind has some, and
  // (for an identifier) its name is one they can report.
  [[gnu::always_inline]] bool checks_run(NodeKind kind, const void* node) const {
    return checks_enabled && NODE_KIND_HAS_CHECKS[static_cast<std::size_t>(kind)] &&
           needs_checks(kind, node);
  }
  // False for an identifier whose name no check can report.
  [[gnu::always_inline]] static bool needs_checks(NodeKind kind, const void* node) {
    switch (kind) {
      case NodeKind::IdentifierReference:
        return may_be_checked_identifier_name(
            static_cast<const IdentifierReference*>(node)->name.view());
      case NodeKind::BindingIdentifier:
        return may_be_checked_identifier_name(
            static_cast<const BindingIdentifier*>(node)->name.view());
      case NodeKind::LabelIdentifier:
        return may_be_checked_identifier_name(
            static_cast<const LabelIdentifier*>(node)->name.view());
      default:
        return true;
    }
  }

  // Hooks of the generated walk.
  // The reference of a name read or written, made and numbered.
  [[gnu::always_inline]] void make_reference(IdentifierReference& node) {
    ReferenceFlags flags = pending_reference_flags;
    if (flags == ReferenceFlags::None) flags = ReferenceFlags::Read;
    pending_reference_flags = ReferenceFlags::None;
    if (!link_references) {
      node.reference_id = scoping.create_unlinked_reference(flags).raw();
      return;
    }
    link_reference(node, nodes.keeps_all ? current_node : NodeId::none(), flags);
  }
  // Makes the reference and files it under its name at the current depth.
  void link_reference(IdentifierReference& node, NodeId at, ReferenceFlags flags);
  void on_enter_assignment_expression(AssignmentExpression& node);
  void on_enter_update_expression(UpdateExpression& node);
  void on_enter_assignment_property_shorthand(AssignmentPropertyShorthand& node);
  void on_enter_computed_member_expression(ComputedMemberExpression& node);
  void on_enter_static_member_expression(StaticMemberExpression& node);
  void on_enter_private_member_expression(PrivateMemberExpression& node);
  void on_enter_call_expression(CallExpression& node);
  void on_enter_yield_expression(YieldExpression& node);
  void on_enter_private_identifier(PrivateIdentifier& node);
  void on_enter_class_body(ClassBody& node);
  void on_enter_labeled_statement(LabeledStatement& node);
  void on_leave_labeled_statement(LabeledStatement& node);
  void on_enter_break_statement(BreakStatement& node);
  void on_enter_continue_statement(ContinueStatement& node);
  void on_enter_catch_parameter(CatchParameter& node);
  void on_leave_catch_parameter(CatchParameter& node);
  void on_scope_block_statement(BlockStatement& node);
  void on_enter_variable_declarator(VariableDeclarator& node);
  void on_enter_formal_parameter(FormalParameter& node);
  void on_enter_formal_parameter_rest(FormalParameterRest& node);
  void on_enter_import_specifier(ImportSpecifier& node);
  void on_enter_import_default_specifier(ImportDefaultSpecifier& node);
  void on_enter_import_namespace_specifier(ImportNamespaceSpecifier& node);
  void on_enter_export_specifier(ExportSpecifier& node);
  void on_leave_export_specifier(ExportSpecifier& node);
  void on_enter_export_default_declaration(ExportDefaultDeclaration& node);
  void on_enter_ts_export_assignment(TSExportAssignment& node);
  void on_enter_ts_import_equals_declaration(TSImportEqualsDeclaration& node);
  void on_enter_ts_type_reference(TSTypeReference& node);
  void on_enter_ts_type_query(TSTypeQuery& node);
  void on_leave_ts_type_query(TSTypeQuery& node);
  void on_enter_ts_property_signature(TSPropertySignature& node);
  void on_leave_ts_property_signature(TSPropertySignature& node);
  void on_enter_ts_class_implements(TSClassImplements& node);
  void on_enter_ts_interface_heritage(TSInterfaceHeritage& node);
  void on_enter_ts_interface_declaration(TSInterfaceDeclaration& node);
  void on_enter_ts_type_alias_declaration(TSTypeAliasDeclaration& node);
  void on_enter_ts_enum_declaration(TSEnumDeclaration& node);
  void on_enter_ts_enum_member(TSEnumMember& node);
  void on_enter_ts_module_declaration(TSModuleDeclaration& node);
  void on_enter_ts_type_parameter(TSTypeParameter& node);
  void on_simple_assignment_target(const SimpleAssignmentTarget& cell);
  void on_assignment_target(const AssignmentTarget& cell);
  void on_assignment_element(const AssignmentElement& cell);
  void on_for_in_of_left(const ForInOfLeft& cell);
  // The Strict bit when the body's directives hold "use strict".
  static ScopeFlags directive_strictness(const TSModuleDeclaration& node);
  [[noreturn]] static void unreachable_tag();

  // A simple assignment target is written unless the pending flags already
  // say so (a compound assignment keeps Read | Write).
  void mark_write_target() {
    if (!has(pending_reference_flags, ReferenceFlags::Write)) {
      pending_reference_flags = ReferenceFlags::Write;
    }
  }

  // Binder operations (binder.cpp).
  void bind_binding_pattern(BindingPattern& pattern, SymbolFlags includes, SymbolFlags excludes);
  void bind_formal_parameter(FormalParameter& param);
  void bind_formal_parameter_rest(FormalParameterRest& rest);
  void bind_catch_parameter(CatchParameter& param);
  void bind_type_parameter(TSTypeParameter& param);
  void bind_variable_declarator(VariableDeclarator& declarator);
  void bind_function_name(Function& function);
  void hoist_var_binding(BindingPattern& pattern, const std::vector<ScopeId>& blocks,
                         ScopeId target, SymbolFlags includes, SymbolFlags excludes);
  SymbolFlags formal_parameter_excludes() const;
  ModuleInstanceState module_instance_state(const TSModuleDeclaration& declaration, NodeId node,
                                            std::vector<const Statement*>& list);
  ModuleInstanceState module_instance_state_of_statement(const Statement& statement, NodeId node,
                                                         std::vector<const Statement*>& list);
  ModuleInstanceState state_of_export_list(const ExportNamedDeclaration& declaration, NodeId node,
                                           const std::vector<const Statement*>& list);
  // Where each open catch clause's parameter names begin among the symbols,
  // for the move of its bindings into its body's scope.
  struct CatchBindings {
    ScopeId scope;
    std::uint32_t first_symbol;
  };
  std::vector<CatchBindings> catch_bindings_;
  // The node's parent record.
  const NodeRecord& parent_record() const { return nodes.records[nodes.parent(current_node)]; }
};

}  // namespace zyf
