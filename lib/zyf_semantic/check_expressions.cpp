// The checks of expressions and literals: `super`, `new.target` and
// `import.meta` where they may not stand, `delete` of a name or a private
// field, compound assignment to a pattern, a call assigned to in strict
// code, `await` and `yield` in
// parameters, "use strict" beside non-simple parameters, legacy octal
// literals and escapes in strict code, and accessors without a body.
#include "zyf_semantic/checks.h"

namespace zyf::checks {

void check_private_field_on_super(SemanticBuilder& b, const PrivateMemberExpression& node) {
  if (node.object.is_super()) b.push_error(semantic::private_field_on_super(node.span));
}

void check_meta_property(SemanticBuilder& b, const MetaProperty& node) {
  const std::string_view meta = node.meta.name.view();
  if (meta == "import") {
    if (node.property.name.view() == "meta" && b.source_type.is_script()) {
      b.push_error(semantic::import_meta_in_script(node.span));
    }
    return;
  }
  if (meta != "new" || node.property.name.view() != "target") return;
  // Allowed in functions (not arrows: they see the one around them), in
  // static blocks, and in field initialisers, which open no scope of their
  // own; not in a class's computed keys.
  bool allowed = false;
  climb_ancestors(b, [&](const Ancestor& a) {
    switch (a.kind) {
      case NodeKind::Function:
      case NodeKind::StaticBlock:
        allowed = true;
        return false;
      case NodeKind::PropertyDefinition:
        if (holds(static_cast<const PropertyDefinition*>(a.node)->value, a.child)) {
          allowed = true;
          return false;
        }
        return true;
      case NodeKind::AccessorProperty:
        if (holds(static_cast<const AccessorProperty*>(a.node)->value, a.child)) {
          allowed = true;
          return false;
        }
        return true;
      default:
        return true;
    }
  });
  if (!allowed) b.push_error(semantic::new_target_outside_function(node.span));
}

void check_delete(SemanticBuilder& b, const UnaryExpression& node) {
  if (node.operator_ != UnaryOperator::Delete) return;
  const Expression* argument = &node.argument;
  while (const Expression* inner = wrapped_expression(*argument)) argument = inner;
  switch (argument->tag) {
    case ExpressionTag::IdentifierReference:
      if (is_strict(b)) b.push_error(semantic::delete_of_identifier(argument->span()));
      return;
    case ExpressionTag::PrivateMemberExpression:
      b.push_error(semantic::delete_of_private_field(argument->span()));
      return;
    case ExpressionTag::ChainExpression: {
      const ChainElement& element = argument->as_chain_expression()->expression;
      if (element.tag == ChainElementTag::PrivateMemberExpression) {
        b.push_error(semantic::delete_of_private_field(
            element.as_private_member_expression()->property.span));
      }
      return;
    }
    default:
      return;
  }
}

void check_compound_assignment(SemanticBuilder& b, const AssignmentExpression& node) {
  if (node.operator_ == AssignmentOperator::Assign) return;
  if (node.left.tag == AssignmentTargetTag::ArrayAssignmentTarget ||
      node.left.tag == AssignmentTargetTag::ObjectAssignmentTarget) {
    b.push_error(semantic::invalid_compound_assignment_target(node.left.span()));
  }
}

// The parser takes a call as the target of `=`, a compound assignment,
// `++`/`--` and a for-in/of head in scripts, as browsers do in sloppy code;
// only here is it known whether the code around is strict. The tag is that
// of the target (AssignmentTarget, SimpleAssignmentTarget and ForInOfLeft
// share it).
void check_call_assignment_target(SemanticBuilder& b, std::uint8_t target_tag, Span target_span) {
  if (target_tag != static_cast<std::uint8_t>(SimpleAssignmentTargetTag::CallExpression)) return;
  if (is_strict(b)) b.push_error(semantic::call_assignment_target_in_strict_mode(target_span));
}

namespace {

// How a `super` that climbed to the class scope of its target class stands
// in the class: in a field initialiser, or in a computed key or decorator
// (where it belongs to the class around).
enum class ClassPosition : std::uint8_t { FieldInitializer, OuterClass };

ClassPosition position_in_class(const SemanticBuilder& b, NodeId from) {
  const void* child = b.nodes.node(from);
  for (NodeId id = b.nodes.ancestors_next(from); id.is_some(); id = b.nodes.ancestors_next(id)) {
    const NodeRecord& record = b.nodes.records[id];
    switch (record.kind) {
      case NodeKind::PropertyDefinition:
        if (holds(static_cast<const PropertyDefinition*>(record.node)->value, child)) {
          return ClassPosition::FieldInitializer;
        }
        return ClassPosition::OuterClass;
      case NodeKind::AccessorProperty:
        if (holds(static_cast<const AccessorProperty*>(record.node)->value, child)) {
          return ClassPosition::FieldInitializer;
        }
        return ClassPosition::OuterClass;
      case NodeKind::TSIndexSignature: {
        const auto* signature = static_cast<const TSIndexSignature*>(record.node);
        return signature->typeAnnotation.get() == child ? ClassPosition::FieldInitializer
                                                        : ClassPosition::OuterClass;
      }
      case NodeKind::MethodDefinition:
      // The heritage and the name of a class belong to the code around it.
      case NodeKind::Class:
        return ClassPosition::OuterClass;
      default:
        break;
    }
    child = record.node;
  }
  return ClassPosition::OuterClass;
}

ScopeId class_scope(const SemanticBuilder& b, ClassId id) {
  const NodeRecord& record = b.nodes.records[b.classes.class_nodes[id]];
  return ScopeId::from_raw(static_cast<const Class*>(record.node)->scope_id);
}

}  // namespace

void check_super(SemanticBuilder& b, const Super& node) {
  const NodeRecord& parent = parent_of_current(b);
  const bool call =
      parent.kind == NodeKind::CallExpression || parent.kind == NodeKind::NewExpression;
  const Span call_span = *static_cast<const Span*>(parent.node);
  const auto misplaced = [&] {
    b.push_error(call ? semantic::super_call_outside_constructor(call_span)
                      : semantic::unexpected_super(node.span));
  };
  std::optional<ClassId> target = b.classes.current_class;
  ScopeId previous = ScopeId::none();
  for (ScopeId scope = b.current_scope; scope.is_some();
       previous = scope, scope = b.scoping.scope_parent[scope]) {
    if (target && scope == class_scope(b, *target)) {
      const NodeId from = previous.is_some() ? b.scoping.scope_node[previous] : b.current_node;
      if (position_in_class(b, from) == ClassPosition::FieldInitializer) {
        if (call) b.push_error(semantic::super_call_outside_constructor(call_span));
        return;
      }
      target = b.classes.parent_class[*target];
      continue;
    }
    const ScopeFlags flags = b.scoping.scope_flags[scope];
    if (has(flags, ScopeFlags::StaticBlock)) {
      if (call) b.push_error(semantic::super_call_outside_constructor(call_span));
      return;
    }
    if (!has(flags, ScopeFlags::Function) || has(flags, ScopeFlags::Arrow)) continue;
    const NodeId function_id = b.scoping.scope_node[scope];
    const void* function = b.nodes.node(function_id);
    const NodeRecord& owner = b.nodes.records[b.nodes.parent(function_id)];
    if (owner.kind == NodeKind::ObjectProperty) {
      const auto& property = *static_cast<const ObjectProperty*>(owner.node);
      if ((property.method || property.kind != PropertyKind::Init) &&
          holds(property.value, function) && !call) {
        return;
      }
    } else if (owner.kind == NodeKind::MethodDefinition) {
      const auto& method = *static_cast<const MethodDefinition*>(owner.node);
      if (method.value.get() == function) {
        if (!call) return;
        if (method.kind != MethodDefinitionKind::Constructor) {
          b.push_error(semantic::super_call_outside_constructor(call_span));
        } else if (target) {
          const NodeRecord& klass = b.nodes.records[b.classes.class_nodes[*target]];
          const auto& c = *static_cast<const Class*>(klass.node);
          if (c.superClass.is_absent())
            b.push_error(semantic::super_without_derived_class(node.span, c.span));
        }
        return;
      }
    }
    misplaced();
    return;
  }
  misplaced();
}

namespace {

// `await` or `yield` in the parameters of the nearest function or arrow.
void check_in_formal_parameter(SemanticBuilder& b, std::string_view what, Span span) {
  climb_ancestors(b, [&](const Ancestor& a) {
    switch (a.kind) {
      case NodeKind::Program:
      case NodeKind::Function:
      case NodeKind::ArrowFunctionExpression:
        return false;
      case NodeKind::FormalParameter:
      case NodeKind::FormalParameterRest:
        b.push_error(semantic::expression_in_formal_parameter(what, span));
        return false;
      default:
        return true;
    }
  });
}

// Whether the current node is code of a class static block, where `await`
// is reserved: inside it and the blocks and classes it holds, up to a
// function, an arrow's body or a field initialiser, which have their own.
bool in_class_static_block(const SemanticBuilder& b) {
  bool inside = false;
  climb_ancestors(b, [&](const Ancestor& a) {
    switch (a.kind) {
      case NodeKind::StaticBlock:
        inside = true;
        return false;
      case NodeKind::Function:
        return false;
      case NodeKind::ArrowFunctionExpression:
        return static_cast<const ArrowFunctionExpression*>(a.node)->params.get() == a.child;
      case NodeKind::PropertyDefinition:
        return !holds(static_cast<const PropertyDefinition*>(a.node)->value, a.child);
      case NodeKind::AccessorProperty:
        return !holds(static_cast<const AccessorProperty*>(a.node)->value, a.child);
      default:
        return true;
    }
  });
  return inside;
}

}  // namespace

void check_await(SemanticBuilder& b, const AwaitExpression& node) {
  check_in_formal_parameter(b, "await", node.span);
  // `async function f() { class C { static { await 0; } } }`: the block
  // takes `await` as the operator, and forbids it.
  if (in_class_static_block(b)) {
    b.push_error(semantic::await_in_class_static_block(keyword_span(node.span, 5)));
  }
}

void check_yield(SemanticBuilder& b, const YieldExpression& node) {
  check_in_formal_parameter(b, "yield", node.span);
}

void check_directive(SemanticBuilder& b, const Directive& node) {
  if (node.directive.view() != "use strict" || !current_scope_has(b, ScopeFlags::Function)) return;
  const NodeRecord& owner = b.nodes.records[b.scoping.scope_node[b.current_scope]];
  const FormalParameters* params = nullptr;
  if (owner.kind == NodeKind::Function) {
    params = static_cast<const Function*>(owner.node)->params.get();
  } else if (owner.kind == NodeKind::ArrowFunctionExpression) {
    params = static_cast<const ArrowFunctionExpression*>(owner.node)->params.get();
  }
  if (params != nullptr && !is_simple_parameter_list(*params)) {
    b.push_error(semantic::use_strict_with_non_simple_parameters(node.span));
  }
}

void check_numeric_literal(SemanticBuilder& b, const NumericLiteral& node) {
  const std::string_view raw = node.raw.view();
  if (raw.size() < 2 || raw[0] != '0' || raw[1] < '0' || raw[1] > '9') return;
  if (!is_strict(b)) return;
  switch (node.base) {
    case NumberBase::Octal:
      b.push_error(semantic::legacy_octal(node.span));
      return;
    case NumberBase::Decimal:
    case NumberBase::Float:
      b.push_error(semantic::leading_zero_decimal(node.span));
      return;
    default:
      return;
  }
}

void check_string_literal(SemanticBuilder& b, const StringLiteral& node) {
  if (!is_strict(b)) return;
  const std::string_view text = b.source_text.substr(node.span.start, node.span.size());
  std::size_t i = text.find('\\');
  if (i == std::string_view::npos) return;
  // A JSX attribute's string has no escapes: its backslashes are text.
  if (parent_of_current(b).kind == NodeKind::JSXAttribute) return;
  for (; i < text.size(); i = text.find('\\', i)) {
    if (i + 1 >= text.size()) return;
    const char c = text[i + 1];
    if (c == '0') {
      if (i + 2 < text.size() && text[i + 2] >= '0' && text[i + 2] <= '9') {
        b.push_error(semantic::legacy_octal(node.span));
        return;
      }
    } else if (c >= '1' && c <= '7') {
      b.push_error(semantic::legacy_octal(node.span));
      return;
    } else if (c == '8' || c == '9') {
      b.push_error(semantic::non_octal_decimal_escape(node.span));
      return;
    }
    // The escaped character is passed over; after `\0` the next one is
    // looked at again as it stands.
    i += 2;
  }
}

void check_object_accessor(SemanticBuilder& b, const ObjectProperty& node) {
  if (node.kind == PropertyKind::Init || !node.value.is_function()) return;
  if (node.value.as_function()->body.get() == nullptr) {
    b.push_error(semantic::accessor_without_body(node.key.span()));
  }
}

}  // namespace zyf::checks
