// The instantiation state of a TypeScript namespace: whether its body makes
// values (a ValueNamespace) or only types (a TypeNamespace). A namespace
// whose state depends on itself, directly or through others
// (`namespace A { export { A } }`), is marked in progress before its body is
// looked at; meeting it again counts as Instantiated, which keeps its value
// meaning and ends the search.
#include <vector>

#include "zyf_data_structures/abort.h"
#include "zyf_semantic/builder.h"

namespace zyf {

namespace {

// Finds a namespace's state by mutual recursion: a body is judged by its statements, a statement
// by its kind, and an export list by the statements that declare its names, which can lead back to
// a namespace. All of them share one cache keyed by node address. An entry holds either a finished
// state or this mark, so the mark must differ from every ModuleInstanceState value. The helpers
// before the builder's methods only answer whether a pattern or statement declares a name, and
// which nodes own a statement list.
constexpr std::uint8_t IN_PROGRESS = 0xFF;

using Statements = std::vector<const Statement*>;

bool pattern_binds_name(const BindingPattern& pattern, std::string_view name) {
  switch (pattern.tag) {
    case BindingPatternTag::BindingIdentifier:
      return pattern.as_binding_identifier()->name == name;
    case BindingPatternTag::ObjectPattern: {
      const ObjectPattern& object = *pattern.as_object_pattern();
      for (const BindingProperty& p : object.properties) {
        // The value binds, not the key: `{ a: b }` declares `b` and not `a`.
        if (pattern_binds_name(p.value, name)) return true;
      }
      return object.rest.get() != nullptr && pattern_binds_name(object.rest->argument, name);
    }
    case BindingPatternTag::ArrayPattern: {
      const ArrayPattern& array = *pattern.as_array_pattern();
      for (const BindingPattern& e : array.elements) {
        // A hole, as in `[, x]`, is an absent element and binds nothing.
        if (!e.is_absent() && pattern_binds_name(e, name)) return true;
      }
      return array.rest.get() != nullptr && pattern_binds_name(array.rest->argument, name);
    }
    case BindingPatternTag::AssignmentPattern:
      // In `x = 1` only the left side binds; the default value is not searched.
      return pattern_binds_name(pattern.as_assignment_pattern()->left, name);
    default:
      return false;
  }
}

// Absence is tested first because a declaration can be anonymous, as in `export default function
// () {}`.
bool named(const BindingIdentifier& id, std::string_view name) {
  return !id.is_absent() && id.name == name;
}

// Whether a declaration declares `name`: a function, class, type alias,
// interface, enum, `import x = ...` or namespace of that name, or a variable
// declaration whose patterns bind it.
bool declaration_declares(const Declaration& declaration, std::string_view name) {
  switch (declaration.tag) {
    case DeclarationTag::VariableDeclaration:
      for (const VariableDeclarator& d : declaration.as_variable_declaration()->declarations) {
        if (pattern_binds_name(d.id, name)) return true;
      }
      return false;
    case DeclarationTag::Function:
      return named(declaration.as_function()->id, name);
    case DeclarationTag::Class:
      return named(declaration.as_class()->id, name);
    case DeclarationTag::TSTypeAliasDeclaration:
      return named(declaration.as_ts_type_alias_declaration()->id, name);
    case DeclarationTag::TSInterfaceDeclaration:
      return named(declaration.as_ts_interface_declaration()->id, name);
    case DeclarationTag::TSEnumDeclaration:
      return named(declaration.as_ts_enum_declaration()->id, name);
    case DeclarationTag::TSImportEqualsDeclaration:
      return named(declaration.as_ts_import_equals_declaration()->id, name);
    case DeclarationTag::TSModuleDeclaration: {
      const TSModuleDeclaration& m = *declaration.as_ts_module_declaration();
      // A module named by a string, such as `declare module "m"`, introduces no identifier and so
      // never matches.
      return m.id.is_identifier() && m.id.as_identifier().name == name;
    }
    default:  // `declare global` declares nothing
      return false;
  }
}

bool statement_declares(const Statement& statement, std::string_view name) {
  switch (statement.tag) {
    case StatementTag::VariableDeclaration:
    case StatementTag::Function:
    case StatementTag::Class:
    case StatementTag::TSTypeAliasDeclaration:
    case StatementTag::TSInterfaceDeclaration:
    case StatementTag::TSEnumDeclaration:
    case StatementTag::TSModuleDeclaration:
    case StatementTag::TSImportEqualsDeclaration: {
      // The declaration variants have the same tags and boxes in both sums.
      Declaration d;
      d.tag = static_cast<DeclarationTag>(statement.tag);
      d.payload = statement.payload;
      return declaration_declares(d, name);
    }
    case StatementTag::ExportDefaultDeclaration: {
      const ExportDefaultValue& value = statement.as_export_default_declaration()->declaration;
      if (value.is_function_declaration()) return named(value.as_function_declaration()->id, name);
      if (value.is_class_declaration()) return named(value.as_class_declaration()->id, name);
      if (value.is_ts_interface_declaration())
        return named(value.as_ts_interface_declaration()->id, name);
      // A default-exported expression declares no name.
      return false;
    }
    case StatementTag::ExportNamedDeclaration: {
      const ExportNamedDeclaration& e = *statement.as_export_named_declaration();
      // An export list such as `export { A }` has no declaration and only refers to its names. It
      // therefore never counts as the declaration of `A`, and the search goes on to the real one.
      return !e.declaration.is_absent() && declaration_declares(e.declaration, name);
    }
    default:
      return false;
  }
}

// The kind must be checked before each cast, since the record holds an untyped pointer. Null tells
// the caller to move on to the next ancestor.
const ArenaVec<Statement>* statement_list(const NodeRecord& record) {
  switch (record.kind) {
    case NodeKind::Program:
      return &static_cast<const Program*>(record.node)->body;
    case NodeKind::BlockStatement:
      return &static_cast<const BlockStatement*>(record.node)->body;
    case NodeKind::TSModuleBlock:
      return &static_cast<const TSModuleBlock*>(record.node)->body;
    default:
      return nullptr;
  }
}

}  // namespace

// Entry point for callers outside the recursion: it starts with an empty list of statements seen
// so far.
ModuleInstanceState SemanticBuilder::module_instance_state(const TSModuleDeclaration& declaration,
                                                           NodeId node) {
  Statements list;
  return module_instance_state(declaration, node, list);
}

ModuleInstanceState SemanticBuilder::module_instance_state(const TSModuleDeclaration& declaration,
                                                           NodeId node, Statements& list) {
  // The cache is consulted before the body, since this hit is what stops a cycle.
  if (auto it = namespace_state_cache.find(&declaration); it != namespace_state_cache.end()) {
    return it->second == IN_PROGRESS ? ModuleInstanceState::Instantiated
                                     : static_cast<ModuleInstanceState>(it->second);
  }
  // Returning before the mark is set leaves no in-progress entry behind.
  if (declaration.body.is_absent()) return ModuleInstanceState::Instantiated;
  namespace_state_cache[&declaration] = IN_PROGRESS;
  ModuleInstanceState state = ModuleInstanceState::Uninstantiated;
  if (declaration.body.is_ts_module_declaration()) {
    // The inner declaration of `namespace A.B {}` is the whole body of `A`, so its state becomes
    // the outer one. Its statements go to a list of their own and do not join the caller's.
    Statements inner;
    state = module_instance_state(*declaration.body.as_ts_module_declaration(), node, inner);
  } else {
    const TSModuleBlock& block = *declaration.body.as_ts_module_block();
    // The whole body is listed before any statement is judged, because an export list may come
    // before the declaration it names: `export { x }; const x = 1;`.
    for (const Statement& s : block.body) list.push_back(&s);
    for (const Statement& s : block.body) {
      state = module_instance_state_of_statement(s, node, list);
      if (state != ModuleInstanceState::Uninstantiated) break;
    }
  }
  // Looked up afresh, as the recursion may have added entries since the mark was set. This
  // replaces the mark with the final state.
  namespace_state_cache[&declaration] = static_cast<std::uint8_t>(state);
  return state;
}

ModuleInstanceState SemanticBuilder::module_instance_state_of_statement(const Statement& statement,
                                                                        NodeId node,
                                                                        Statements& list) {
  using State = ModuleInstanceState;
  const void* key = ast_enum_node_address(statement);
  // A nested namespace has its own cache entry and mark, kept by the function it is passed to. It
  // shares the list, so its statements are added to those of the outer body.
  if (statement.tag == StatementTag::TSModuleDeclaration) {
    return module_instance_state(*statement.as_ts_module_declaration(), node, list);
  }
  if (auto it = namespace_state_cache.find(key); it != namespace_state_cache.end()) {
    return it->second == IN_PROGRESS ? State::Instantiated : static_cast<State>(it->second);
  }
  // Anything not singled out below, such as a function, class, variable or expression statement,
  // makes values.
  State state = State::Instantiated;
  switch (statement.tag) {
    // An `import x = ...` that is not exported makes no value by itself; an exported one falls to
    // the default of the export branch.
    case StatementTag::TSTypeAliasDeclaration:
    case StatementTag::TSInterfaceDeclaration:
    case StatementTag::TSImportEqualsDeclaration:
      state = State::Uninstantiated;
      break;
    case StatementTag::TSEnumDeclaration:
      state =
          statement.as_ts_enum_declaration()->const_ ? State::ConstEnumsOnly : State::Instantiated;
      break;
    case StatementTag::ExportDefaultDeclaration:
      state = statement.as_export_default_declaration()->declaration.is_ts_interface_declaration()
                  ? State::Uninstantiated
                  : State::Instantiated;
      break;
    case StatementTag::ExportNamedDeclaration: {
      const ExportNamedDeclaration& e = *statement.as_export_named_declaration();
      if (!e.declaration.is_absent()) {
        switch (e.declaration.tag) {
          case DeclarationTag::TSTypeAliasDeclaration:
          case DeclarationTag::TSInterfaceDeclaration:
            state = State::Uninstantiated;
            break;
          case DeclarationTag::TSModuleDeclaration:
            state = module_instance_state(*e.declaration.as_ts_module_declaration(), node, list);
            break;
          default:
            state = State::Instantiated;
            break;
        }
      } else if (!e.source.is_absent()) {
        // In `export { x } from "m"` the names belong to another module, so they are not looked up
        // here and count as values.
        state = State::Instantiated;
      } else {
        // Only this branch can come back to the same statement, so only it needs the mark. In
        // `namespace A { export { A } }` the search finds `A` outside its own body, its entry is
        // in progress, and Instantiated is returned. That state is then cached for the list and
        // for `A`.
        namespace_state_cache[key] = IN_PROGRESS;
        state = state_of_export_list(e, node, list);
      }
      break;
    }
    default:
      break;
  }
  namespace_state_cache[key] = static_cast<std::uint8_t>(state);
  return state;
}

// The first specifier that isn't Uninstantiated decides. For `export { T, x }` with an interface
// `T` and a const `x`, `T` is passed over and `x` gives Instantiated. An empty `export {}` is
// Uninstantiated.
ModuleInstanceState SemanticBuilder::state_of_export_list(const ExportNamedDeclaration& declaration,
                                                          NodeId node, const Statements& list) {
  using State = ModuleInstanceState;
  for (const ExportSpecifier& specifier : declaration.specifiers) {
    // A local name that is not an identifier reference can't be resolved, so it is taken as a
    // value.
    if (!specifier.local.is_identifier_reference()) return State::Instantiated;
    const std::string_view name = specifier.local.as_identifier_reference().name.view();
    // The first statement that declares the name: in the namespace bodies
    // seen so far, then in each enclosing statement list, innermost first
    // (the list that held the namespace itself included).
    const Statement* found = nullptr;
    // The node from which the found statement's own names are resolved: the starting node for a
    // match in the list, or the ancestor whose list held it.
    NodeId holder = node;
    const Statements copy = list;
    for (const Statement* s : copy) {
      if (statement_declares(*s, name)) {
        found = s;
        break;
      }
    }
    // Ancestors are tried only when the list had no match. The walk starts at the node itself and
    // ends at the first match or past the root.
    for (NodeId at = node; found == nullptr && at.is_some(); at = nodes.ancestors_next(at)) {
      const ArenaVec<Statement>* statements = statement_list(nodes.records[at]);
      if (statements == nullptr) continue;
      for (const Statement& s : *statements) {
        if (statement_declares(s, name)) {
          found = &s;
          holder = at;
          break;
        }
      }
    }
    // A name declared in none of these lists may still be a value, so the namespace keeps its
    // value meaning.
    if (found == nullptr) return State::Instantiated;
    // The alias is not followed to its target, which may be a value. The test must come before the
    // call below, which would judge the same statement Uninstantiated.
    if (found->tag == StatementTag::TSImportEqualsDeclaration) return State::Instantiated;
    // A new list keeps bodies visited from the found statement out of the caller's list, where
    // they could match later specifiers.
    Statements fresh;
    const State state = module_instance_state_of_statement(*found, holder, fresh);
    if (state != State::Uninstantiated) return state;
  }
  return State::Uninstantiated;
}

}  // namespace zyf
