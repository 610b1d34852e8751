// What the semantic checks share: the terms every check uses (strictness,
// the current scope's bits, ancestor and scope climbs, keyword spans) and
// the checks of each node kind, defined by area in the check_*.cpp files
// and called by check_node in their order.
#pragma once

#include <cstdint>
#include <string_view>

#include "zyf_semantic/builder.h"
#include "zyf_semantic/messages.h"

namespace zyf::checks {

// ------------------------------------------------------------ shared terms

// Strictness is the current scope's: a scope-opening node is checked after
// its own scope was left, so it is judged by the scope around it.
inline bool is_strict(const SemanticBuilder& b) { return b.is_strict(b.current_scope); }
inline ScopeFlags current_scope_flags(const SemanticBuilder& b) {
  return b.scoping.scope_flags[b.current_scope];
}
inline bool current_scope_has(const SemanticBuilder& b, ScopeFlags bits) {
  return has(current_scope_flags(b), bits);
}

// The first `length` bytes of a node's span: its leading keyword.
inline Span keyword_span(Span span, std::uint32_t length) {
  return Span{span.start, span.start + length};
}

// One step of a climb through the ancestors of the current node: the
// ancestor, and the node the climb came up from (the "child on the path").
struct Ancestor {
  NodeId id;
  NodeKind kind;
  const void* node;
  const void* child;
};

// Calls `visit(ancestor)` for each ancestor of the current node, parent
// first, the program last, until it returns false.
template <class Visit>
void climb_ancestors(const SemanticBuilder& b, Visit&& visit) {
  NodeId id = b.current_node;
  const void* child = b.nodes.node(id);
  for (id = b.nodes.ancestors_next(id); id.is_some(); id = b.nodes.ancestors_next(id)) {
    const NodeRecord& record = b.nodes.records[id];
    if (!visit(Ancestor{id, record.kind, record.node, child})) return;
    child = record.node;
  }
}

// The record of the current node's parent.
inline const NodeRecord& parent_of_current(const SemanticBuilder& b) {
  return b.nodes.records[b.nodes.parent(b.current_node)];
}

// Whether a statement, expression or other cell holds exactly `node`.
template <class Cell>
bool holds(const Cell& cell, const void* node) {
  return !cell.is_absent() && ast_enum_node_address(cell) == node;
}

// -------------------------------------------------- names and declarations

void check_identifier(SemanticBuilder& b, std::string_view name, Span span, SymbolId symbol);
void check_identifier_reference(SemanticBuilder& b, const IdentifierReference& node);
void check_binding_identifier(SemanticBuilder& b, const BindingIdentifier& node);
void check_label_identifier(SemanticBuilder& b, const LabelIdentifier& node);
void check_duplicate_proto(SemanticBuilder& b, const ObjectExpression& node);
void check_duplicate_class_members(SemanticBuilder& b);
void check_undefined_exports(SemanticBuilder& b, const Program& program);
void check_function_redeclaration(SemanticBuilder& b, const Function& function);
void check_class_redeclaration(SemanticBuilder& b, const Class& klass);
void check_var_declarator(SemanticBuilder& b, const VariableDeclarator& declarator);
void check_duplicate_parameter_names(SemanticBuilder& b, const FormalParameters& params);
void check_duplicate_default(SemanticBuilder& b, const SwitchStatement& node);
void check_duplicate_label(SemanticBuilder& b, const LabeledStatement& node);
void check_private_identifier(SemanticBuilder& b, const PrivateIdentifier& node);
void check_undeclared_private_names(SemanticBuilder& b);
void check_module_item(SemanticBuilder& b, NodeKind kind, Span span);

// ------------------------------------------- statements and their positions

void check_function_declaration(SemanticBuilder& b, const Statement& statement, bool allow_if_body);
void check_labeled_function(SemanticBuilder& b, const LabeledStatement& node);
void check_for_in_of_declaration(SemanticBuilder& b, const ForInOfLeft& left, bool is_for_in);
void check_continue(SemanticBuilder& b, const ContinueStatement& node);
void check_break(SemanticBuilder& b, const BreakStatement& node);
void check_with(SemanticBuilder& b, const WithStatement& node);
void check_variable_declaration(SemanticBuilder& b, const VariableDeclaration& node);

// --------------------------------------------- expressions and literals

void check_private_field_on_super(SemanticBuilder& b, const PrivateMemberExpression& node);
void check_meta_property(SemanticBuilder& b, const MetaProperty& node);
void check_delete(SemanticBuilder& b, const UnaryExpression& node);
void check_compound_assignment(SemanticBuilder& b, const AssignmentExpression& node);
void check_call_assignment_target(SemanticBuilder& b, std::uint8_t target_tag, Span target_span);
void check_super(SemanticBuilder& b, const Super& node);
void check_await(SemanticBuilder& b, const AwaitExpression& node);
void check_yield(SemanticBuilder& b, const YieldExpression& node);
void check_directive(SemanticBuilder& b, const Directive& node);
void check_numeric_literal(SemanticBuilder& b, const NumericLiteral& node);
void check_string_literal(SemanticBuilder& b, const StringLiteral& node);
void check_object_accessor(SemanticBuilder& b, const ObjectProperty& node);

// ------------------------------------------------------------------ classes

void check_class_name_required(SemanticBuilder& b, const Class& klass);
void check_duplicate_constructor(SemanticBuilder& b, const Class& klass);

// --------------------------------------------------------------- TypeScript

void check_reserved_type_name(SemanticBuilder& b, const BindingIdentifier& id,
                              std::string_view kind);
void check_export_assignments(SemanticBuilder& b, const ArenaVec<Statement>& statements);
void check_namespace_position(SemanticBuilder& b, Span span);
void check_ts_module_declaration(SemanticBuilder& b, const TSModuleDeclaration& node);
void check_global_declaration(SemanticBuilder& b, const TSGlobalDeclaration& node);
void check_for_in_of_declaration_type(SemanticBuilder& b, const ForInOfLeft& left, bool is_for_in);
void check_required_after_optional(SemanticBuilder& b, const FormalParameters& params);
void check_abstract_members(SemanticBuilder& b, const Class& klass);
void check_missing_implementations(SemanticBuilder& b, const Class& klass);
void check_method_definition(SemanticBuilder& b, const MethodDefinition& method);
void check_jsx_expression_container(SemanticBuilder& b, const JSXExpressionContainer& node);
void check_enum_members(SemanticBuilder& b, const TSEnumDeclaration& node);
void check_jsdoc_type(SemanticBuilder& b, const TSTypeAnnotation& node);
void check_type_parameter_modifiers(SemanticBuilder& b, const TSTypeParameter& node);
void check_import_equals(SemanticBuilder& b, const TSImportEqualsDeclaration& node);
void check_namespace_module_item(SemanticBuilder& b, NodeKind kind, const void* node);

}  // namespace zyf::checks
