// The visits of the nodes that open scopes and declare names: functions,
// arrows, classes and their bodies, blocks, namespaces, interfaces, type
// aliases, enums and type parameters. Their step order decides what every
// name resolves to: a declaration binds its name in the enclosing scope
// before its scope opens, an expression in its own scope after.
#include "zyf_semantic/builder.h"

namespace zyf {

namespace {

constexpr SymbolFlags flags(std::uint32_t bits) { return static_cast<SymbolFlags>(bits); }

SymbolFlags declared(bool declare) { return declare ? SymbolFlags::Declared : SymbolFlags::None; }

ScopeFlags strictness(bool use_strict) {
  return use_strict ? ScopeFlags::Strict : ScopeFlags::None;
}

}  // namespace

void SemanticBuilder::visit_function(Function& function, ScopeFlags extra) {
  enter_node(NodeKind::Function, &function);
  const NodeId saved_function = current_function;
  current_function = current_node;
  const bool expression = function.type == FunctionType::FunctionExpression ||
                          function.type == FunctionType::TSEmptyBodyFunctionExpression;
  if (!expression) bind_function_name(function);
  enter_scope(extra | strictness(has_use_strict_directive(function)), &function.scope_id);
  if (expression) bind_function_name(function);
  if (!function.id.is_absent()) visit_binding_identifier(function.id);
  if (function.typeParameters.get() != nullptr)
    visit_ts_type_parameter_declaration(*function.typeParameters);
  if (function.this_param.get() != nullptr) visit_ts_this_parameter(*function.this_param);
  visit_formal_parameters(*function.params);
  if (function.returnType.get() != nullptr) visit_ts_type_annotation(*function.returnType);
  // Parameters, their defaults and annotations see only the function's own
  // scope, never what its body declares.
  if (parameter_count(*function.params) > 0 || function.returnType.get() != nullptr) {
    resolve_references();
  }
  if (function.body.get() != nullptr) visit_function_body(*function.body);
  leave_scope();
  leave_node(NodeKind::Function, &function);
  current_function = saved_function;
}

void SemanticBuilder::visit_arrow_function_expression(ArrowFunctionExpression& arrow) {
  enter_node(NodeKind::ArrowFunctionExpression, &arrow);
  enter_scope(
      ScopeFlags::Function | ScopeFlags::Arrow | strictness(has_use_strict_directive(arrow)),
      &arrow.scope_id);
  if (arrow.typeParameters.get() != nullptr)
    visit_ts_type_parameter_declaration(*arrow.typeParameters);
  visit_formal_parameters(*arrow.params);
  if (arrow.returnType.get() != nullptr) visit_ts_type_annotation(*arrow.returnType);
  if (parameter_count(*arrow.params) > 0 || arrow.returnType.get() != nullptr) resolve_references();
  visit_function_body(*arrow.body);
  leave_scope();
  leave_node(NodeKind::ArrowFunctionExpression, &arrow);
}

void SemanticBuilder::visit_class(Class& klass) {
  enter_node(NodeKind::Class, &klass);
  node_flags |= NodeFlags::InClass;
  const SymbolFlags includes = SymbolFlags::Class | declared(klass.declare);
  constexpr SymbolFlags CLASS_EXCLUDES = flags(0x3D0B);
  const SymbolFlags excludes =
      CLASS_EXCLUDES | (source_type.is_javascript() ? SymbolFlags::Import : SymbolFlags::None);
  const bool named = !klass.id.is_absent();
  if (klass.type == ClassType::ClassDeclaration && named) {
    klass.id.symbol_id =
        declare_symbol(klass.id.span, klass.id.name.view(), current_scope, includes, excludes)
            .raw();
  }
  for (Decorator& decorator : klass.decorators) visit_decorator(decorator);
  enter_scope(ScopeFlags::Strict, &klass.scope_id);
  // The name is declared before its node is visited, so that the name's
  // checks read its symbol from the cell.
  if (klass.type == ClassType::ClassExpression && named) {
    klass.id.symbol_id =
        declare_symbol(klass.id.span, klass.id.name.view(), current_scope, includes, excludes)
            .raw();
  }
  if (named) visit_binding_identifier(klass.id);
  if (klass.typeParameters.get() != nullptr)
    visit_ts_type_parameter_declaration(*klass.typeParameters);
  if (!klass.superClass.is_absent()) visit_expression(klass.superClass);
  if (klass.superTypeArguments.get() != nullptr) {
    visit_ts_type_parameter_instantiation(*klass.superTypeArguments);
  }
  for (TSClassImplements& entry : klass.implements) visit_ts_class_implements(entry);
  visit_class_body(*klass.body);
  leave_scope();
  leave_node(NodeKind::Class, &klass);
  node_flags &= ~NodeFlags::InClass;
  if (classes.current_class) classes.current_class = classes.parent_class[*classes.current_class];
}

void SemanticBuilder::on_enter_class_body(ClassBody& node) {
  const NodeId klass = nodes.parent(current_node);
  nodes.keep(klass);
  classes.declare_class_elements(node, klass);
}

void SemanticBuilder::visit_method_definition(MethodDefinition& method) {
  enter_node(NodeKind::MethodDefinition, &method);
  for (Decorator& decorator : method.decorators) visit_decorator(decorator);
  visit_property_key(method.key);
  ScopeFlags extra = ScopeFlags::Function;
  switch (method.kind) {
    case MethodDefinitionKind::Constructor:
      extra |= ScopeFlags::Constructor;
      break;
    case MethodDefinitionKind::Get:
      extra |= ScopeFlags::Getter;
      break;
    case MethodDefinitionKind::Set:
      extra |= ScopeFlags::Setter;
      break;
    case MethodDefinitionKind::Method:
      break;
  }
  visit_function(*method.value, extra);
  leave_node(NodeKind::MethodDefinition, &method);
}

void SemanticBuilder::on_scope_block_statement(BlockStatement&) {
  // A catch body declares in one map with its parameter, so that
  // `catch (e) { let e; }` conflicts: the parameter's bindings move in. They
  // are the symbols the parameter made that its scope still binds.
  const ScopeId catch_scope = scoping.scope_parent[current_scope];
  if (catch_bindings_.empty() || catch_bindings_.back().scope != catch_scope) return;
  const std::uint32_t first = catch_bindings_.back().first_symbol;
  catch_bindings_.pop_back();
  for (std::uint32_t i = first; i < scoping.symbols_len(); ++i) {
    const SymbolId symbol = SymbolId::from_index(i);
    if (scoping.sym_scope[symbol] != catch_scope) continue;
    const HashedName name = HashedName::of(scoping.sym_name[symbol]);
    if (scoping.find_binding(catch_scope, name) != symbol) continue;
    scoping.unbind(catch_scope, name);
    scoping.bind(current_scope, name, symbol);
    scoping.sym_scope[symbol] = current_scope;
  }
}

void SemanticBuilder::on_enter_ts_module_declaration(TSModuleDeclaration& node) {
  if (!node.id.is_identifier()) return;  // `declare module "m"` declares nothing
  BindingIdentifier& id = node.id.as_identifier();
  const bool value =
      module_instance_state(node, current_node) != ModuleInstanceState::Uninstantiated;
  const SymbolFlags includes =
      (value ? SymbolFlags::ValueNamespace : SymbolFlags::TypeNamespace) | declared(node.declare);
  const SymbolFlags excludes = value ? flags(0x1803) : SymbolFlags::None;
  id.symbol_id = declare_symbol(id.span, id.name.view(), current_scope, includes, excludes).raw();
}

void SemanticBuilder::on_enter_ts_interface_declaration(TSInterfaceDeclaration& node) {
  node.id.symbol_id = declare_symbol(node.id.span, node.id.name.view(), current_scope,
                                     SymbolFlags::Interface | declared(node.declare), flags(0x3D00))
                          .raw();
}

void SemanticBuilder::on_enter_ts_type_alias_declaration(TSTypeAliasDeclaration& node) {
  node.id.symbol_id = declare_symbol(node.id.span, node.id.name.view(), current_scope,
                                     SymbolFlags::TypeAlias | declared(node.declare), flags(0x3F08))
                          .raw();
}

void SemanticBuilder::on_enter_ts_enum_declaration(TSEnumDeclaration& node) {
  const SymbolFlags includes =
      (node.const_ ? SymbolFlags::ConstEnum : SymbolFlags::Enum) | declared(node.declare);
  const SymbolFlags excludes = node.const_ ? flags(0xB72B) : flags(0x3B2B);
  node.id.symbol_id =
      declare_symbol(node.id.span, node.id.name.view(), current_scope, includes, excludes).raw();
}

void SemanticBuilder::on_enter_ts_enum_member(TSEnumMember& node) {
  // A template name whose quasi has no cooked text (a bad escape the parser
  // reported) has no name and declares nothing.
  if (std::optional<std::string_view> name = static_name(node.id)) {
    declare_symbol(node.span, *name, current_scope, SymbolFlags::EnumMember,
                   SymbolFlags::EnumMember);
  }
}

void SemanticBuilder::on_enter_ts_type_parameter(TSTypeParameter& node) {
  bind_type_parameter(node);
}

}  // namespace zyf
