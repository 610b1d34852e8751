// The visits that declare names without a scope of their own (parameters,
// declarators, catch parameters, imports), the ones that decide how the
// next identifier reference uses its name (assignment targets, exports,
// members), and those that touch other builder state: direct eval, private
// names, labels, yield.
#include "zyf_semantic/builder.h"

namespace zyf {

namespace {

constexpr SymbolFlags flags(std::uint32_t bits) { return static_cast<SymbolFlags>(bits); }

constexpr ReferenceFlags READ_WRITE = ReferenceFlags::Read | ReferenceFlags::Write;
constexpr ReferenceFlags READ_TYPE = ReferenceFlags::Read | ReferenceFlags::Type;

// The tags of the simple targets that write a name or a member, which
// AssignmentTarget, AssignmentElement and ForInOfLeft share with
// SimpleAssignmentTarget; a call target (5) writes nothing.
bool is_simple_target_tag(std::uint8_t tag) { return tag <= 4 || (tag >= 48 && tag <= 50); }

}  // namespace

// ------------------------------------------------------------- parameters

void SemanticBuilder::on_enter_formal_parameter(FormalParameter& node) {
  bind_formal_parameter(node);
}

void SemanticBuilder::on_enter_formal_parameter_rest(FormalParameterRest& node) {
  bind_formal_parameter_rest(node);
}

void SemanticBuilder::on_enter_variable_declarator(VariableDeclarator& node) {
  bind_variable_declarator(node);
}

void SemanticBuilder::on_enter_catch_parameter(CatchParameter& node) {
  catch_bindings_.push_back(CatchBindings{current_scope, scoping.symbols_len()});
  bind_catch_parameter(node);
}

void SemanticBuilder::on_leave_catch_parameter(CatchParameter&) {
  // What the parameter's defaults and annotation use and the parameter does
  // not declare moves outward before the body is seen.
  resolve_references();
}

// ---------------------------------------------------------------- imports

namespace {

SymbolFlags import_includes(bool type) {
  return type ? SymbolFlags::TypeImport : SymbolFlags::Import;
}

// In JavaScript an import conflicts with every value declaration of the
// module, not only with another import.
SymbolFlags import_excludes(SourceType type) {
  constexpr SymbolFlags IMPORT_EXCLUDES = flags(0xC0);
  if (!type.is_javascript()) return IMPORT_EXCLUDES;
  return IMPORT_EXCLUDES | SymbolFlags::Var | SymbolFlags::Lexical | SymbolFlags::Class |
         SymbolFlags::Function;
}

// The local name of an import specifier, a type import when `type`.
void declare_import(SemanticBuilder& b, BindingIdentifier& local, bool type) {
  local.symbol_id = b.declare_symbol(local.span, local.name.view(), b.current_scope,
                                     import_includes(type), import_excludes(b.source_type))
                        .raw();
}

// Whether the import declaration of `parent` imports types only.
bool is_type_import(const NodeRecord& parent) {
  return static_cast<const ImportDeclaration*>(parent.node)->importKind == ImportOrExportKind::Type;
}

}  // namespace

void SemanticBuilder::on_enter_import_specifier(ImportSpecifier& node) {
  const bool type = node.importKind == ImportOrExportKind::Type || is_type_import(parent_record());
  declare_import(*this, node.local, type);
}

void SemanticBuilder::on_enter_import_default_specifier(ImportDefaultSpecifier& node) {
  declare_import(*this, node.local, is_type_import(parent_record()));
}

void SemanticBuilder::on_enter_import_namespace_specifier(ImportNamespaceSpecifier& node) {
  declare_import(*this, node.local, is_type_import(parent_record()));
}

void SemanticBuilder::on_enter_ts_import_equals_declaration(TSImportEqualsDeclaration& node) {
  // A `type` marker on this form does not change the flags.
  node.id.symbol_id = declare_symbol(node.id.span, node.id.name.view(), current_scope,
                                     SymbolFlags::Import, flags(0xC0))
                          .raw();
}

// ---------------------------------------------------------------- exports

void SemanticBuilder::visit_export_named_declaration(ExportNamedDeclaration& node) {
  enter_node(NodeKind::ExportNamedDeclaration, &node);
  if (!node.declaration.is_absent()) visit_declaration(node.declaration);
  if (node.source.is_absent()) {
    // The local names are references: to values and types, or to types
    // only under `type`.
    const bool all_types = node.exportKind == ImportOrExportKind::Type;
    for (ExportSpecifier& specifier : node.specifiers) {
      pending_reference_flags = all_types || specifier.exportKind == ImportOrExportKind::Type
                                    ? ReferenceFlags::Type
                                    : READ_TYPE;
      visit_export_specifier(specifier);
    }
  } else {
    // Re-exported names are no references.
    visit_string_literal(node.source);
    for (ExportSpecifier& specifier : node.specifiers) visit_export_specifier(specifier);
  }
  if (node.attributes.get() != nullptr) visit_with_clause(*node.attributes);
  leave_node(NodeKind::ExportNamedDeclaration, &node);
}

void SemanticBuilder::on_enter_export_specifier(ExportSpecifier&) {
  node_flags |= NodeFlags::InExportSpecifier;
}

void SemanticBuilder::on_leave_export_specifier(ExportSpecifier&) {
  node_flags &= ~NodeFlags::InExportSpecifier;
}

void SemanticBuilder::on_enter_export_default_declaration(ExportDefaultDeclaration& node) {
  if (node.declaration.is_identifier_reference()) pending_reference_flags = READ_TYPE;
}

void SemanticBuilder::on_enter_ts_export_assignment(TSExportAssignment& node) {
  if (node.expression.is_identifier_reference()) pending_reference_flags = READ_TYPE;
}

// ----------------------------------------------------- assignment targets

void SemanticBuilder::on_enter_assignment_expression(AssignmentExpression& node) {
  if (node.operator_ != AssignmentOperator::Assign) pending_reference_flags = READ_WRITE;
}

void SemanticBuilder::on_enter_update_expression(UpdateExpression&) {
  pending_reference_flags = READ_WRITE;
}

void SemanticBuilder::on_enter_assignment_property_shorthand(AssignmentPropertyShorthand&) {
  pending_reference_flags = ReferenceFlags::Write;
}

void SemanticBuilder::on_simple_assignment_target(const SimpleAssignmentTarget&) {
  mark_write_target();
}

void SemanticBuilder::on_assignment_target(const AssignmentTarget& cell) {
  if (is_simple_target_tag(static_cast<std::uint8_t>(cell.tag))) mark_write_target();
}

void SemanticBuilder::on_assignment_element(const AssignmentElement& cell) {
  if (is_simple_target_tag(static_cast<std::uint8_t>(cell.tag))) mark_write_target();
}

void SemanticBuilder::on_for_in_of_left(const ForInOfLeft& cell) {
  if (is_simple_target_tag(static_cast<std::uint8_t>(cell.tag))) mark_write_target();
}

// A member expression's object is read, also when the member is written.
void SemanticBuilder::on_enter_computed_member_expression(ComputedMemberExpression&) {
  pending_reference_flags &= ~ReferenceFlags::Write;
}

void SemanticBuilder::on_enter_static_member_expression(StaticMemberExpression&) {
  pending_reference_flags &= ~ReferenceFlags::Write;
}

void SemanticBuilder::on_enter_private_member_expression(PrivateMemberExpression&) {
  pending_reference_flags &= ~ReferenceFlags::Write;
}

// ------------------------------------------------------------------ other

void SemanticBuilder::on_enter_call_expression(CallExpression& node) {
  // The callee of a call assigned to (`f() += 1`) is only read.
  pending_reference_flags &= ~ReferenceFlags::Write;
  if (node.optional) return;
  const Expression& callee = node.callee;
  // Most callees are a plain name or a member; only a name or a wrapper of
  // one can be `eval`.
  if (callee.is_identifier_reference() && callee.as_identifier_reference()->name.size() != 4)
    return;
  if (callee.is_static_member_expression() || callee.is_computed_member_expression()) return;
  if (is_identifier_named(callee, "eval")) {
    scoping.scope_flags[current_scope] |= ScopeFlags::DirectEval;
  }
}

void SemanticBuilder::on_enter_yield_expression(YieldExpression&) {
  nodes.records[current_function].flags |= NodeFlags::ContainsYield;
}

void SemanticBuilder::on_enter_private_identifier(PrivateIdentifier& node) {
  switch (parent_record().kind) {
    case NodeKind::ComputedMemberExpression:
    case NodeKind::StaticMemberExpression:
    case NodeKind::PrivateFieldExpression:
    case NodeKind::PrivateInExpression:
      break;
    default:
      return;
  }
  if (!classes.current_class) return;
  const ClassId id = *classes.current_class;
  const FoundElements found = classes.find_elements(id, node.name.view(), true);
  nodes.keep(current_node);
  classes.private_refs[id].push_back(
      PrivateNameReference{found.ids, found.count, node.name.view(), node.span, current_node});
}

void SemanticBuilder::on_enter_labeled_statement(LabeledStatement& node) {
  label_stack.push_back(LabelEntry{node.label.name.view(), current_node, false});
}

void SemanticBuilder::on_leave_labeled_statement(LabeledStatement&) {
  if (!label_stack.back().used) {
    nodes.keep(label_stack.back().node);
    unreferenced_labels.push_back(label_stack.back().node);
  }
  label_stack.pop_back();
}

namespace {

// The innermost label of that name is used; function boundaries do not stop
// the search.
void mark_label_used(std::vector<LabelEntry>& stack, const LabelIdentifier& label) {
  if (label.is_absent()) return;
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    if (it->name == label.name.view()) {
      it->used = true;
      return;
    }
  }
}

}  // namespace

