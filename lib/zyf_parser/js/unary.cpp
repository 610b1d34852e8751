// Prefix operators (`delete`, `typeof`, `void`, `!`, `-`, `+`, `~`, `await`),
// prefix and postfix `++`/`--`, the `<T>x` type assertion, the `<` that
// begins JSX in expression position, and the `yield` expression.
#include "zyf_parser/js/expression_internal.h"

namespace zyf {

namespace {

// At `<` in a JSX source: an element, a fragment, or an unexpected token.
[[gnu::noinline]] Expression parse_jsx_start(Parser& p) {
  // Taken before `<` is passed: parse_jsx_fragment and parse_jsx_element expect `<` behind them
  // and get its position as an argument, so that their spans include it.
  const std::uint32_t start = p.cur_start();
  p.advance(Kind::LessThan);
  const Kind kind = p.token.kind;
  if (kind == Kind::GreaterThan) return Expression::from(p.parse_jsx_fragment(start, false).ptr);
  // Strings, numbers and private names go on to the element parser as well, so it is
  // parse_jsx_element_name that meets them, not the error below.
  if (kind_is_identifier_name(kind) || kind == Kind::Str || kind_is_number(kind) ||
      kind == Kind::PrivateIdentifier) {
    return Expression::from(p.parse_jsx_element(start, false).ptr);
  }
  return p.unexpected<Expression>();
}

// `<` in a JavaScript source without JSX: if what follows parses as JSX,
// say so; otherwise it is an ordinary unexpected token.
[[gnu::noinline]] Expression reject_jsx(Parser& p) {
  const std::uint32_t start = p.cur_start();
  // The attempt may fail deep inside the supposed element. Rewinding first puts the parser back at
  // `<`, so the error below concerns that token and not the place where the attempt stopped.
  ParserCheckpoint cp = p.checkpoint();
  p.parse_jsx_expression();
  if (p.has_fatal_error()) {
    p.rewind(std::move(cp));
    return p.unexpected<Expression>();
  }
  // Keeping the position reached by the attempt lets the error's span run from `<` to the end of
  // the JSX.
  p.commit(std::move(cp));
  return p.fatal_error<Expression>(diagnostics::unexpected_jsx_expression(p.end_span(start)));
}

// Decides whether `await` outside an async context is the operator: the next token must be on the
// same line and able to follow it. `await x` qualifies, while `await` with `x` on the next line is
// a name.
bool is_await_operand(Parser& p) {
  const Token next = peek_token(p);
  if (next.is_on_new_line || !kind_is_after_await_or_yield(next.kind)) return false;
  // `for (await of x)` in a JavaScript script reads `await` as a name.
  return next.kind != Kind::Of || p.is_ts;
}

}  // namespace

namespace {

// `++`/`--` (the `kind` given) applied to `operand`, which becomes its target.
Expression make_update(Parser& p, std::uint32_t start, Kind kind, Expression operand, bool prefix) {
  // The operand was parsed as a general expression, and UpdateExpression holds an assignment
  // target, so it is converted before the node is built.
  SimpleAssignmentTarget target = p.expression_to_simple_assignment_target(operand, true);
  return Expression::from(p.build([&] {
    return UpdateExpression{.span = p.end_span(start),
                            .argument = target,
                            .operator_ = update_operator(kind),
                            .prefix = prefix};
  }));
}

// In an Await context the word is the operator. Elsewhere, if is_await_operand says no, it is an
// ordinary name and goes to parse_update_expression before a nesting level is taken.
[[gnu::noinline]] Expression parse_await_expression(Parser& p, std::uint32_t start) {
  const bool in_async = p.in_context(ParserContext::Await);
  if (!in_async && !is_await_operand(p)) return p.parse_update_expression(start);
  DepthGuard guard(p);
  if (guard.exceeded()) return p.placeholder<Expression>();
  const std::uint32_t await_start = p.cur_start();
  // Reported while `await` is still the current token, whose span it needs. The error is not
  // fatal, so the operand is still parsed and the tree gets its AwaitExpression.
  if (!in_async) p.push_error(diagnostics::await_outside_async(p.cur_span()));
  p.advance(Kind::Await);
  Expression argument = Expression::absent();
  {
    // The context lasts for the operand only. Turning it on even outside async code means that
    // `await await x` is reported once: the inner `await` finds the context set.
    ContextGuard context_guard(p);
    p.set_context(ParserContext::Await, true);
    argument = p.parse_unary_expression(p.cur_start());
  }
  return Expression::from(p.build(
      [&] { return AwaitExpression{.span = p.end_span(await_start), .argument = argument}; }));
}

// `<T>x` in TypeScript without JSX.
[[gnu::noinline]] Expression parse_type_assertion(Parser& p) {
  DepthGuard guard(p);
  if (guard.exceeded()) return p.placeholder<Expression>();
  const std::uint32_t start = p.cur_start();
  p.advance(Kind::LessThan);
  TSType type = p.parse_ts_type();
  p.expect(Kind::GreaterThan);
  // The operand is a unary expression, so `<T>a + b` asserts only `a`, and `<T><U>x` comes back
  // here for the inner assertion.
  Expression expression = p.parse_unary_expression(p.cur_start());
  return Expression::from(p.build([&] {
    return TSTypeAssertion{
        .span = p.end_span(start), .typeAnnotation = type, .expression = expression};
  }));
}

// JSX is tested first, so in a source that is both TypeScript and JSX `<T>` opens an element and
// is not an assertion.
[[gnu::noinline]] Expression parse_angle_operand(Parser& p) {
  if (p.source_type.is_jsx()) return parse_jsx_start(p);
  if (!p.is_ts) return reject_jsx(p);
  return parse_type_assertion(p);
}

[[gnu::noinline]] Expression parse_prefix_update(Parser& p, std::uint32_t start) {
  DepthGuard guard(p);
  if (guard.exceeded()) return p.placeholder<Expression>();
  const Kind kind = p.token.kind;
  p.advance(kind);
  // Where a unary operator follows, parse_unary_expression reads the operand with its operator,
  // and make_update then gets the whole of it as the target to convert.
  Expression operand = is_unary_operator_start(p.token.kind, p.source_type.is_jsx())
                           ? p.parse_unary_expression(p.cur_start())
                           : p.parse_update_expression(p.cur_start());
  return make_update(p, start, kind, operand, true);
}

}  // namespace

// The caller has checked that `++` or `--` is current and on the operand's line. `start` is the
// operand's, so `a++` at 0 spans 0 to 3.
Expression parse_postfix_update(Parser& p, std::uint32_t start, Expression operand) {
  const Kind kind = p.token.kind;
  p.advance(kind);
  return make_update(p, start, kind, operand, false);
}

namespace {

[[gnu::noinline]] Expression make_unary(Parser& p, std::uint32_t start, Kind kind,
                                        Expression argument) {
  return Expression::from(p.build([&] {
    return UnaryExpression{
        .span = p.end_span(start), .argument = argument, .operator_ = unary_operator(kind)};
  }));
}

}  // namespace

// Each operator takes the rest as its argument by recursion, so `!-x` is `!` applied to `-x`.
// `start` serves only the await and update paths; an operator records its own position.
Expression Parser::parse_unary_expression(std::uint32_t start) {
  const Kind kind = token.kind;
  if (is_unary_operator_token(kind)) {
    DepthGuard guard(*this);
    if (guard.exceeded()) return placeholder<Expression>();
    const std::uint32_t operator_start = cur_start();
    advance(kind);
    // Read between the operator and its argument: the flag belongs to the token now current, and
    // parsing the argument moves past that token.
    const bool pure = cur_has_pure_comment();
    Expression argument = parse_unary_expression(cur_start());
    if (pure) [[unlikely]]
      mark_call_pure(argument);
    return make_unary(*this, operator_start, kind, argument);
  }
  if (kind == Kind::Await) return parse_await_expression(*this, start);
  if (kind == Kind::LessThan) return parse_angle_operand(*this);
  return parse_update_expression(start);
}

Expression Parser::parse_update_expression(std::uint32_t start) {
  const Kind kind = token.kind;
  if (kind == Kind::Increment || kind == Kind::Decrement) return parse_prefix_update(*this, start);
  if (kind == Kind::LessThan && source_type.is_jsx()) return parse_jsx_start(*this);
  const std::uint32_t lhs_start = cur_start();
  Expression lhs = parse_left_hand_side_expression();
  // A line break before `++` ends the expression: `a`, then `++b` on the next line, must leave
  // `++` to the following statement.
  if ((at(Kind::Increment) || at(Kind::Decrement)) && !token.is_on_new_line) {
    return parse_postfix_update(*this, lhs_start, lhs);
  }
  return lhs;
}

// Inside a generator `yield` is the operator whatever follows. Elsewhere it counts as one only
// with a possible operand on the same line; otherwise it can be a name.
bool Parser::at_yield_expression() {
  if (in_context(ParserContext::Yield)) return true;
  const Token next = peek_token(*this);
  return !next.is_on_new_line && kind_is_after_await_or_yield(next.kind);
}

Expression Parser::parse_yield_expression() {
  const std::uint32_t start = cur_start();
  advance(Kind::Yield);
  if (!in_context(ParserContext::Yield)) {
    // The keyword is already passed, so its span is rebuilt from the start: `yield` at 10 gives 10
    // to 15.
    push_error(diagnostics::yield_outside_generator(Span{start, start + 5}));
  }
  bool delegate = false;
  // A line break ends a bare `yield`, so an `x` on the next line is not its argument. The tokens
  // listed below can also follow a bare one, as in `[yield]` or `f(yield, 1)`.
  bool has_argument = !token.is_on_new_line;
  switch (token.kind) {
    case Kind::Colon:
    case Kind::Comma:
    case Kind::RBrack:
    case Kind::RCurly:
    case Kind::RParen:
    case Kind::Semicolon:
    case Kind::Eof:
      has_argument = false;
      break;
    case Kind::Star:
      // A `*` on the next line is left alone. After `yield*`, has_argument stays true, so an
      // expression must follow.
      if (has_argument) {
        advance(Kind::Star);
        delegate = true;
      }
      break;
    default:
      break;
  }
  Expression argument = Expression::absent();
  if (has_argument) {
    ContextGuard context_guard(*this);
    // As with `await`, the context is on for the argument even outside a generator, so `yield
    // yield x` gives one error and not two.
    set_context(ParserContext::Yield, true);
    argument = parse_assignment_expression(true);
  }
  return Expression::from(build([&] {
    return YieldExpression{.span = end_span(start), .argument = argument, .delegate = delegate};
  }));
}

}  // namespace zyf
