// The checks of TypeScript's rules that the grammar leaves open: names that
// are built-in type keywords, `export =` beside other exports, namespaces
// below the top level, global augmentations without `declare`, annotated
// `for-in`/`for-of` heads, required parameters after optional ones, abstract
// members and missing implementations, parameter properties and accessors
// without a body, enum members without initialiser, JSDoc-style types,
// `in`/`out` modifiers, type-only import aliases, imports and exports in
// namespace bodies, and comma expressions in JSX. Codes are the TypeScript
// compiler's.
#include <algorithm>

#include "zyf_semantic/checks.h"

namespace zyf::checks {

namespace {

bool is_reserved_type_name(std::string_view name) {
  switch (name.size()) {
    case 3:
      return name == "any";
    case 4:
      return name == "void";
    case 5:
      return name == "never";
    case 6:
      return name == "bigint" || name == "number" || name == "object" || name == "string" ||
             name == "symbol";
    case 7:
      return name == "boolean" || name == "unknown";
    case 9:
      return name == "undefined";
    default:
      return false;
  }
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Whether some scope from the current one outwards is a namespace body.
bool in_namespace(const SemanticBuilder& b) {
  for (ScopeId scope = b.current_scope; scope.is_some(); scope = b.scoping.scope_parent[scope]) {
    if (has(b.scoping.scope_flags[scope], ScopeFlags::NamespaceBlock)) return true;
  }
  return false;
}

}  // namespace

void check_reserved_type_name(SemanticBuilder& b, const BindingIdentifier& id,
                              std::string_view kind) {
  // JavaScript has no type names: `class string {}` is a valid class there.
  if (!b.source_type.is_typescript()) return;
  if (is_reserved_type_name(id.name.view()))
    b.push_error(semantic::reserved_type_name(kind, id.name.view(), id.span));
}

void check_export_assignments(SemanticBuilder& b, const ArenaVec<Statement>& statements) {
  bool other_exports = false;
  bool assignments = false;
  for (const Statement& statement : statements) {
    switch (statement.tag) {
      case StatementTag::ExportAllDeclaration:
      case StatementTag::ExportDefaultDeclaration:
        other_exports = true;
        break;
      case StatementTag::ExportNamedDeclaration: {
        const ExportNamedDeclaration& e = *statement.as_export_named_declaration();
        if (!e.declaration.is_absent() || !e.specifiers.empty()) other_exports = true;
        break;
      }
      case StatementTag::TSExportAssignment:
        assignments = true;
        break;
      default:
        break;
    }
  }
  if (!other_exports || !assignments) return;
  for (const Statement& statement : statements) {
    if (statement.is_ts_export_assignment()) {
      b.push_error(semantic::export_assignment_with_other_exports(
          statement.as_ts_export_assignment()->span));
    }
  }
}

void check_namespace_position(SemanticBuilder& b, Span span) {
  climb_ancestors(b, [&](const Ancestor& a) {
    switch (a.kind) {
      case NodeKind::TSModuleDeclaration:
      case NodeKind::TSGlobalDeclaration:
      case NodeKind::TSModuleBlock:
      case NodeKind::Program:
        return false;
      default:
        if (node_kind_allows_nested_namespace(static_cast<std::uint8_t>(a.kind))) return true;
        // Reported once, however deep it stands.
        b.push_error(semantic::namespace_not_top_level(span));
        return false;
    }
  });
}

void check_ts_module_declaration(SemanticBuilder& b, const TSModuleDeclaration& node) {
  check_namespace_position(b, node.span);
  // Each level of `namespace a.b.c {}` is a declaration of its own; the
  // statements are checked once, by the innermost one, which holds them. A
  // namespace forbids `export =` outright (check_namespace_module_item).
  if (b.source_type.is_typescript() && node.body.tag == TSModuleBodyTag::TSModuleBlock &&
      !node.id.is_identifier()) {
    check_export_assignments(b, node.body.as_ts_module_block()->body);
  }
}

void check_global_declaration(SemanticBuilder& b, const TSGlobalDeclaration& node) {
  check_namespace_position(b, node.span);
  if (node.declare || b.source_type.is_typescript_definition() || in_namespace(b)) return;
  b.push_error(semantic::global_augmentation_without_declare(node.global_span));
}

void check_for_in_of_declaration_type(SemanticBuilder& b, const ForInOfLeft& left, bool is_for_in) {
  if (!left.is_variable_declaration()) return;
  for (const VariableDeclarator& declarator : left.as_variable_declaration()->declarations) {
    if (declarator.typeAnnotation.get() == nullptr) continue;
    b.push_error(semantic::for_in_of_declaration_type(is_for_in ? "for...in" : "for...of",
                                                      declarator.id.span()));
  }
}

void check_required_after_optional(SemanticBuilder& b, const FormalParameters& params) {
  bool after_optional = false;
  for (const FormalParameter& param : params.items) {
    if (param.optional) {
      after_optional = true;
    } else if (after_optional && param.initializer.get() == nullptr) {
      b.push_error(semantic::required_parameter_after_optional(param.span));
    }
  }
}

// -------------------------------------------------------------------- classes

void check_abstract_members(SemanticBuilder& b, const Class& klass) {
  if (klass.abstract) return;
  for (const ClassElement& element : klass.body->body) {
    switch (element.tag) {
      case ClassElementTag::MethodDefinition: {
        const MethodDefinition& m = *element.as_method_definition();
        if (m.type == MethodDefinitionType::TSAbstractMethodDefinition) {
          b.push_error(semantic::abstract_member_outside_abstract_class("methods", m.key.span()));
        }
        break;
      }
      case ClassElementTag::PropertyDefinition: {
        const PropertyDefinition& p = *element.as_property_definition();
        if (p.type == PropertyDefinitionType::TSAbstractPropertyDefinition) {
          b.push_error(
              semantic::abstract_member_outside_abstract_class("properties", p.key.span()));
        }
        break;
      }
      case ClassElementTag::AccessorProperty: {
        const AccessorProperty& p = *element.as_accessor_property();
        if (p.type == AccessorPropertyType::TSAbstractAccessorProperty) {
          b.push_error(
              semantic::abstract_member_outside_abstract_class("properties", p.key.span()));
        }
        break;
      }
      default:
        break;
    }
  }
}

namespace {

// Whether two keys name the same member: equal static names, or neither
// with one.
bool same_member_name(const PropertyKey& a, const PropertyKey& b) {
  const std::optional<StaticName> x = static_name(a);
  const std::optional<StaticName> y = static_name(b);
  if (!x || !y) return !x && !y;
  return x->view() == y->view();
}

}  // namespace

void check_missing_implementations(SemanticBuilder& b, const Class& klass) {
  if (klass.declare || b.source_type.is_typescript_definition() || in_namespace(b)) return;
  const ArenaVec<ClassElement>& elements = klass.body->body;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (!elements[i].is_method_definition()) continue;
    const MethodDefinition& m = *elements[i].as_method_definition();
    if (m.type == MethodDefinitionType::TSAbstractMethodDefinition || m.optional ||
        m.value->body.get() != nullptr) {
      continue;
    }
    // An accessor without a body is no overload; it is reported as such.
    if (m.kind == MethodDefinitionKind::Get || m.kind == MethodDefinitionKind::Set) continue;
    // An overload is followed by the next overload or the implementation.
    if (i + 1 < elements.size() && elements[i + 1].is_method_definition() &&
        same_member_name(elements[i + 1].as_method_definition()->key, m.key)) {
      continue;
    }
    b.push_error(m.kind == MethodDefinitionKind::Constructor
                     ? semantic::missing_constructor_implementation(m.key.span())
                     : semantic::missing_function_implementation(m.key.span()));
  }
}

void check_method_definition(SemanticBuilder& b, const MethodDefinition& method) {
  const bool abstract = method.type == MethodDefinitionType::TSAbstractMethodDefinition;
  const bool has_body = method.value->body.get() != nullptr;
  if (method.kind == MethodDefinitionKind::Constructor) {
    if (abstract) b.push_error(semantic::abstract_constructor(method.key.span()));
    if (!has_body) {
      for (const FormalParameter& param : method.value->params->items) {
        if (param.accessibility != Accessibility::Absent || param.readonly || param.override) {
          b.push_error(semantic::parameter_property_outside_implementation(param.span));
        }
      }
    }
    return;
  }
  if (has_body || abstract) return;
  if (method.kind != MethodDefinitionKind::Get && method.kind != MethodDefinitionKind::Set) return;
  if (b.source_type.is_typescript_definition()) return;
  if (b.classes.current_class) {
    const NodeRecord& klass = b.nodes.records[b.classes.class_nodes[*b.classes.current_class]];
    if (static_cast<const Class*>(klass.node)->declare) return;
  }
  b.push_error(semantic::accessor_without_body(method.key.span()));
}

// --------------------------------------------------------------------- others

namespace {

// Whether a `(` stands between `from` and `to`, outside the comments there.
// Between a container's `{` and its sequence only parentheses, blanks and
// comments can stand, and a comment may hold a `(` of its own.
bool parenthesis_between(const SemanticBuilder& b, std::uint32_t from, std::uint32_t to) {
  // The program is the first record, kept all through the walk.
  const ArenaVec<CommentRecord>& comments =
      static_cast<const Program*>(b.nodes.node(NodeId::from_index(0)))->comments;
  const CommentRecord* comment =
      std::lower_bound(comments.begin(), comments.end(), from,
                       [](const CommentRecord& c, std::uint32_t at) { return c.end <= at; });
  for (std::uint32_t at = from; at < to; ++at) {
    if (comment != comments.end() && comment->start <= at) {
      at = comment->end - 1;
      ++comment;
    } else if (b.source_text[at] == '(') {
      return true;
    }
  }
  return false;
}

}  // namespace

void check_jsx_expression_container(SemanticBuilder& b, const JSXExpressionContainer& node) {
  if (node.expression.tag != JSXExpressionTag::SequenceExpression) return;
  const Span span = node.expression.as_sequence_expression()->span;
  // `{(a, b)}` is a parenthesized expression, also when the tree keeps no
  // node for the parentheses.
  if (parenthesis_between(b, node.span.start + 1, span.start)) return;
  b.push_error(semantic::jsx_comma_expression(span));
}

void check_enum_members(SemanticBuilder& b, const TSEnumDeclaration& node) {
  // Set after a member whose value is not a number the compiler can count
  // on from (a string, a call, a template).
  bool needs_initializer = false;
  for (const TSEnumMember& member : node.body.members) {
    if (member.initializer.is_absent()) {
      if (needs_initializer) b.push_error(semantic::enum_member_without_initializer(member.span));
      continue;
    }
    const Expression* value = &member.initializer;
    while (value->is_parenthesized_expression())
      value = &value->as_parenthesized_expression()->expression;
    switch (value->tag) {
      case ExpressionTag::NumericLiteral:
      case ExpressionTag::IdentifierReference:
      case ExpressionTag::BinaryExpression:
      case ExpressionTag::UnaryExpression:
      case ExpressionTag::ComputedMemberExpression:
      case ExpressionTag::StaticMemberExpression:
      case ExpressionTag::PrivateMemberExpression:
        needs_initializer = false;
        break;
      default:
        needs_initializer = true;
        break;
    }
  }
}

void check_jsdoc_type(SemanticBuilder& b, const TSTypeAnnotation& node) {
  const TSType& type = node.typeAnnotation;
  bool postfix;
  std::string_view op;
  Span span;
  if (type.tag == TSTypeTag::TSJSDocNullableType) {
    const TSJSDocNullableType& t = *type.as_ts_jsdoc_nullable_type();
    postfix = t.postfix;
    span = t.span;
    op = "?";
  } else if (type.tag == TSTypeTag::TSJSDocNonNullableType) {
    const TSJSDocNonNullableType& t = *type.as_ts_jsdoc_non_nullable_type();
    postfix = t.postfix;
    span = t.span;
    op = "!";
  } else {
    return;
  }
  if (span.size() == 0) return;
  const std::string_view inner = postfix ? b.source_text.substr(span.start, span.size() - 1)
                                         : b.source_text.substr(span.start + 1, span.size() - 1);
  std::string suggestion(inner);
  if (op == "?") suggestion += " | null | undefined";
  b.push_error(semantic::jsdoc_type_modifier(op, postfix ? "end" : "start", suggestion, span));
}

void check_type_parameter_modifiers(SemanticBuilder& b, const TSTypeParameter& node) {
  if (!node.in_ && !node.out_) return;
  const NodeId list = b.nodes.parent(b.current_node);
  switch (b.nodes.parent_kind(list)) {
    case NodeKind::Class:
    case NodeKind::TSTypeAliasDeclaration:
    case NodeKind::TSInterfaceDeclaration:
      return;
    default:
      // One fault, reported once: `in out T` names the first modifier.
      b.push_error(semantic::modifier_only_on_type_parameter(node.in_ ? "in" : "out", node.span));
  }
}

void check_import_equals(SemanticBuilder& b, const TSImportEqualsDeclaration& node) {
  if (node.importKind == ImportOrExportKind::Type &&
      !node.moduleReference.is_ts_external_module_reference()) {
    b.push_error(semantic::type_only_import_alias(node.span));
  }
}

namespace {

// Whether the current statement stands directly in the body of a namespace
// (`namespace N {}`, `module N {}`), where a body of `declare module "m" {}`
// or `declare global {}` is a module's.
bool directly_in_namespace(const SemanticBuilder& b) {
  const NodeId block = b.nodes.parent(b.current_node);
  if (b.nodes.records[block].kind != NodeKind::TSModuleBlock) return false;
  const NodeRecord& owner = b.nodes.records[b.nodes.parent(block)];
  return owner.kind == NodeKind::TSModuleDeclaration &&
         static_cast<const TSModuleDeclaration*>(owner.node)->id.is_identifier();
}

// Whether the current node is ambient: in a declaration file, or inside a
// `declare` namespace or module or a global augmentation.
bool in_ambient_context(const SemanticBuilder& b) {
  if (b.source_type.is_typescript_definition()) return true;
  bool ambient = false;
  climb_ancestors(b, [&](const Ancestor& a) {
    if (a.kind == NodeKind::TSGlobalDeclaration ||
        (a.kind == NodeKind::TSModuleDeclaration &&
         static_cast<const TSModuleDeclaration*>(a.node)->declare)) {
      ambient = true;
      return false;
    }
    return true;
  });
  return ambient;
}

// Past the blanks and comments from `at`.
std::uint32_t skip_trivia(std::string_view text, std::uint32_t at) {
  while (at < text.size()) {
    if (is_blank(text[at])) {
      ++at;
    } else if (text.substr(at, 2) == "//") {
      const std::size_t end = text.find('\n', at);
      at = end == std::string_view::npos ? static_cast<std::uint32_t>(text.size())
                                         : static_cast<std::uint32_t>(end);
    } else if (text.substr(at, 2) == "/*") {
      const std::size_t end = text.find("*/", at + 2);
      at = end == std::string_view::npos ? static_cast<std::uint32_t>(text.size())
                                         : static_cast<std::uint32_t>(end + 2);
    } else {
      break;
    }
  }
  return at;
}

// Where the compiler reports a default export in a namespace: the `default`
// keyword of a declaration, the whole statement of an expression.
Span default_export_span(const SemanticBuilder& b, const ExportDefaultDeclaration& node) {
  switch (node.declaration.tag) {
    case ExportDefaultValueTag::FunctionDeclaration:
    case ExportDefaultValueTag::ClassDeclaration:
    case ExportDefaultValueTag::TSInterfaceDeclaration: {
      const std::uint32_t start = skip_trivia(b.source_text, node.span.start + 6);
      return Span{start, start + 7};
    }
    default:
      return node.span;
  }
}

}  // namespace

// A namespace body is no module: it imports no module and exports only its
// own declarations. `export as namespace` stands only at the top level.
void check_namespace_module_item(SemanticBuilder& b, NodeKind kind, const void* node) {
  if (kind == NodeKind::TSNamespaceExportDeclaration) {
    if (parent_of_current(b).kind != NodeKind::Program) {
      b.push_error(semantic::global_module_export_not_top_level(
          static_cast<const TSNamespaceExportDeclaration*>(node)->span));
    }
    return;
  }
  if (!directly_in_namespace(b)) return;
  switch (kind) {
    case NodeKind::ImportDeclaration:
      b.push_error(semantic::module_import_in_namespace(
          static_cast<const ImportDeclaration*>(node)->source.span));
      return;
    case NodeKind::TSImportEqualsDeclaration: {
      const TSModuleReference& reference =
          static_cast<const TSImportEqualsDeclaration*>(node)->moduleReference;
      if (reference.is_ts_external_module_reference()) {
        b.push_error(semantic::module_import_in_namespace(
            reference.as_ts_external_module_reference()->expression.span));
      }
      return;
    }
    case NodeKind::ExportNamedDeclaration: {
      const auto& e = *static_cast<const ExportNamedDeclaration*>(node);
      if (!e.declaration.is_absent()) return;
      if (!e.source.is_absent()) {
        b.push_error(semantic::export_declaration_in_namespace(e.source.span));
      } else if (!in_ambient_context(b)) {
        // An ambient namespace may list what it exports.
        b.push_error(semantic::export_declaration_in_namespace(e.span));
      }
      return;
    }
    case NodeKind::ExportAllDeclaration:
      b.push_error(semantic::export_declaration_in_namespace(
          static_cast<const ExportAllDeclaration*>(node)->source.span));
      return;
    case NodeKind::ExportDefaultDeclaration:
      b.push_error(semantic::default_export_in_namespace(
          default_export_span(b, *static_cast<const ExportDefaultDeclaration*>(node))));
      return;
    case NodeKind::TSExportAssignment:
      b.push_error(semantic::export_assignment_in_namespace(
          static_cast<const TSExportAssignment*>(node)->span));
      return;
    default:
      return;
  }
}

}  // namespace zyf::checks
