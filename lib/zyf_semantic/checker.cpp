// check_node: the checks of each node kind, in their order. Every check of
// a kind runs; a finding does not stop the ones after it.
#include "zyf_semantic/checker.h"

#include "zyf_semantic/checks.h"

namespace zyf {

namespace {

// Unchecked cast from the untyped node pointer. Nothing here verifies it, so T must be the record
// type that belongs to the kind in hand. The result refers to the node itself and makes no copy.
template <class T>
const T& as(const void* node) {
  return *static_cast<const T*>(node);
}

// Duplicate class members are looked for in every source type, through the builder alone. The
// other two passes depend on the source type: a JavaScript script, for example, gets no export
// check here, while a JavaScript source that is not a script has its exports looked up as well.
void check_program(const Program& program, SemanticBuilder& b) {
  checks::check_duplicate_class_members(b);
  if (b.source_type.is_javascript() && !b.source_type.is_script())
    checks::check_undefined_exports(b, program);
  if (b.source_type.is_typescript()) checks::check_export_assignments(b, program.body);
}

// Passing false for allow_if_body withholds the allowance that the branches of an `if` get. The
// `with` statement shares this helper because its body is held to the same rule.
void check_loop_body(const Statement& body, SemanticBuilder& b) {
  checks::check_function_declaration(b, body, false);
}

// The class must still be the builder's current node, since the first check is given no class and
// has only the builder to go by. The class's own scope has already been left, so strictness and
// scope flags read here are those of the surrounding code.
void check_class(const Class& klass, SemanticBuilder& b) {
  checks::check_undeclared_private_names(b);
  checks::check_class_name_required(b, klass);
  checks::check_duplicate_constructor(b, klass);
  if (b.source_type.is_javascript()) checks::check_class_redeclaration(b, klass);
  checks::check_abstract_members(b, klass);
  checks::check_missing_implementations(b, klass);
  // An anonymous class has an absent id, and the check takes the identifier by reference, so it
  // must be skipped then.
  if (!klass.id.is_absent()) checks::check_reserved_type_name(b, klass.id, "Class");
}

}  // namespace

// `node` must point to the record type that `kind` names, because each case casts on the strength
// of `kind` alone. A new case also needs its kind in KINDS_WITH_CHECKS, or the table will report
// that the kind has no checks. Program is the exception, as it is run outside the table.
void check_node(NodeKind kind, const void* node, SemanticBuilder& b) {
  const bool js = b.source_type.is_javascript();
  switch (kind) {
    case NodeKind::Program:
      return check_program(as<Program>(node), b);
    case NodeKind::IdentifierReference:
      return checks::check_identifier_reference(b, as<IdentifierReference>(node));
    case NodeKind::BindingIdentifier:
      return checks::check_binding_identifier(b, as<BindingIdentifier>(node));
    case NodeKind::LabelIdentifier:
      return checks::check_label_identifier(b, as<LabelIdentifier>(node));
    case NodeKind::ObjectExpression:
      return checks::check_duplicate_proto(b, as<ObjectExpression>(node));
    case NodeKind::ObjectProperty:
      return checks::check_object_accessor(b, as<ObjectProperty>(node));
    case NodeKind::PrivateFieldExpression:
      return checks::check_private_field_on_super(b, as<PrivateMemberExpression>(node));
    case NodeKind::MetaProperty:
      return checks::check_meta_property(b, as<MetaProperty>(node));
    case NodeKind::UnaryExpression:
      return checks::check_delete(b, as<UnaryExpression>(node));
    case NodeKind::AssignmentExpression: {
      const auto& assignment = as<AssignmentExpression>(node);
      checks::check_compound_assignment(b, assignment);
      // The target goes over as a bare tag byte and a span, so one check can serve assignment,
      // update and for-in/of targets although their cell types differ. The check cannot tell which
      // type a tag came from, so a tag value has to mean the same node kind in each of them.
      checks::check_call_assignment_target(b, static_cast<std::uint8_t>(assignment.left.tag),
                                           assignment.left.span());
      return;
    }
    case NodeKind::UpdateExpression: {
      const auto& update = as<UpdateExpression>(node);
      checks::check_call_assignment_target(b, static_cast<std::uint8_t>(update.argument.tag),
                                           update.argument.span());
      return;
    }
    case NodeKind::Super:
      return checks::check_super(b, as<Super>(node));
    case NodeKind::AwaitExpression:
      return checks::check_await(b, as<AwaitExpression>(node));
    case NodeKind::Directive:
      return checks::check_directive(b, as<Directive>(node));
    case NodeKind::VariableDeclaration:
      return checks::check_variable_declaration(b, as<VariableDeclaration>(node));
    case NodeKind::VariableDeclarator:
      return checks::check_var_declarator(b, as<VariableDeclarator>(node));
    case NodeKind::IfStatement: {
      const auto& statement = as<IfStatement>(node);
      checks::check_function_declaration(b, statement.consequent, true);
      // An `if` without `else` has an absent alternate. In an `else if` chain the alternate is
      // itself an IfStatement, whose own branches are checked when that node is left.
      if (!statement.alternate.is_absent())
        checks::check_function_declaration(b, statement.alternate, true);
      return;
    }
    case NodeKind::DoWhileStatement:
      return check_loop_body(as<DoWhileStatement>(node).body, b);
    case NodeKind::WhileStatement:
      return check_loop_body(as<WhileStatement>(node).body, b);
    case NodeKind::ForStatement:
      return check_loop_body(as<ForStatement>(node).body, b);
    case NodeKind::ForInStatement: {
      const auto& statement = as<ForInStatement>(node);
      // The body is checked before the head, so findings about the body are pushed ahead of those
      // about the left side, although the head comes first in the source.
      check_loop_body(statement.body, b);
      checks::check_for_in_of_declaration(b, statement.left, true);
      checks::check_call_assignment_target(b, static_cast<std::uint8_t>(statement.left.tag),
                                           statement.left.span());
      checks::check_for_in_of_declaration_type(b, statement.left, true);
      return;
    }
    case NodeKind::ForOfStatement: {
      const auto& statement = as<ForOfStatement>(node);
      check_loop_body(statement.body, b);
      // False selects the for-of rules in both declaration checks; the for-in case above passes
      // true. The two flags in a case must agree.
      checks::check_for_in_of_declaration(b, statement.left, false);
      checks::check_call_assignment_target(b, static_cast<std::uint8_t>(statement.left.tag),
                                           statement.left.span());
      checks::check_for_in_of_declaration_type(b, statement.left, false);
      return;
    }
    case NodeKind::ContinueStatement:
      return checks::check_continue(b, as<ContinueStatement>(node));
    case NodeKind::BreakStatement:
      return checks::check_break(b, as<BreakStatement>(node));
    case NodeKind::WithStatement: {
      const auto& statement = as<WithStatement>(node);
      check_loop_body(statement.body, b);
      checks::check_with(b, statement);
      return;
    }
    case NodeKind::SwitchStatement:
      return checks::check_duplicate_default(b, as<SwitchStatement>(node));
    case NodeKind::LabeledStatement: {
      const auto& statement = as<LabeledStatement>(node);
      checks::check_duplicate_label(b, statement);
      checks::check_labeled_function(b, statement);
      return;
    }
    case NodeKind::Function:
      // Outside JavaScript sources a function node gets no check here, even though its kind is
      // marked in the table.
      if (js) checks::check_function_redeclaration(b, as<Function>(node));
      return;
    case NodeKind::FormalParameters: {
      const auto& params = as<FormalParameters>(node);
      checks::check_duplicate_parameter_names(b, params);
      checks::check_required_after_optional(b, params);
      return;
    }
    case NodeKind::YieldExpression:
      return checks::check_yield(b, as<YieldExpression>(node));
    case NodeKind::Class:
      return check_class(as<Class>(node), b);
    case NodeKind::MethodDefinition:
      return checks::check_method_definition(b, as<MethodDefinition>(node));
    case NodeKind::PrivateIdentifier:
      return checks::check_private_identifier(b, as<PrivateIdentifier>(node));
    case NodeKind::ImportDeclaration:
    case NodeKind::ExportNamedDeclaration:
    case NodeKind::ExportDefaultDeclaration:
    case NodeKind::ExportAllDeclaration:
    case NodeKind::TSExportAssignment:
    case NodeKind::TSNamespaceExportDeclaration:
      // Every one of these records starts with its span.
      if (js) {
        // The cast to Span is valid only while the span is the first member of each record listed
        // above, so a kind added to this group must keep that layout. This check needs just the
        // position, while the namespace check receives the untouched pointer and uses `kind` to
        // know what it points to.
        checks::check_module_item(b, kind, *static_cast<const Span*>(node));
      } else {
        checks::check_namespace_module_item(b, kind, node);
      }
      return;
    case NodeKind::NumericLiteral:
      return checks::check_numeric_literal(b, as<NumericLiteral>(node));
    case NodeKind::StringLiteral:
      return checks::check_string_literal(b, as<StringLiteral>(node));
    case NodeKind::JSXExpressionContainer:
      return checks::check_jsx_expression_container(b, as<JSXExpressionContainer>(node));
    case NodeKind::TSEnumDeclaration: {
      const auto& declaration = as<TSEnumDeclaration>(node);
      checks::check_enum_members(b, declaration);
      // The last argument is the word for the declaration being judged, which lets enums, classes,
      // type parameters, aliases and interfaces share one name check.
      checks::check_reserved_type_name(b, declaration.id, "Enum");
      return;
    }
    case NodeKind::TSTypeAnnotation:
      return checks::check_jsdoc_type(b, as<TSTypeAnnotation>(node));
    case NodeKind::TSTypeParameter: {
      const auto& param = as<TSTypeParameter>(node);
      checks::check_reserved_type_name(b, param.name, "Type parameter");
      checks::check_type_parameter_modifiers(b, param);
      return;
    }
    case NodeKind::TSTypeAliasDeclaration:
      return checks::check_reserved_type_name(b, as<TSTypeAliasDeclaration>(node).id, "Type alias");
    case NodeKind::TSInterfaceDeclaration:
      return checks::check_reserved_type_name(b, as<TSInterfaceDeclaration>(node).id, "Interface");
    case NodeKind::TSModuleDeclaration:
      return checks::check_ts_module_declaration(b, as<TSModuleDeclaration>(node));
    case NodeKind::TSGlobalDeclaration:
      return checks::check_global_declaration(b, as<TSGlobalDeclaration>(node));
    case NodeKind::TSImportEqualsDeclaration:
      checks::check_import_equals(b, as<TSImportEqualsDeclaration>(node));
      // Unlike the import and export kinds above, this one goes to the namespace check whatever
      // the source type.
      checks::check_namespace_module_item(b, kind, node);
      return;
    // Kinds without checks end here silently, so a kind added to the table but given no case would
    // be dispatched and do nothing.
    default:
      return;
  }
}

}  // namespace zyf
