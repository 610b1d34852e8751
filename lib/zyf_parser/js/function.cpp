// Every Function node: declarations, expressions, methods, constructors and
// the TypeScript overloads and `declare function` forms share one routine
// for what follows the name.
#include "zyf_parser/js/statement_internal.h"

#include "zyf_parser/diagnostics.h"
#include "zyf_parser/parser.h"

namespace zyf {

namespace {

// The flags a function sets for its inside and puts back after it; the
// others (Return, Decorator, DisallowConditionalTypes, Ambient) keep what
// its parameters and body left.
constexpr ParserContext FUNCTION_FLAGS = ParserContext::In | ParserContext::Yield | ParserContext::Await;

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

}  // namespace

ArenaBox<Function> Parser::parse_function(std::uint32_t start, BindingIdentifier id, bool is_async,
                                          bool generator, FunctionKind kind,
                                          FormalParameterKind parameter_kind,
                                          const Modifiers& modifiers) {
  const ParserContext saved = context;
  set_context(ParserContext::In, true);
  set_context(ParserContext::Yield, generator);
  set_context(ParserContext::Await, is_async);

  ArenaBox<TSTypeParameterDeclaration> type_parameters =
      is_ts && at(Kind::LAngle) ? parse_ts_type_parameters()
                                : ArenaBox<TSTypeParameterDeclaration>::none();
  FormalParametersResult params = parse_formal_parameters(kind, parameter_kind);
  ArenaBox<TSTypeAnnotation> return_type = ArenaBox<TSTypeAnnotation>::none();
  if (is_ts && at(Kind::Colon)) {
    advance(Kind::Colon);
    // Inside a return type a conditional type is a type again.
    const bool disallow = in_context(ParserContext::DisallowConditionalTypes);
    set_context(ParserContext::DisallowConditionalTypes, false);
    return_type = parse_ts_return_type();
    set_context(ParserContext::DisallowConditionalTypes, disallow);
  }
  ArenaBox<FunctionBody> body = ArenaBox<FunctionBody>::none();
  if (kind == FunctionKind::Expression || at(Kind::LCurly)) body = parse_function_body();
  context = (context & ~FUNCTION_FLAGS) | (saved & FUNCTION_FLAGS);

  if (!body) {
    if (!is_ts || kind == FunctionKind::ObjectMethod) {
      return fatal_error<ArenaBox<Function>>(diagnostics::expect_function_body(end_span(start)));
    }
    // A body-less overload or declaration ends like a statement.
    asi();
  }
  if (has(saved, ParserContext::Ambient) && body && modifiers.contains(ModifierKind::Declare)) {
    push_error(diagnostics::implementation_in_ambient(Span::at(body->span.start)));
  }
  const ModifierFlags allowed = ModifierFlags::DECLARE | ModifierFlags::ASYNC;
  if ((modifiers.flags.bits & ~allowed.bits) != 0) verify_modifiers(modifiers, allowed, true);

  return ArenaBox<Function>{alloc(Function{.span = end_span(start),
                                           .id = id,
                                           .typeParameters = type_parameters,
                                           .this_param = params.this_param,
                                           .params = params.params,
                                           .returnType = return_type,
                                           .body = body,
                                           .scope_id = 0,
                                           .type = stored_type(kind, static_cast<bool>(body)),
                                           .generator = generator,
                                           .async = is_async,
                                           .declare = modifiers.contains(ModifierKind::Declare),
                                           .pure = false,
                                           .parenthesized = false})};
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
    if (kind_in(name_kind, Kind::Break, Kind::With) || name_kind == Kind::True ||
        name_kind == Kind::False || name_kind == Kind::Null) {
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
  BindingIdentifier id = parse_function_id(kind, is_async, generator);
  return parse_function(start, id, is_async, generator, kind,
                        FormalParameterKind::FormalParameter, Modifiers::none());
}

Statement Parser::parse_function_declaration_statement(std::uint32_t start, bool is_async,
                                                       StatementContext statement_context) {
  ArenaBox<Function> function = parse_function_declaration(start, is_async, FunctionKind::Declaration);
  if (is_single_statement_context(statement_context)) {
    const Span head{start, function->params->span.end};
    if (is_async) {
      push_error(diagnostics::async_function_declaration(head));
    } else if (function->generator) {
      push_error(diagnostics::generator_function_declaration(head));
    }
  }
  return Statement::from(function.ptr);
}

ArenaBox<FunctionBody> Parser::parse_function_body() {
  const Span open = cur_span();
  // The body is a level of the tree of its own, between the function and
  // its statements. Past the limit the fatal error ends the list at once.
  DepthGuard guard(*this);
  expect(Kind::LCurly);
  const ParserContext saved = context;
  set_context(ParserContext::Return, true);
  DirectivesAndStatements body = parse_directives_and_statements(false);
  context = saved;
  expect_closing_token(*this, Kind::RCurly, open);
  return ArenaBox<FunctionBody>{alloc(FunctionBody{
      .span = end_span(open.start), .directives = body.directives, .statements = body.statements})};
}

}  // namespace zyf
