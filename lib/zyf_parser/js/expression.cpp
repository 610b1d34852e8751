// The expression entry (sequences, parenthesised statement headers), the
// binary operators by precedence climbing, the identifier readers that the
// whole grammar shares, and the pure-call marking of annotated expressions.
#include "zyf_parser/js/expression_internal.h"

namespace zyf {

namespace {

BinaryOperator binary_operator(Kind kind) {
  switch (kind) {
    case Kind::Equals:
      return BinaryOperator::Equality;
    case Kind::NotEquals:
      return BinaryOperator::Inequality;
    case Kind::StrictEquals:
      return BinaryOperator::StrictEquality;
    case Kind::StrictNotEquals:
      return BinaryOperator::StrictInequality;
    case Kind::LessThan:
      return BinaryOperator::LessThan;
    case Kind::LessThanEquals:
      return BinaryOperator::LessEqualThan;
    case Kind::GreaterThan:
      return BinaryOperator::GreaterThan;
    case Kind::GreaterThanEquals:
      return BinaryOperator::GreaterEqualThan;
    case Kind::Plus:
      return BinaryOperator::Addition;
    case Kind::Minus:
      return BinaryOperator::Subtraction;
    case Kind::Star:
      return BinaryOperator::Multiplication;
    case Kind::Slash:
      return BinaryOperator::Division;
    case Kind::Percent:
      return BinaryOperator::Remainder;
    case Kind::Exponent:
      return BinaryOperator::Exponential;
    case Kind::ShiftLeft:
      return BinaryOperator::ShiftLeft;
    case Kind::ShiftRight:
      return BinaryOperator::ShiftRight;
    case Kind::UnsignedShiftRight:
      return BinaryOperator::ShiftRightZeroFill;
    case Kind::Pipe:
      return BinaryOperator::BitwiseOr;
    case Kind::Caret:
      return BinaryOperator::BitwiseXor;
    case Kind::Amp:
      return BinaryOperator::BitwiseAnd;
    case Kind::In:
      return BinaryOperator::In;
    default:
      return BinaryOperator::Instanceof;
  }
}

// A `||` or `&&` expression that does not stand in parentheses of its own.
// `first_token` is where the operand's source begins: parentheses that were
// not preserved leave a node whose span starts after that `(`, while a
// node built around a parenthesised first operand (`(a) || b`) starts at it.
bool is_bare_or_and(Expression operand, std::uint32_t first_token) {
  if (!operand.is_logical_expression()) return false;
  const LogicalExpression* logical = operand.as_logical_expression();
  return logical->operator_ != LogicalOperator::Coalesce && logical->span.start == first_token;
}

}  // namespace

namespace {

[[gnu::noinline]] Expression parse_sequence(Parser& p, std::uint32_t start, Expression first) {
  ScratchList<Expression> list = p.scratch_list<Expression>();
  list.push(first);
  while (p.at(Kind::Comma)) {
    p.advance(Kind::Comma);
    list.push(p.parse_assignment_expression(true));
  }
  const ArenaVec<Expression> expressions = list.finish(p.allocator);
  return Expression::from(p.build(
      [&] { return SequenceExpression{.span = p.end_span(start), .expressions = expressions}; }));
}

}  // namespace

Expression Parser::parse_expression_with_in() {
  ContextGuard context_guard(*this);
  set_context(ParserContext::In, true);
  return parse_expression();
}

Expression Parser::parse_assignment_expression_with_in() {
  ContextGuard context_guard(*this);
  set_context(ParserContext::In, true);
  return parse_assignment_expression(/*allow_return_type_in_arrow=*/true);
}

Expression Parser::parse_expression() {
  // Inside a decorator, parentheses and substitutions hold ordinary
  // expressions.
  ContextGuard decorator_flag(*this, ParserContext::Decorator);
  set_context(ParserContext::Decorator, false);
  const std::uint32_t start = cur_start();
  Expression expression = parse_assignment_expression(true);
  if (at(Kind::Comma)) expression = parse_sequence(*this, start, expression);
  return expression;
}

Expression Parser::parse_paren_expression() {
  const Span open = cur_span();
  expect(Kind::LParen);
  Expression expression = parse_expression();
  if (!at(Kind::RParen)) {
    set_fatal_error(diagnostics::expect_closing(kind_to_str(Kind::RParen), kind_to_str(token.kind),
                                                cur_span(), open));
  }
  advance(Kind::RParen);
  return expression;
}

namespace {

// `#x in obj`: the private name is the left operand of `in`.
[[gnu::noinline]] Expression parse_private_in(Parser& p, std::uint32_t start) {
  DepthGuard guard(p);
  if (guard.exceeded()) return p.placeholder<Expression>();
  const Span name_span = p.cur_span();
  const ArenaStr name = p.str(p.current_string_value());
  p.bump_any();
  p.expect(Kind::In);
  // The right operand binds tighter than `in`; another private name there
  // begins a private-in of its own, which is reported.
  Expression right = p.at(Kind::PrivateIdentifier) && p.in_context(ParserContext::In)
                         ? parse_private_in(p, p.cur_start())
                         : p.parse_binary_expression(Precedence::Relational);
  if (right.is_private_in_expression()) {
    return p.fatal_error<Expression>(diagnostics::unexpected_private_in_right(right.span()));
  }
  return Expression::from(p.build([&] {
    return PrivateInExpression{.span = p.end_span(start),
                               .left = PrivateIdentifier{.span = name_span, .name = name},
                               .right = right};
  }));
}

// `x as T`, `x satisfies T`: a type, not a right operand.
[[gnu::noinline]] Expression parse_type_operator(Parser& p, std::uint32_t start, Expression left,
                                                 ChainHeight& chain) {
  const Kind kind = p.token.kind;
  p.advance(kind);
  HeightProbe type_height(p);
  TSType type = p.parse_ts_type();
  if (!p.is_ts) {
    p.push_error(kind == Kind::As ? diagnostics::type_assertion_in_js(p.end_span(start))
                                  : diagnostics::satisfies_in_js(p.end_span(start)));
  }
  Expression node;
  if (kind == Kind::As) {
    node = Expression::from(p.build([&] {
      return TSAsExpression{.span = p.end_span(start), .expression = left, .typeAnnotation = type};
    }));
  } else {
    node = Expression::from(p.build([&] {
      return TSSatisfiesExpression{
          .span = p.end_span(start), .expression = left, .typeAnnotation = type};
    }));
  }
  chain.grow(type_height.height() + 1);
  return node;
}

[[gnu::cold]] [[gnu::noinline]] void report_exponentiation(Parser& p, Expression left) {
  p.push_error(diagnostics::unexpected_exponentiation(
      left.is_await_expression() ? "await" : "unary", left.span()));
}

[[gnu::cold]] [[gnu::noinline]] void report_mixed_coalesce(Parser& p, Span span) {
  p.push_error(diagnostics::mixed_logical_and_coalesce(span));
}

// `a ** b ** c` recurses once per operator, unlike the other operators,
// whose recursion is bounded by the number of precedence levels.
[[gnu::noinline]] Expression parse_exponent_operand(Parser& p) {
  DepthGuard guard(p);
  if (guard.exceeded()) return p.placeholder<Expression>();
  return p.parse_binary_expression(Precedence::Exponentiation);
}

[[gnu::noinline]] Expression make_binary(Parser& p, std::uint32_t start, Kind kind, Expression left,
                                         Expression right) {
  if (kind == Kind::Coalesce || kind == Kind::LogicalOr || kind == Kind::LogicalAnd) {
    const LogicalOperator op = kind == Kind::Coalesce    ? LogicalOperator::Coalesce
                               : kind == Kind::LogicalOr ? LogicalOperator::Or
                                                         : LogicalOperator::And;
    return Expression::from(p.build([&] {
      return LogicalExpression{
          .span = p.end_span(start), .left = left, .right = right, .operator_ = op};
    }));
  }
  return Expression::from(p.build([&] {
    return BinaryExpression{.span = p.end_span(start),
                            .left = left,
                            .right = right,
                            .operator_ = binary_operator(kind)};
  }));
}

// A right operand costs the frames of this loop besides those of the
// operand; the extra level keeps that within the nesting limit's share.
[[gnu::noinline]] Expression parse_right_operand(Parser& p, Precedence precedence) {
  ExtraNesting nesting(p, 1);
  if (nesting.exceeded()) return p.placeholder<Expression>();
  return p.parse_binary_expression(precedence);
}

// parse_right_operand where the operand's first token, a leaf (is_leaf_start)
// without annotation comments, has been read as `leaf` and the limit is known
// not to be passed by the extra level.
[[gnu::noinline]] Expression parse_right_operand_after_leaf(Parser& p, std::uint32_t start,
                                                            Expression leaf,
                                                            Precedence precedence) {
  ExtraNesting nesting(p, 1);
  return binary_expression_after_leaf(p, start, leaf, precedence);
}

// A leaf is read in place as a right operand: no token after it that the
// operand's own operator loop would take.
inline bool ends_right_operand_after_leaf(const Parser& p, Precedence precedence) {
  const Kind next = p.token.kind;
  const Precedence next_precedence = binary_precedence(next);
  // `>` may be rescanned into a tighter operator, `**` binds to the right.
  if (next_precedence > precedence || next == Kind::GreaterThan || next == Kind::Exponent)
    return false;
  if (may_continue_chain(next, p.is_ts)) return false;
  return next != Kind::Increment && next != Kind::Decrement;
}

}  // namespace

Expression parse_binary_operators(Parser& p, std::uint32_t start, Precedence min_precedence,
                                  Expression left, std::uint32_t left_height) {
  ChainHeight chain(p, left_height);
  while (!p.has_fatal_error()) {
    // The lexer delivers `>` alone so that type arguments can close on it;
    // here it may be the start of a longer operator.
    if (p.at(Kind::GreaterThan)) p.token = p.lexer.rescan_right_angle(p.token);
    const Kind kind = p.token.kind;
    const Precedence precedence = binary_precedence(kind);
    if (precedence == Precedence::None) break;
    if (kind == Kind::Exponent) {
      if (min_precedence > Precedence::Exponentiation) break;
    } else if (precedence <= min_precedence) {
      break;
    }
    if (kind == Kind::In && !p.in_context(ParserContext::In)) break;
    if (kind == Kind::As || kind == Kind::Satisfies) {
      if (p.token.is_on_new_line) break;
      left = parse_type_operator(p, start, left, chain);
      continue;
    }

    p.advance(kind);
    const std::uint32_t right_start = p.cur_start();
    // How far below the new node the right operand reaches, measured by a
    // probe around the operand's parse; the operand of `**` counts its own
    // level of recursion, any other the extra level of parse_right_operand.
    Expression right;
    std::uint32_t right_levels;
    if (kind == Kind::Exponent) {
      HeightProbe right_height(p);
      right = parse_exponent_operand(p);
      right_levels = right_height.height();
    } else if (is_leaf_start(p.token.kind) && p.depth < MAX_NESTING_DEPTH &&
               !p.cur_has_pure_comment()) [[likely]] {
      // Most right operands are a name or a literal: read here. Reading one
      // raises no height, so a probe begun after it measures the same.
      right = read_leaf(p);
      if (ends_right_operand_after_leaf(p, precedence)) [[likely]] {
        // The leaf one level below parse_right_operand's extra one.
        right_levels = 2;
      } else {
        HeightProbe right_height(p);
        right = parse_right_operand_after_leaf(p, right_start, right, precedence);
        right_levels = right_height.height() + 1;
      }
    } else {
      HeightProbe right_height(p);
      right = parse_right_operand(p, precedence);
      right_levels = right_height.height() + 1;
    }
    if (kind == Kind::Exponent) {
      // A unary or await operand of `**` must be parenthesised; one that was
      // (without preserved parentheses) starts after the `(`.
      if ((left.is_unary_expression() || left.is_await_expression()) &&
          left.span().start == start) {
        report_exponentiation(p, left);
      }
    } else if (kind == Kind::Coalesce) {
      if (is_bare_or_and(right, right_start) || is_bare_or_and(left, start)) {
        report_mixed_coalesce(p, Span{start, right.span().end});
      }
    }

    left = make_binary(p, start, kind, left, right);
    if (!chain.grow(right_levels)) break;
  }
  return left;
}

Expression Parser::parse_binary_expression(Precedence min_precedence) {
  const std::uint32_t start = cur_start();
  HeightProbe head(*this);
  Expression left;
  // `#x in obj` is a relational expression: it cannot be the operand of a
  // tighter operator (`1 + #x in obj`).
  if (at(Kind::PrivateIdentifier) && in_context(ParserContext::In) &&
      min_precedence < Precedence::Relational) [[unlikely]] {
    left = parse_private_in(*this, start);
  } else {
    const bool pure = cur_has_pure_comment();
    const Kind kind = token.kind;
    if (is_unary_operator_start(kind, source_type.is_jsx())) {
      left = parse_unary_expression(start);
    } else if (kind == Kind::Increment || kind == Kind::Decrement || kind == Kind::LessThan) {
      left = parse_update_expression(start);
    } else {
      // The update layer's common case, without its frame.
      left = left_hand_side_expression(*this);
      if ((at(Kind::Increment) || at(Kind::Decrement)) && !token.is_on_new_line) {
        left = parse_postfix_update(*this, start, left);
      }
    }
    if (pure) [[unlikely]]
      mark_call_pure(left);
  }
  if (binary_precedence(token.kind) == Precedence::None) return left;
  return parse_binary_operators(*this, start, min_precedence, left, head.height());
}

// ---- Identifiers -----------------------------------------------------------

ArenaBox<IdentifierReference> Parser::parse_identifier_reference() {
  const Kind kind = token.kind;
  if (!kind_is_identifier_like(kind)) return unexpected<ArenaBox<IdentifierReference>>();
  if (kind == Kind::Await || kind == Kind::Yield) [[unlikely]] {
    check_await_yield_identifier(kind, context, cur_span());
  }
  return ArenaBox<IdentifierReference>{read_plain_identifier_reference(*this)};
}

BindingIdentifier Parser::parse_binding_identifier() {
  const Kind kind = token.kind;
  const Span span = cur_span();
  if (kind_is_identifier_like(kind)) {
    // Only `await` and `yield` may be names that the context rejects.
    if (kind == Kind::Await || kind == Kind::Yield) [[unlikely]] {
      check_await_yield_identifier(kind, context, span);
    }
    // Returned as a new record rather than a local built before the move:
    // the other returns keep a local from being built in the caller's slot,
    // and copying it out would read back its narrower stores.
    const ArenaStr name = token_name(*this);
    bump_any();
    return BindingIdentifier{.span = span, .name = name, .symbol_id = 0};
  }
  if (kind_is_reserved_word(kind) || kind == Kind::True || kind == Kind::False ||
      kind == Kind::Null) {
    return fatal_error<BindingIdentifier>(diagnostics::reserved_word(span, kind_to_str(kind)));
  }
  return unexpected<BindingIdentifier>();
}

LabelIdentifier Parser::parse_label_identifier() {
  const Kind kind = token.kind;
  const bool accepted = kind == Kind::Ident || kind_in(kind, Kind::Async, Kind::Static) ||
                        (kind == Kind::Yield && !in_context(ParserContext::Yield)) ||
                        (kind == Kind::Await && !in_context(ParserContext::Await));
  if (!accepted) return unexpected<LabelIdentifier>();
  const Span span = cur_span();
  const ArenaStr name = token_name(*this);
  bump_any();
  return LabelIdentifier{.span = span, .name = name};
}

IdentifierName Parser::parse_identifier_name() {
  if (!kind_is_identifier_name(token.kind)) return unexpected<IdentifierName>();
  return read_identifier_name(*this);
}

void Parser::check_await_yield_identifier(Kind kind, ParserContext judged, Span span) {
  if (kind == Kind::Await && has(judged, ParserContext::Await)) {
    push_error(diagnostics::identifier_in_async_context(span));
  } else if (kind == Kind::Yield && has(judged, ParserContext::Yield)) {
    // `yield x` written where a generator reads `yield` as an operator:
    // parentheses would make it a yield expression.
    const Token next = peek_token(*this);
    const bool help = !next.is_on_new_line && kind_is_after_await_or_yield(next.kind);
    push_error(diagnostics::identifier_in_generator_context(span, help));
  }
}

// ---- Pure annotations ------------------------------------------------------

void mark_call_pure(Expression expression) {
  for (;;) {
    switch (expression.tag) {
      case ExpressionTag::BinaryExpression:
        expression = expression.as_binary_expression()->left;
        break;
      case ExpressionTag::LogicalExpression:
        expression = expression.as_logical_expression()->left;
        break;
      case ExpressionTag::ConditionalExpression:
        expression = expression.as_conditional_expression()->test;
        break;
      case ExpressionTag::CallExpression:
        expression.as_call_expression()->pure = true;
        return;
      case ExpressionTag::NewExpression:
        expression.as_new_expression()->pure = true;
        return;
      case ExpressionTag::ChainExpression: {
        const ChainElement element = expression.as_chain_expression()->expression;
        if (element.is_call_expression()) element.as_call_expression()->pure = true;
        return;
      }
      default:
        if (const Expression* inner = wrapped_expression(expression)) {
          expression = *inner;
          break;
        }
        return;
    }
  }
}

}  // namespace zyf
