// Every Function node: declarations, expressions, methods, constructors and
// the TypeScript overloads and `declare function` forms share one routine
// for what follows the name.
#include "zyf_parser/diagnostics.h"
#include "zyf_parser/js/statement_internal.h"
#include "zyf_parser/parser.h"

namespace zyf {

namespace {

// The flags a function sets for its inside and puts back after it; the
// others (Return, Decorator, DisallowConditionalTypes, Ambient) keep what
// its parameters and body left.
constexpr ParserContext FUNCTION_FLAGS =
    ParserContext::In | ParserContext::Yield | ParserContext::Await;

FunctionType stored_type(FunctionKind kind, bool has_body) {
  switch (kind) {
    case FunctionKind::ClassConstructor:
    case FunctionKind::ClassMethod:
      return has_body ? FunctionType::FunctionExpression
                      : FunctionType::TSEmptyBodyFunctionExpression;
    case FunctionKind::ObjectMethod:
    case FunctionKind::Expression:
      return FunctionType::FunctionExpression;
    case FunctionKind::Declaration:
    case FunctionKind::DefaultExport:
      return has_body ? FunctionType::FunctionDeclaration : FunctionType::TSDeclareFunction;
    case FunctionKind::AmbientDeclaration:
      return FunctionType::TSDeclareFunction;
  }
  return FunctionType::FunctionExpression;
}

// What follows a function's parameters and body: the missing-body error,
// the ambient-implementation error and the modifier check. Out of line:
// the function parser recurses through bodies and keeps its frame small.
[[gnu::noinline]] bool finish_function(Parser& p, Function* node, std::uint32_t start,
                                       FunctionKind kind, ParserContext saved,
                                       const Modifiers& modifiers) {
  if (!node->body) {
    if (!p.is_ts || kind == FunctionKind::ObjectMethod) {
      p.set_fatal_error(diagnostics::expect_function_body(p.end_span(start)));
      return false;
    }
    // A body-less overload or declaration ends like a statement.
    p.asi();
  }
  if (has(saved, ParserContext::Ambient) && node->body &&
      modifiers.contains(ModifierKind::Declare)) {
    p.push_error(diagnostics::implementation_in_ambient(Span::at(node->body->span.start)));
  }
  p.verify_modifiers(modifiers, ModifierFlags::DECLARE | ModifierFlags::ASYNC, true);
  return true;
}

// The return type after `:` (parse_ts_return_type allows conditional types
// again inside it).
[[gnu::noinline]] ArenaBox<TSTypeAnnotation> parse_function_return_type(Parser& p) {
  p.advance(Kind::Colon);
  return p.parse_ts_return_type();
}

}  // namespace

ArenaBox<Function> Parser::parse_function(std::uint32_t start, BindingIdentifier id, bool is_async,
                                          bool generator, FunctionKind kind,
                                          FormalParameterKind parameter_kind,
                                          const Modifiers& modifiers) {
  ContextGuard function_flags(*this, FUNCTION_FLAGS);
  set_context(ParserContext::In, true);
  set_context(ParserContext::Yield, generator);
  set_context(ParserContext::Await, is_async);

  Function* node = new_node<Function>(*this);
  node->id = id;
  node->typeParameters = is_ts && at(Kind::LessThan) ? parse_ts_type_parameters()
                                                     : ArenaBox<TSTypeParameterDeclaration>::none();
  const FormalParametersResult params = parse_formal_parameters(kind, parameter_kind);
  node->this_param = params.this_param;
  node->params = params.params;
  node->returnType = is_ts && at(Kind::Colon) ? parse_function_return_type(*this)
                                              : ArenaBox<TSTypeAnnotation>::none();
  node->body = kind == FunctionKind::Expression || at(Kind::LCurly)
                   ? parse_function_body()
                   : ArenaBox<FunctionBody>::none();

  if (!finish_function(*this, node, start, kind, function_flags.saved(), modifiers)) {
    return placeholder<ArenaBox<Function>>();
  }
  node->span = end_span(start);
  node->scope_id = 0;
  node->type = stored_type(kind, static_cast<bool>(node->body));
  node->generator = generator;
  node->async = is_async;
  node->declare = modifiers.contains(ModifierKind::Declare);
  return ArenaBox<Function>{node};
}

BindingIdentifier Parser::parse_function_id(FunctionKind kind, bool is_async, bool generator) {
  const Kind name_kind = cur_kind();
  if (kind_is_identifier_like(name_kind)) {
    // A function expression's name is bound inside it, so its own `async`
    // and `*` decide whether `await` and `yield` may name it.
    ParserContext judged = context;
    if (kind == FunctionKind::Expression) {
      judged = judged & ~(ParserContext::Await | ParserContext::Yield);
      if (is_async) judged = judged | ParserContext::Await;
      if (generator) judged = judged | ParserContext::Yield;
    }
    const Span span = cur_span();
    check_await_yield_identifier(name_kind, judged, span);
    const std::string_view name = current_string_value();
    // A name is an identifier: written with escapes it is no keyword.
    bump_any();
    return BindingIdentifier{.span = span, .name = str(name), .symbol_id = 0};
  }
  if (kind == FunctionKind::Declaration) {
    if (kind_is_reserved_word(name_kind) || name_kind == Kind::True || name_kind == Kind::False ||
        name_kind == Kind::Null) {
      set_expect_error(Kind::Ident);
    } else if (name_kind == Kind::LParen) {
      push_error(diagnostics::expect_function_name(cur_span()));
    }
  }
  return BindingIdentifier::absent();
}

ArenaBox<Function> Parser::parse_function_declaration(std::uint32_t start, bool is_async,
                                                      FunctionKind kind) {
  expect(Kind::Function);
  const bool generator = eat(Kind::Star);
  const BindingIdentifier id = parse_function_id(kind, is_async, generator);
  return parse_function(start, id, is_async, generator, kind, FormalParameterKind::FormalParameter,
                        NO_MODIFIERS);
}

namespace {

[[gnu::noinline]] void check_single_statement_function(Parser& p, const Function& function,
                                                       std::uint32_t start) {
  const Span head{start, function.params->span.end};
  if (function.async) {
    push_span_error(p, diagnostics::async_function_declaration, head);
  } else if (function.generator) {
    push_span_error(p, diagnostics::generator_function_declaration, head);
  }
}

}  // namespace

Statement Parser::parse_function_declaration_statement(std::uint32_t start, bool is_async,
                                                       StatementContext statement_context) {
  Function* function = parse_function_declaration(start, is_async, FunctionKind::Declaration).ptr;
  if (is_single_statement_context(statement_context)) {
    check_single_statement_function(*this, *function, start);
  }
  return Statement::from(function);
}

ArenaBox<FunctionBody> Parser::parse_function_body() {
  const Span open = cur_span();
  // The body is a level of the tree of its own, between the function and
  // its statements. Past the limit the fatal error ends the list at once.
  DepthGuard guard(*this);
  FunctionBody* node = new_node<FunctionBody>(*this);
  expect(Kind::LCurly);
  {
    ContextGuard context_guard(*this);
    set_context(ParserContext::Return, true);
    parse_statement_list_into(*this, false, node->directives, node->statements);
  }
  expect_closing_token(*this, Kind::RCurly, open);
  node->span = end_span(open.start);
  return ArenaBox<FunctionBody>{node};
}

}  // namespace zyf
