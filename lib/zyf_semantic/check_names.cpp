// The checks of names: identifiers that are reserved words, `eval` and
// `arguments` written or bound in strict code, `arguments` in class
// initialisers, `let` as a lexical name, duplicate `__proto__`, duplicate
// class members and parameters, the redeclarations the binder lets through,
// duplicate `default` clauses and labels, private names, undefined exports,
// and import and export statements out of place.
#include <vector>

#include "zyf_semantic/bound_names.h"
#include "zyf_semantic/checks.h"

namespace zyf::checks {

namespace {

// The words reserved in strict code only (the others are keywords the
// parser never takes as names).
bool is_strict_reserved_word(std::string_view name) {
  switch (name.size()) {
    case 3:
      return name == "let";
    case 5:
      return name == "yield";
    case 6:
      return name == "public" || name == "static";
    case 7:
      return name == "package" || name == "private";
    case 9:
      return name == "interface" || name == "protected";
    case 10:
      return name == "implements";
    default:
      return false;
  }
}

bool is_eval_or_arguments(std::string_view name) { return name == "eval" || name == "arguments"; }

SymbolId symbol_of(const BindingIdentifier& id) { return SymbolId::from_raw(id.symbol_id); }

// The declaration before the last one of a symbol declared more than once.
const Redeclaration* previous_declaration(const SemanticBuilder& b, SymbolId symbol) {
  if (symbol.is_none()) return nullptr;
  const auto* list = b.scoping.redeclarations(symbol);
  if (list == nullptr || list->size() < 2) return nullptr;
  return &(*list)[list->size() - 2];
}

// Whether a declaration was made directly in a scope that receives `var`
// declarations the way a function's top level does: a function, a class
// static block, or the root of a script. Functions declared there are
// var-scoped; elsewhere (blocks, and a module's root) they are lexical.
bool is_var_scoped_function_position(const SemanticBuilder& b, ScopeId scope) {
  const ScopeFlags flags = b.scoping.scope_flags[scope];
  if (has(flags, ScopeFlags::Function | ScopeFlags::StaticBlock)) return true;
  return has(flags, ScopeFlags::Root) && b.source_type.is_script();
}

std::string_view declaration_kind_text(VariableDeclarationKind kind) { return as_str(kind); }

}  // namespace

// ---------------------------------------------------------------- identifiers

void check_identifier(SemanticBuilder& b, std::string_view name, Span span, SymbolId symbol) {
  if (b.source_type.is_typescript_definition()) return;
  if (current_scope_has(b, ScopeFlags::NamespaceBlock)) return;
  if (symbol.is_some() && has(b.scoping.sym_flags[symbol], SymbolFlags::Declared)) return;
  // In a class static block the parser reports `await` as a name itself.
  if (name == "await" && b.source_type.is_module()) {
    b.push_error(semantic::reserved_keyword(name, span));
    return;
  }
  if (!is_strict(b)) return;
  if (is_strict_reserved_word(name)) b.push_error(semantic::reserved_keyword(name, span));
}

void check_identifier_reference(SemanticBuilder& b, const IdentifierReference& node) {
  const std::string_view name = node.name.view();
  check_identifier(b, name, node.span, SymbolId::none());
  if (name.size() != 4 && name.size() != 9) return;
  if (is_strict(b) && is_eval_or_arguments(name)) {
    // Written, not merely read: `eval = 1`, `eval++`, `[eval] = a` and
    // `for (eval of a)`, but not a default value inside a pattern.
    const ReferenceId ref = ReferenceId::from_raw(node.reference_id);
    if (ref.is_some() && has(b.scoping.ref_flags[ref], ReferenceFlags::Write)) {
      b.push_error(semantic::assign_in_strict_mode(name, node.span));
      return;
    }
  }
  if (name != "arguments") return;
  climb_ancestors(b, [&](const Ancestor& a) {
    switch (a.kind) {
      case NodeKind::PropertyDefinition:
        if (holds(static_cast<const PropertyDefinition*>(a.node)->value, a.child)) {
          b.push_error(
              semantic::arguments_in_class_initializer("class field initializer", node.span));
          return false;
        }
        return true;
      case NodeKind::AccessorProperty:
        if (holds(static_cast<const AccessorProperty*>(a.node)->value, a.child)) {
          b.push_error(
              semantic::arguments_in_class_initializer("class field initializer", node.span));
          return false;
        }
        return true;
      case NodeKind::StaticBlock:
        b.push_error(
            semantic::arguments_in_class_initializer("static initialization block", node.span));
        return false;
      case NodeKind::Function:
        return false;
      default:
        return true;
    }
  });
}

namespace {

// Whether a parameter list belongs to something that only describes a
// function: a signature or a function type, or an ambient declaration.
bool is_descriptive_owner(const SemanticBuilder& b, NodeId list) {
  const NodeRecord& owner = b.nodes.records[b.nodes.parent(list)];
  switch (owner.kind) {
    case NodeKind::TSMethodSignature:
    case NodeKind::TSFunctionType:
      return true;
    case NodeKind::Function: {
      const FunctionType type = static_cast<const Function*>(owner.node)->type;
      return type == FunctionType::TSDeclareFunction;
    }
    default:
      return false;
  }
}

// A strict binding named `eval` or `arguments`, unless it only describes.
void check_eval_or_arguments_binding(SemanticBuilder& b, const BindingIdentifier& node) {
  const NodeId parent = b.nodes.parent(b.current_node);
  const NodeRecord& p = b.nodes.records[parent];
  switch (p.kind) {
    case NodeKind::Function:
      if (static_cast<const Function*>(p.node)->type == FunctionType::TSDeclareFunction) return;
      break;
    case NodeKind::FormalParameter:
    case NodeKind::FormalParameterRest:
      if (is_descriptive_owner(b, b.nodes.parent(parent))) return;
      break;
    case NodeKind::BindingRestElement: {
      const NodeId rest = b.nodes.parent(parent);
      if (b.nodes.kind(rest) == NodeKind::FormalParameterRest &&
          is_descriptive_owner(b, b.nodes.parent(rest))) {
        return;
      }
      break;
    }
    case NodeKind::TSTypeAliasDeclaration:
    case NodeKind::TSInterfaceDeclaration:
      return;
    default:
      break;
  }
  b.push_error(semantic::assign_in_strict_mode(node.name.view(), node.span));
}

}  // namespace

void check_binding_identifier(SemanticBuilder& b, const BindingIdentifier& node) {
  const std::string_view name = node.name.view();
  check_identifier(b, name, node.span, symbol_of(node));
  if (is_strict(b)) {
    if (is_eval_or_arguments(name)) check_eval_or_arguments_binding(b, node);
    return;
  }
  if (name != "let") return;
  climb_ancestors(b, [&](const Ancestor& a) {
    if (a.kind == NodeKind::Function) return false;
    if (a.kind != NodeKind::VariableDeclarator) return true;
    const VariableDeclarationKind kind = static_cast<const VariableDeclarator*>(a.node)->kind;
    if (kind != VariableDeclarationKind::Var) {
      b.push_error(semantic::let_in_lexical_declaration(declaration_kind_text(kind), node.span));
    }
    return false;
  });
}

void check_label_identifier(SemanticBuilder& b, const LabelIdentifier& node) {
  check_identifier(b, node.name.view(), node.span, SymbolId::none());
}

// ------------------------------------------------------- duplicate names

void check_duplicate_proto(SemanticBuilder& b, const ObjectExpression& node) {
  std::optional<Span> previous;
  for (const ObjectLiteralEntry& entry : node.properties) {
    if (!entry.is_object_property()) continue;
    const ObjectProperty& property = *entry.as_object_property();
    if (property.kind != PropertyKind::Init || property.method) continue;
    const std::optional<StaticKeyName> key = static_key_name(entry);
    if (!key || key->name != "__proto__") continue;
    if (previous) b.push_error(semantic::redeclaration("__proto__", *previous, key->span));
    previous = key->span;
  }
}

void check_duplicate_class_members(SemanticBuilder& b) {
  const bool typescript = b.source_type.is_typescript();
  // Per name, the members met so far; each member is compared with every
  // earlier one, so that a getter, a setter and a second getter conflict.
  HeapMap<std::string_view, std::vector<std::uint32_t>> table;
  for (std::uint32_t c = 0; c < b.classes.size(); ++c) {
    const ClassTable::Elements& elements = b.classes.class_elements[ClassId::from_index(c)];
    if (elements.size() < 2) continue;
    table.clear();
    for (std::uint32_t i = 0; i < elements.size(); ++i) {
      const ClassTable::ClassElement& e = elements[i];
      // JavaScript reports only private names twice declared.
      if (!typescript && !e.is_private) continue;
      std::vector<std::uint32_t>& earlier = table[e.name.view()];
      // The latest earlier member this one conflicts with.
      for (auto it = earlier.rbegin(); it != earlier.rend(); ++it) {
        const ClassTable::ClassElement& p = elements[*it];
        if (e.is_private != p.is_private) continue;
        const ClassElementKind accessors = ClassElementKind::Getter | ClassElementKind::Setter;
        const bool pair = has(e.kind, accessors) && has(p.kind, accessors) && e.kind != p.kind &&
                          e.is_static == p.is_static;
        if (pair) continue;
        const bool report = typescript ? e.is_static == p.is_static : e.is_private;
        if (report) {
          b.push_error(semantic::redeclaration(e.name.view(), p.span, e.span));
          break;
        }
      }
      earlier.push_back(i);
    }
  }
}

void check_undefined_exports(SemanticBuilder& b, const Program& program) {
  // An exported local name resolves exactly when the root scope binds it
  // once the program is walked: exports stand at the root, bindings only
  // ever move into it (hoisted vars), and every JavaScript symbol there has
  // a value. So no reference resolution is needed.
  const ScopeId root = ScopeId::from_index(0);
  for (const Statement& statement : program.body) {
    if (!statement.is_export_named_declaration()) continue;
    const ExportNamedDeclaration& declaration = *statement.as_export_named_declaration();
    if (!declaration.source.is_absent()) continue;
    for (const ExportSpecifier& specifier : declaration.specifiers) {
      if (!specifier.local.is_identifier_reference()) continue;
      const IdentifierReference& local = specifier.local.as_identifier_reference();
      if (b.scoping.find_binding(root, local.name.view()).is_some()) continue;
      b.push_error(semantic::undefined_export(local.name.view(), local.span));
    }
  }
}

// ---------------------------------------------------- redeclarations

namespace {

constexpr SymbolFlags FUNCTION_EXCLUDES_JS = static_cast<SymbolFlags>(0x1C02) | SymbolFlags::Import;

bool is_async_or_generator(const Function& function) {
  return function.async || function.generator;
}

}  // namespace

void check_function_redeclaration(SemanticBuilder& b, const Function& function) {
  if (function.id.is_absent()) return;
  const bool strict = is_strict(b);
  const NodeRecord& parent = parent_of_current(b);
  if (!strict && parent.kind == NodeKind::IfStatement) {
    const auto& statement = *static_cast<const IfStatement*>(parent.node);
    if (holds(statement.consequent, &function) || holds(statement.alternate, &function)) return;
  }
  const Redeclaration* d = previous_declaration(b, symbol_of(function.id));
  if (d == nullptr) return;
  // What the binder already reported (a lexical declaration, an import).
  if (has(d->flags, FUNCTION_EXCLUDES_JS)) return;
  if (has(d->flags, SymbolFlags::Var | SymbolFlags::Function) &&
      is_var_scoped_function_position(b, b.current_scope)) {
    return;
  }
  if (!strict && !is_async_or_generator(function)) {
    const NodeRecord& declared = b.nodes.records[d->node];
    if (declared.kind == NodeKind::Function &&
        !is_async_or_generator(*static_cast<const Function*>(declared.node))) {
      return;
    }
  }
  b.push_error(semantic::redeclaration(function.id.name.view(), d->span, function.id.span));
}

void check_class_redeclaration(SemanticBuilder& b, const Class& klass) {
  if (klass.id.is_absent()) return;
  const Redeclaration* d = previous_declaration(b, symbol_of(klass.id));
  if (d != nullptr && has(d->flags, SymbolFlags::Function)) {
    b.push_error(semantic::redeclaration(klass.id.name.view(), d->span, klass.id.span));
  }
}

namespace {

// A `var` that meets a function declared in a block it is hoisted out of
// (or at a module's top level, where functions are lexical).
void check_bound_names_redeclaration(SemanticBuilder& b, const BindingPattern& pattern,
                                     Span declarator) {
  for_each_binding(pattern, [&](const BindingIdentifier& id) {
    const Redeclaration* d = previous_declaration(b, symbol_of(id));
    if (d == nullptr || !has(d->flags, SymbolFlags::Function)) return;
    if (is_var_scoped_function_position(b, b.nodes.records[d->node].scope)) return;
    b.push_error(semantic::redeclaration(id.name.view(), d->span, declarator));
  });
}

}  // namespace

void check_var_declarator(SemanticBuilder& b, const VariableDeclarator& declarator) {
  if (declarator.kind == VariableDeclarationKind::Using ||
      declarator.kind == VariableDeclarationKind::AwaitUsing) {
    // `for (using x;;)`: only a for-of head may leave the value out.
    if (declarator.init.is_absent()) {
      const NodeId declaration = b.nodes.parent(b.current_node);
      if (b.nodes.parent_kind(declaration) == NodeKind::ForStatement) {
        b.push_error(semantic::missing_using_initializer(declarator.id.span()));
      }
    }
    return;
  }
  if (!b.source_type.is_javascript() || declarator.kind != VariableDeclarationKind::Var) return;
  if (is_var_scoped_function_position(b, b.current_scope)) return;
  check_bound_names_redeclaration(b, declarator.id, declarator.span);
}

void check_duplicate_parameter_names(SemanticBuilder& b, const FormalParameters& params) {
  if (params.kind != FormalParameterKind::Signature) return;
  if (params.items.size() < 2) return;
  // The binder reports duplicates of strict and of non-simple lists; the
  // simple list of a sloppy signature it lets through.
  if (is_strict(b) || !is_simple_parameter_list(params)) return;
  HeapMap<std::string_view, Span> seen;
  const auto visit = [&](const BindingIdentifier& id) {
    auto [it, inserted] = seen.try_emplace(id.name.view(), id.span);
    if (!inserted) {
      b.push_error(semantic::redeclaration(id.name.view(), it->second, id.span));
      it->second = id.span;
    }
  };
  for (const FormalParameter& param : params.items) for_each_binding(param.pattern, visit);
  if (params.rest.get() != nullptr) for_each_binding(params.rest->rest.argument, visit);
}

void check_duplicate_default(SemanticBuilder& b, const SwitchStatement& node) {
  const SwitchCase* first = nullptr;
  for (const SwitchCase& c : node.cases) {
    if (!c.test.is_absent()) continue;
    if (first == nullptr) {
      first = &c;
      continue;
    }
    b.push_error(semantic::redeclaration("default", first->span, c.span));
    return;
  }
}

void check_duplicate_label(SemanticBuilder& b, const LabeledStatement& node) {
  const std::string_view name = node.label.name.view();
  climb_ancestors(b, [&](const Ancestor& a) {
    switch (a.kind) {
      case NodeKind::LabeledStatement: {
        const LabelIdentifier& label = static_cast<const LabeledStatement*>(a.node)->label;
        if (label.name.view() != name) return true;
        b.push_error(semantic::label_redeclaration(name, label.span, node.label.span));
        return false;
      }
      case NodeKind::Function:
      case NodeKind::ArrowFunctionExpression:
      case NodeKind::StaticBlock:
        return false;
      default:
        return true;
    }
  });
}

// ------------------------------------------------------------ private names

void check_private_identifier(SemanticBuilder& b, const PrivateIdentifier& node) {
  if (!b.classes.current_class)
    b.push_error(semantic::private_name_outside_class(node.name.view(), node.span));
}

void check_undeclared_private_names(SemanticBuilder& b) {
  if (!b.classes.current_class) return;
  const ClassId id = *b.classes.current_class;
  for (const PrivateNameReference& ref : b.classes.private_refs[id]) {
    bool found = false;
    for (std::optional<ClassId> c = id; c && !found; c = b.classes.parent_class[*c]) {
      for (const ClassTable::ClassElement& e : b.classes.class_elements[*c]) {
        if (e.is_private && e.name.view() == ref.name) {
          found = true;
          break;
        }
      }
    }
    if (!found) b.push_error(semantic::undeclared_private_name(ref.name, ref.span));
  }
}

// ------------------------------------------------------ module items

void check_module_item(SemanticBuilder& b, NodeKind kind, Span span) {
  if (b.source_type.is_unambiguous()) return;
  const std::string_view what =
      kind == NodeKind::ImportDeclaration ? "import statement" : "export statement";
  const Span keyword = keyword_span(span, 6);
  if (b.source_type.is_module()) {
    if (parent_of_current(b).kind != NodeKind::Program) {
      b.push_error(semantic::module_code_not_top_level(what, keyword));
    }
    return;
  }
  b.push_error(semantic::module_code_in_script(what, keyword));
}

}  // namespace zyf::checks
