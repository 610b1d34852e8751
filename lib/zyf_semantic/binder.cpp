// Declaring symbols: the conflict test that reports redeclarations, the
// includes and excludes of every declaration form, binding patterns, the
// hoisting of `var` out of blocks, and function names.
#include <vector>

#include "zyf_data_structures/abort.h"
#include "zyf_semantic/bound_names.h"
#include "zyf_semantic/builder.h"
#include "zyf_semantic/messages.h"

namespace zyf {

namespace {

// Enters declared names into scopes and writes the resulting symbol ids back into the syntax tree.
// A declaration form picks the flags its symbol gets and the flags it conflicts with, then usually
// goes through declare_symbol, which either merges into a symbol already there or creates one. A
// conflict is reported but does not stop the binding. A `var` inside blocks is bound in an outer
// scope and also noted in var_hoisting for each block it crosses, where later checks find it.
// current_scope, current_node and the parent record must already describe the declaration being
// bound.
constexpr SymbolFlags flags(std::uint32_t bits) { return static_cast<SymbolFlags>(bits); }

// Sharing a single bit with an existing symbol's flags is enough for a conflict. Compared with
// this mask, PARAMETER_EXCLUDES adds 0x1 and LEXICAL_EXCLUDES adds 0x21.
constexpr SymbolFlags VAR_EXCLUDES = flags(0x9C0A);
constexpr SymbolFlags LEXICAL_EXCLUDES = flags(0x9C2B);
constexpr SymbolFlags PARAMETER_EXCLUDES = flags(0x9C0B);
constexpr SymbolFlags FUNCTION_EXCLUDES_TS = flags(0x1C03);
constexpr SymbolFlags FUNCTION_EXCLUDES_JS = flags(0x1C02);
constexpr SymbolFlags TYPE_PARAMETER_EXCLUDES = flags(0x1F08);

[[noreturn]] void unreachable() { zyf_abort("internal error: entered unreachable code"); }

bool is_function_expression(const Function& function) {
  return function.type == FunctionType::FunctionExpression ||
         function.type == FunctionType::TSEmptyBodyFunctionExpression;
}

}  // namespace

// Hashes the name and forwards. Code that needs the name for several look-ups, like
// hoist_var_binding, hashes it once and calls the other overload.
SymbolId SemanticBuilder::declare_symbol(Span span, std::string_view name, ScopeId scope,
                                         SymbolFlags includes, SymbolFlags excludes) {
  return declare_symbol(span, HashedName::of(name), scope, includes, excludes);
}

SymbolId SemanticBuilder::declare_symbol(Span span, HashedName name, ScopeId scope,
                                         SymbolFlags includes, SymbolFlags excludes) {
  // One look-up: the slot found is the one rebound, and a name not found
  // is added without a second search.
  SmallNameMap<SymbolId>& bindings = scoping.scope_bindings[scope];
  // `slot` points into this scope's map, so nothing between here and the write through it may
  // change that map.
  SymbolId* slot = bindings.find(name);
  const SymbolId existing = check_redeclaration_of(slot == nullptr ? SymbolId::none() : *slot,
                                                   scope, span, name, excludes);
  nodes.keep(current_node);
  // Also taken after a reported conflict: both declarations then share one symbol, which gathers
  // the flags of each. The symbol may come from var_hoisting, in which case this scope gets no
  // binding of its own.
  if (existing.is_some()) {
    scoping.add_redeclaration(existing, includes, current_node, span);
    scoping.sym_flags[existing] |= includes;
    return existing;
  }
  const SymbolId symbol = scoping.create_symbol(span, name.text, includes, scope, current_node);
  // A slot can exist here although no symbol was accepted, as when the name belongs to a function
  // expression. The binding is then pointed at the new symbol, while the old symbol stays in the
  // table.
  if (slot != nullptr) {
    *slot = symbol;
  } else {
    bindings.insert_new(name, symbol);
  }
  return symbol;
}

// Only tests and reports; the caller must record the redeclaration or create a symbol. A result of
// none means that nothing was found to merge with.
SymbolId SemanticBuilder::check_redeclaration(ScopeId scope, Span span, HashedName name,
                                              SymbolFlags excludes) {
  return check_redeclaration_of(scoping.find_binding(scope, name), scope, span, name, excludes);
}

SymbolId SemanticBuilder::check_redeclaration_of(SymbolId bound, ScopeId scope, Span span,
                                                 HashedName name, SymbolFlags excludes) {
  SymbolId symbol = bound;
  if (symbol.is_none()) {
    // Asked only when the scope itself does not bind the name. In `{ var a; let a; }` the `var` is
    // bound outside the block, so the `let` finds its symbol through the block's entry here.
    if (!var_hoisting.empty()) {
      auto it = var_hoisting.find(scope);
      if (it != var_hoisting.end()) {
        if (const SymbolId* hoisted = it->second.find(name)) symbol = *hoisted;
      }
    }
  }
  if (symbol.is_none()) return symbol;
  const SymbolFlags existing = scoping.sym_flags[symbol];
  // The name of a function expression never conflicts: the new declaration
  // gets a symbol of its own that replaces the binding.
  if (has(existing, SymbolFlags::Function)) {
    // The Function flag is also set for function declarations, so the declaring node has to be
    // looked up to tell the two apart.
    const NodeRecord& declared = nodes.records[scoping.sym_node[symbol]];
    if (declared.kind == NodeKind::Function &&
        is_function_expression(*static_cast<const Function*>(declared.node))) {
      return SymbolId::none();
    }
  }
  // The symbol is returned with or without an error, so callers merge in both cases.
  if (has(existing, excludes)) {
    push_error(semantic::redeclaration(name.text, scoping.sym_span[symbol], span));
  }
  return symbol;
}

// In JavaScript an import conflicts with every value declaration of the
// module, in both orders (the module's lexically declared names include the
// imported ones).
static SymbolFlags import_conflicts(SourceType type) {
  return type.is_javascript() ? SymbolFlags::Import : SymbolFlags::None;
}

void SemanticBuilder::bind_binding_pattern(BindingPattern& pattern, SymbolFlags includes,
                                           SymbolFlags excludes) {
  for_each_binding(pattern, [&](BindingIdentifier& id) {
    // A pattern like `[a, b]` makes a separate symbol for each identifier, all with the same
    // flags.
    id.symbol_id = declare_symbol(id.span, id.name.view(), current_scope, includes, excludes).raw();
  });
}

SymbolFlags SemanticBuilder::formal_parameter_excludes() const {
  const NodeRecord& parent = parent_record();
  // Both kinds of parameter call this while they are the current node, so the parent must be the
  // parameter list; anything else aborts.
  if (parent.kind != NodeKind::FormalParameters) unreachable();
  const auto& params = *static_cast<const FormalParameters*>(parent.node);
  // Duplicates are allowed in the simple list of a plain function or a
  // signature in sloppy code.
  const bool plain = params.kind == FormalParameterKind::FormalParameter ||
                     params.kind == FormalParameterKind::Signature;
  // Parameters are declared with the Var flag, so removing it from the mask lets the second `a` of
  // a sloppy `function f(a, a) {}` join the first without an error.
  if (plain && !is_strict(current_scope) && is_simple_parameter_list(params)) {
    return PARAMETER_EXCLUDES & ~SymbolFlags::Var;
  }
  return PARAMETER_EXCLUDES;
}

void SemanticBuilder::bind_formal_parameter(FormalParameter& param) {
  bind_binding_pattern(param.pattern, SymbolFlags::Var, formal_parameter_excludes());
}

void SemanticBuilder::bind_formal_parameter_rest(FormalParameterRest& rest) {
  bind_binding_pattern(rest.rest.argument, SymbolFlags::Var, formal_parameter_excludes());
}

void SemanticBuilder::bind_catch_parameter(CatchParameter& param) {
  if (param.pattern.is_binding_identifier()) {
    // Created directly: a plain catch parameter is never tested for
    // conflicts.
    BindingIdentifier& id = *param.pattern.as_binding_identifier();
    nodes.keep(current_node);
    // `catch (e)` gets Var here, while a destructured `catch ({ e })` gets Lexical below and is
    // tested for conflicts.
    const SymbolId symbol =
        scoping.create_symbol(id.span, id.name.view(), SymbolFlags::Var | SymbolFlags::Catch,
                              current_scope, current_node);
    scoping.bind(current_scope, HashedName::of(id.name.view()), symbol);
    id.symbol_id = symbol.raw();
    return;
  }
  bind_binding_pattern(param.pattern, SymbolFlags::Lexical | SymbolFlags::Catch, LEXICAL_EXCLUDES);
}

void SemanticBuilder::bind_type_parameter(TSTypeParameter& param) {
  // Remains the target when the parent is not an `infer` type, or when the walk outwards meets no
  // conditional type's scope.
  ScopeId scope = current_scope;
  if (parent_record().kind == NodeKind::TSInferType) {
    // `infer` declares in the nearest conditional type's scope.
    for (ScopeId s = current_scope; s.is_some(); s = scoping.scope_parent[s]) {
      if (has(scoping.scope_flags[s], ScopeFlags::ConditionalType)) {
        scope = s;
        break;
      }
    }
  }
  param.name.symbol_id = declare_symbol(param.name.span, param.name.name.view(), scope,
                                        SymbolFlags::TypeParameter, TYPE_PARAMETER_EXCLUDES)
                             .raw();
}

void SemanticBuilder::bind_variable_declarator(VariableDeclarator& declarator) {
  SymbolFlags includes;
  switch (declarator.kind) {
    case VariableDeclarationKind::Var:
      includes = SymbolFlags::Var;
      break;
    case VariableDeclarationKind::Let:
      includes = SymbolFlags::Lexical;
      break;
    // Any kind other than Var and Let is treated as constant.
    default:
      includes = SymbolFlags::Lexical | SymbolFlags::Const;
      break;
  }
  const NodeRecord& parent = parent_record();
  // `declare` is stored on the whole declaration, not on its declarators, so it is read from the
  // parent.
  if (parent.kind == NodeKind::VariableDeclaration &&
      static_cast<const VariableDeclaration*>(parent.node)->declare) {
    includes |= SymbolFlags::Declared;
  }
  const SymbolFlags conflicts = import_conflicts(source_type);
  if (declarator.kind != VariableDeclarationKind::Var) {
    bind_binding_pattern(declarator.id, includes, LEXICAL_EXCLUDES | conflicts);
  } else {
    // The block scopes between the declaration and its target, innermost
    // first.
    std::vector<ScopeId> blocks;
    ScopeId target = current_scope;
    // The mask is the loop's only stop, so some enclosing scope must carry one of its bits. If the
    // current scope does, `blocks` stays empty and the name is simply declared there.
    while (!has(scoping.scope_flags[target], VAR_TARGET_MASK)) {
      blocks.push_back(target);
      target = scoping.scope_parent[target];
    }
    hoist_var_binding(declarator.id, blocks, target, includes, VAR_EXCLUDES | conflicts);
  }
  // A function marked as free of side effects, given directly as the value.
  if (declarator.id.is_binding_identifier() && !declarator.init.is_absent()) {
    const Expression& init = declarator.init;
    const bool pure =
        (init.is_arrow_function_expression() && init.as_arrow_function_expression()->pure) ||
        (init.is_function() && init.as_function()->pure);
    // Reads back the id that the binding step above stored in the identifier, so this must run
    // after it.
    const SymbolId symbol = SymbolId::from_raw(declarator.id.as_binding_identifier()->symbol_id);
    if (pure && symbol.is_some()) scoping.pure_functions.insert(symbol);
  }
}

// Looks for the name in the crossed blocks, innermost first, and declares it in the target only if
// none of them has it. For `{ { var a; } }` both blocks are searched, `a` is declared in the
// target, and both blocks then get a var_hoisting entry. A second `var a` in the inner block finds
// that entry and is recorded as a redeclaration.
void SemanticBuilder::hoist_var_binding(BindingPattern& pattern, const std::vector<ScopeId>& blocks,
                                        ScopeId target, SymbolFlags includes,
                                        SymbolFlags excludes) {
  for_each_binding(pattern, [&](BindingIdentifier& id) {
    const HashedName name = HashedName::of(id.name.view());
    SymbolId symbol;
    for (ScopeId block : blocks) {
      symbol = check_redeclaration(block, id.span, name, excludes);
      if (symbol.is_none()) continue;
      nodes.keep(current_node);
      scoping.add_redeclaration(symbol, includes, current_node, id.span);
      // A symbol found in a block moves out to the target if the name is still free there. The
      // binding and sym_scope must change together; if the target already has the name, the block
      // keeps its binding.
      if (scoping.find_binding(target, name).is_none()) {
        scoping.unbind(block, name);
        scoping.bind(target, name, symbol);
        scoping.sym_scope[symbol] = target;
      }
      break;
    }
    if (symbol.is_none()) symbol = declare_symbol(id.span, name, target, includes, excludes);
    id.symbol_id = symbol.raw();
    // Covers blocks outside the one that matched as well. It also keeps the name findable in a
    // block whose binding was just moved away.
    for (ScopeId block : blocks) var_hoisting[block][name] = symbol;
  });
}

// The name goes into current_scope as it stands, so the caller decides whether that is the
// enclosing scope or the function's own.
void SemanticBuilder::bind_function_name(Function& function) {
  if (!function.id.is_absent()) {
    SymbolFlags includes = SymbolFlags::Function;
    if (function.declare) includes |= SymbolFlags::Declared;
    SymbolFlags excludes;
    if (source_type.is_typescript()) {
      excludes = FUNCTION_EXCLUDES_TS;
    } else {
      excludes = FUNCTION_EXCLUDES_JS | import_conflicts(source_type);
      // A sloppy function declared as the body of an `if` joins any symbol.
      const NodeRecord& parent = parent_record();
      if (parent.kind == NodeKind::IfStatement && !is_strict(current_scope)) {
        const auto& statement = *static_cast<const IfStatement*>(parent.node);
        // The parent's kind is not enough, because a function expression used as the condition has
        // the same parent. Comparing addresses confirms that this function is one of the branches.
        if (ast_enum_node_address(statement.consequent) == &function ||
            (!statement.alternate.is_absent() &&
             ast_enum_node_address(statement.alternate) == &function)) {
          excludes = SymbolFlags::None;
        }
      }
    }
    const SymbolId symbol = declare_symbol(function.id.span, function.id.name.view(), current_scope,
                                           includes, excludes);
    function.id.symbol_id = symbol.raw();
    // Covers functions with a name of their own; one assigned directly to a variable is recorded
    // under the variable in bind_variable_declarator.
    if (function.pure) scoping.pure_functions.insert(symbol);
  }
  // Object-literal accessors mark the scope they are bound in (for a
  // function expression, its own).
  const NodeRecord& parent = parent_record();
  if (parent.kind == NodeKind::ObjectProperty) {
    const auto& property = *static_cast<const ObjectProperty*>(parent.node);
    // A function inside a computed key, as in `{ get [function () {}]() {} }`, also has the
    // property as its parent but is not the accessor.
    if (ast_enum_node_address(property.key) != &function) {
      if (property.kind == PropertyKind::Get)
        scoping.scope_flags[current_scope] |= ScopeFlags::Getter;
      if (property.kind == PropertyKind::Set)
        scoping.scope_flags[current_scope] |= ScopeFlags::Setter;
    }
  }
}

}  // namespace zyf