void SemanticBuilder::on_enter_break_statement(BreakStatement& node) {
  mark_label_used(label_stack, node.label);
}

void SemanticBuilder::on_enter_continue_statement(ContinueStatement& node) {
  mark_label_used(label_stack, node.label);
}

// ---------------------------------------------------------- type positions

void SemanticBuilder::on_enter_ts_type_reference(TSTypeReference&) {
  pending_reference_flags = ReferenceFlags::Type;
}

void SemanticBuilder::on_enter_ts_type_query(TSTypeQuery&) {
  pending_reference_flags = ReferenceFlags::TypeQuery;
}

void SemanticBuilder::on_leave_ts_type_query(TSTypeQuery&) {
  pending_reference_flags = ReferenceFlags::None;
}

void SemanticBuilder::on_enter_ts_property_signature(TSPropertySignature& node) {
  // A key held as an expression (computed, a string or a number) names a
  // value in a type position.
  if (static_cast<std::uint8_t>(node.key.tag) < 64)
    pending_reference_flags = ReferenceFlags::TypeQuery;
}

void SemanticBuilder::on_leave_ts_property_signature(TSPropertySignature&) {
  pending_reference_flags = ReferenceFlags::None;
}

void SemanticBuilder::on_enter_ts_class_implements(TSClassImplements&) {
  pending_reference_flags = ReferenceFlags::Type;
}

void SemanticBuilder::on_enter_ts_interface_heritage(TSInterfaceHeritage&) {
  pending_reference_flags = ReferenceFlags::Type;
}

}  // namespace zyf
