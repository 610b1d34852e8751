// Assignment expressions: `yield`, arrow functions, conditionals and the
// assignment operators, with the pure and no-side-effects annotations of a
// leading comment. Whether `(`, `<` or `async` begins an arrow is decided by
// a cheap token test, and when that is inconclusive by parsing an arrow
// head under a checkpoint; positions where that failed are remembered so
// that no head is tried twice.
#include "zyf_parser/js/expression_internal.h"
#include "zyf_parser/replay.h"

namespace zyf {

namespace {

ArenaBox<ArrowFunctionExpression> parse_arrow_function_body(Parser& p, ArrowFunctionHead& head,
                                                            bool allow_return_type_in_arrow);
ArrowFunctionHead parse_arrow_function_head(Parser& p);
ArenaBox<ArrowFunctionExpression> parse_simple_arrow_function(Parser& p, std::uint32_t start,
                                                              ArenaBox<IdentifierReference> param,
                                                              bool async,
                                                              bool allow_return_type_in_arrow);

}  // namespace

struct ArrowFunctionHead {
  ArenaBox<TSTypeParameterDeclaration> type_parameters;
  ArenaBox<FormalParameters> params;
  ArenaBox<TSTypeAnnotation> return_type;
  bool is_async;
  std::uint32_t start;
};

namespace {

enum class ArrowTest : std::uint8_t { NotArrow, Maybe, Arrow };

// After `(` and a first name: what the next token says about a head.
ArrowTest after_first_parameter_name(Parser& p) {
  switch (p.token.kind) {
    case Kind::Colon:
      return ArrowTest::Arrow;
    case Kind::Comma:
    case Kind::Assign:
    case Kind::RParen:
      return ArrowTest::Maybe;
    case Kind::Question:
      p.bump_any();
      switch (p.token.kind) {
        case Kind::Colon:
        case Kind::Comma:
        case Kind::Assign:
        case Kind::RParen:
          return ArrowTest::Arrow;
        default:
          return ArrowTest::NotArrow;
      }
    default:
      return ArrowTest::NotArrow;
  }
}

ArrowTest test_parenthesized_head(Parser& p) {
  p.bump_any();
  const Kind first = p.token.kind;
  switch (first) {
    case Kind::LBrack:
    case Kind::LCurly:
      return ArrowTest::Maybe;
    case Kind::Ellipsis:
      p.bump_any();
      if (p.at(Kind::Ident)) return ArrowTest::Arrow;
      if (p.at(Kind::True) || p.at(Kind::False) || p.at(Kind::Null) || p.at(Kind::Str) ||
          p.at(Kind::RegExp) || kind_is_number(p.token.kind)) {
        return ArrowTest::NotArrow;
      }
      return ArrowTest::Maybe;
    case Kind::RParen:
      p.bump_any();
      if (p.at(Kind::Colon)) return p.is_ts ? ArrowTest::Maybe : ArrowTest::NotArrow;
      if (p.at(Kind::LCurly) || p.at(Kind::Arrow)) return ArrowTest::Arrow;
      return ArrowTest::NotArrow;
    default:
      break;
  }
  if (first != Kind::Async && is_modifier_kind(first)) {
    p.bump_any();
    const Kind second = p.token.kind;
    if (second == Kind::As) return ArrowTest::NotArrow;
    // A parameter property: `(private x) =>`.
    if (kind_is_identifier_like(second)) return ArrowTest::Arrow;
    if (first == Kind::Const || first == Kind::Default || first == Kind::Export ||
        first == Kind::In) {
      return ArrowTest::NotArrow;
    }
    return after_first_parameter_name(p);
  }
  if (kind_is_identifier_like(first) || first == Kind::This) {
    p.bump_any();
    return after_first_parameter_name(p);
  }
  return ArrowTest::NotArrow;
}

ArrowTest test_generic_head(Parser& p) {
  p.bump_any();
  if (!p.source_type.is_jsx()) {
    return kind_is_identifier_like(p.token.kind) || p.at(Kind::Const) ? ArrowTest::Maybe
                                                                      : ArrowTest::NotArrow;
  }
  // In JSX sources `<T>` begins an element; only `<T,>`, `<T = ...>` and
  // `<T extends U>` can be type parameters.
  if (p.at(Kind::Const)) p.bump_any();
  if (!kind_is_identifier_like(p.token.kind)) return ArrowTest::NotArrow;
  p.bump_any();
  if (p.at(Kind::Extends)) {
    p.bump_any();
    if (p.at(Kind::Assign) || p.at(Kind::GreaterThan) || p.at(Kind::Slash))
      return ArrowTest::NotArrow;
    return kind_is_identifier_like(p.token.kind) ? ArrowTest::Maybe : ArrowTest::Arrow;
  }
  if (p.at(Kind::Comma) || p.at(Kind::Assign)) return ArrowTest::Arrow;
  return ArrowTest::NotArrow;
}

// Run inside a look-ahead: it moves the parser.
ArrowTest test_arrow_head(Parser& p) {
  if (p.at(Kind::Async)) {
    p.bump_any();
    if (p.token.is_on_new_line || !(p.at(Kind::LParen) || p.at(Kind::LessThan))) {
      return ArrowTest::NotArrow;
    }
  }
  return p.at(Kind::LParen) ? test_parenthesized_head(p) : test_generic_head(p);
}

bool is_assignment_operator(Kind kind) {
  switch (kind) {
    case Kind::Assign:
    case Kind::PlusAssign:
    case Kind::MinusAssign:
    case Kind::StarAssign:
    case Kind::SlashAssign:
    case Kind::PercentAssign:
    case Kind::ExponentAssign:
    case Kind::ShiftLeftAssign:
    case Kind::ShiftRightAssign:
    case Kind::UnsignedShiftRightAssign:
    case Kind::PipeAssign:
    case Kind::CaretAssign:
    case Kind::AmpAssign:
    case Kind::LogicalOrAssign:
    case Kind::LogicalAndAssign:
    case Kind::CoalesceAssign:
      return true;
    default:
      return false;
  }
}

AssignmentOperator assignment_operator(Kind kind) {
  switch (kind) {
    case Kind::PlusAssign:
      return AssignmentOperator::Addition;
    case Kind::MinusAssign:
      return AssignmentOperator::Subtraction;
    case Kind::StarAssign:
      return AssignmentOperator::Multiplication;
    case Kind::SlashAssign:
      return AssignmentOperator::Division;
    case Kind::PercentAssign:
      return AssignmentOperator::Remainder;
    case Kind::ExponentAssign:
      return AssignmentOperator::Exponential;
    case Kind::ShiftLeftAssign:
      return AssignmentOperator::ShiftLeft;
    case Kind::ShiftRightAssign:
      return AssignmentOperator::ShiftRight;
    case Kind::UnsignedShiftRightAssign:
      return AssignmentOperator::ShiftRightZeroFill;
    case Kind::PipeAssign:
      return AssignmentOperator::BitwiseOr;
    case Kind::CaretAssign:
      return AssignmentOperator::BitwiseXor;
    case Kind::AmpAssign:
      return AssignmentOperator::BitwiseAnd;
    case Kind::LogicalOrAssign:
      return AssignmentOperator::LogicalOr;
    case Kind::LogicalAndAssign:
      return AssignmentOperator::LogicalAnd;
    case Kind::CoalesceAssign:
      return AssignmentOperator::LogicalNullish;
    default:
      return AssignmentOperator::Assign;
  }
}

Expression arrow_result(ArenaBox<ArrowFunctionExpression> arrow, bool no_side_effects) {
  if (no_side_effects) arrow->pure = true;
  return Expression::from(arrow.ptr);
}

// `async x =>`: `async` on the same line as a name and `=>`.
bool is_async_simple_arrow(Parser& p) {
  KeepAnnotationFlags keep(p);
  return p.lookahead([&] {
    p.bump_any();
    if (p.token.is_on_new_line || !kind_is_identifier_like(p.token.kind)) return false;
    p.bump_any();
    return p.at(Kind::Arrow);
  });
}

// The arrow forms and `yield`, which begin an assignment expression before
// any operand; absent when none of them stands here.
[[gnu::noinline]] Expression parse_assignment_prefix(Parser& p, bool allow_return_type_in_arrow,
                                                     bool pure, bool no_side_effects) {
  const Kind first = p.token.kind;
  if (first == Kind::Yield) {
    return p.at_yield_expression() ? p.parse_yield_expression() : Expression::absent();
  }
  ArrowTest test;
  {
    KeepAnnotationFlags keep(p);
    test = p.lookahead([&] { return test_arrow_head(p); });
  }
  if (test == ArrowTest::Arrow) {
    ArrowFunctionHead head = parse_arrow_function_head(p);
    return arrow_result(parse_arrow_function_body(p, head, true), no_side_effects);
  }
  const std::uint32_t start = p.cur_start();
  if (test == ArrowTest::Maybe && !p.not_arrow_memo.contains(start)) {
    ParserCheckpoint cp = p.checkpoint();
    ArrowFunctionHead head = parse_arrow_function_head(p);
    bool arrow = !is_list_end(p.token.kind) && !p.has_fatal_error();
    if (arrow && (allow_return_type_in_arrow || !head.return_type)) {
      // The head stands: the body is no speculation.
      p.commit(std::move(cp));
      return arrow_result(parse_arrow_function_body(p, head, allow_return_type_in_arrow),
                          no_side_effects);
    }
    ArenaBox<ArrowFunctionExpression> function = ArenaBox<ArrowFunctionExpression>::none();
    if (arrow) {
      // In the consequent of a conditional, `(a): b => c` must be followed
      // by the conditional's `:`; otherwise `: b => c` is its alternate.
      function = parse_arrow_function_body(p, head, allow_return_type_in_arrow);
      arrow = p.at(Kind::Colon);
    }
    if (arrow) {
      p.commit(std::move(cp));
      return arrow_result(function, no_side_effects);
    }
    p.not_arrow_memo.insert(start);
    p.rewind(std::move(cp));
    p.lexer.trivia.has_pure_comment = pure;
    p.lexer.trivia.has_no_side_effects_comment = no_side_effects;
  }
  if (first == Kind::Async && is_async_simple_arrow(p)) {
    p.advance(Kind::Async);
    Expression param = p.parse_binary_expression(Precedence::Lowest);
    if (param.is_identifier_reference()) {
      IdentifierReference* name = param.as_identifier_reference();
      if (name->name == "await") p.push_error(diagnostics::identifier_in_async_context(name->span));
      return arrow_result(parse_simple_arrow_function(p, start, ArenaBox<IdentifierReference>{name},
                                                      true, allow_return_type_in_arrow),
                          no_side_effects);
    }
    p.set_unexpected();
  }
  return Expression::absent();
}

[[gnu::noinline]] Expression make_assignment(Parser& p, std::uint32_t start, Kind op,
                                             AssignmentTarget target, Expression right) {
  return Expression::from(p.build([&] {
    return AssignmentExpression{.span = p.end_span(start),
                                .left = target,
                                .right = right,
                                .operator_ = assignment_operator(op)};
  }));
}

[[gnu::noinline]] Expression parse_assignment_operator(Parser& p, std::uint32_t start,
                                                       Kind left_first, Expression left,
                                                       bool allow_return_type_in_arrow) {
  if (left_first == Kind::LParen && (left.is_array_expression() || left.is_object_expression())) {
    // A pattern in parentheses that were not preserved.
    p.push_error(diagnostics::cannot_assign(left.span()));
  }
  if (is_bare_type_wrapper(left, start)) [[unlikely]] {
    // `x as T = 1`, `<T>x = 1`: only in parentheses is such an expression a
    // target, as `(x as T) = 1`.
    p.set_fatal_error(diagnostics::invalid_assignment_left(left.span()));
  }
  const Kind op = p.token.kind;
  const bool logical =
      op == Kind::LogicalAndAssign || op == Kind::LogicalOrAssign || op == Kind::CoalesceAssign;
  AssignmentTarget target = p.expression_to_assignment_target(left, !logical);
  p.advance(op);
  Expression right = p.parse_assignment_expression(allow_return_type_in_arrow);
  return make_assignment(p, start, op, target, right);
}

[[gnu::cold]] [[gnu::noinline]] void report_missing_colon(Parser& p, Span question) {
  p.set_fatal_error(
      diagnostics::expect_conditional_colon(kind_to_str(p.token.kind), p.cur_span(), question));
}

Expression finish_plain_assignment(Parser& p, std::uint32_t start, Kind left_first, Expression left,
                                   bool allow_return_type_in_arrow);

// Whether an alternate that starts here is, up to its first operator, a
// binary expression that parse_assignment_general would read with no prefix
// and no annotation.
bool is_plain_alternate_start(Parser& p) {
  switch (p.token.kind) {
    case Kind::Yield:
    case Kind::Async:
    case Kind::LParen:
    case Kind::LessThan:
      return false;
    default:
      return !p.cur_has_pure_comment() && !p.cur_has_no_side_effects_comment();
  }
}

// `a ? b : c ? d : e`: a conditional in the alternate is read in this loop,
// not by recursion, so that a chain of any length costs no nesting. Every
// link ends where the last alternate ends.
[[gnu::noinline]] Expression parse_conditional(Parser& p, std::uint32_t start, Expression test,
                                               bool allow_return_type_in_arrow) {
  ConditionalExpression* first = nullptr;
  ConditionalExpression* last = nullptr;
  for (;;) {
    const Span question = p.cur_span();
    p.advance(Kind::Question);
    Expression consequent = Expression::absent();
    {
      ContextGuard context_guard(p);
      p.set_context(ParserContext::In, true);
      consequent = p.parse_assignment_expression(false);
    }
    if (!p.at(Kind::Colon)) report_missing_colon(p, question);
    p.advance(Kind::Colon);
    ConditionalExpression* node = p.build([&] {
      return ConditionalExpression{.span = Span{start, start},
                                   .test = test,
                                   .consequent = consequent,
                                   .alternate = Expression::absent()};
    });
    if (last == nullptr) {
      first = node;
    } else {
      last->alternate = Expression::from(node);
    }
    last = node;
    if (p.has_fatal_error() || !is_plain_alternate_start(p)) {
      node->alternate = p.parse_assignment_expression(allow_return_type_in_arrow);
      break;
    }
    const std::uint32_t alternate_start = p.cur_start();
    const Kind left_first = p.token.kind;
    Expression left = p.parse_binary_expression(Precedence::Lowest);
    if (p.at(Kind::Question) && !p.has_fatal_error()) {
      start = alternate_start;
      test = left;
      continue;
    }
    node->alternate =
        finish_plain_assignment(p, alternate_start, left_first, left, allow_return_type_in_arrow);
    break;
  }
  const std::uint32_t end = p.prev_token_end;
  for (ConditionalExpression* link = first;;) {
    link->span.end = end;
    if (link == last) break;
    link = link->alternate.as_conditional_expression();
  }
  return Expression::from(first);
}

// What may follow the left side: `=>` after a name, a conditional, and the
// annotations of a leading comment.
[[gnu::noinline]] Expression finish_assignment_expression(Parser& p, std::uint32_t start,
                                                          Expression left,
                                                          bool allow_return_type_in_arrow,
                                                          bool pure, bool no_side_effects) {
  if (p.at(Kind::Arrow)) {
    // Anything but a name before `=>` is left for the caller to report; so
    // is a name in parentheses that were not preserved (`((a)) =>`), whose
    // node starts after the `(`.
    if (!left.is_identifier_reference() || left.span().start != start) return left;
    return arrow_result(
        parse_simple_arrow_function(p, left.span().start,
                                    ArenaBox<IdentifierReference>{left.as_identifier_reference()},
                                    false, allow_return_type_in_arrow),
        no_side_effects);
  }
  Expression result = left;
  if (p.at(Kind::Question)) result = parse_conditional(p, start, left, allow_return_type_in_arrow);
  if (pure) mark_call_pure(result);
  if (no_side_effects) {
    if (result.is_function()) {
      result.as_function()->pure = true;
    } else if (result.is_arrow_function_expression()) {
      result.as_arrow_function_expression()->pure = true;
    }
  }
  return result;
}

// The rest of an assignment expression with no prefix and no annotation
// after its binary expression `left`, at anything but `?`.
Expression finish_plain_assignment(Parser& p, std::uint32_t start, Kind left_first, Expression left,
                                   bool allow_return_type_in_arrow) {
  if (is_assignment_operator(p.token.kind)) {
    return parse_assignment_operator(p, start, left_first, left, allow_return_type_in_arrow);
  }
  if (p.at(Kind::Arrow)) {
    return finish_assignment_expression(p, start, left, allow_return_type_in_arrow, false, false);
  }
  return left;
}

// Every form of an assignment expression; Parser::parse_assignment_expression
// takes the leaves without annotation comments before it.
[[gnu::noinline]] Expression parse_assignment_general(Parser& p, bool allow_return_type_in_arrow) {
  DepthGuard guard(p);
  if (guard.exceeded()) [[unlikely]]
    return p.placeholder<Expression>();
  const bool pure = p.cur_has_pure_comment();
  const bool no_side_effects = p.cur_has_no_side_effects_comment();
  switch (p.token.kind) {
    case Kind::Yield:
    case Kind::Async:
    case Kind::LParen:
    case Kind::LessThan: {
      Expression prefix =
          parse_assignment_prefix(p, allow_return_type_in_arrow, pure, no_side_effects);
      if (!prefix.is_absent()) return prefix;
      break;
    }
    default:
      break;
  }
  const std::uint32_t start = p.cur_start();
  const Kind left_first = p.token.kind;
  Expression left = p.parse_binary_expression(Precedence::Lowest);
  if (is_assignment_operator(p.token.kind)) {
    return parse_assignment_operator(p, start, left_first, left, allow_return_type_in_arrow);
  }
  if (p.at(Kind::Question) && !pure && !no_side_effects) {
    return parse_conditional(p, start, left, allow_return_type_in_arrow);
  }
  if (p.at(Kind::Arrow) || p.at(Kind::Question) || pure || no_side_effects) {
    return finish_assignment_expression(p, start, left, allow_return_type_in_arrow, pure,
                                        no_side_effects);
  }
  return left;
}

// An assignment expression after its first token, a leaf (is_leaf_start)
// without annotation comments, has been read as `left` one level below the
// caller's depth, which is known to be within the limit.
[[gnu::noinline]] Expression parse_assignment_after_leaf(Parser& p, std::uint32_t start,
                                                         Expression left,
                                                         bool allow_return_type_in_arrow) {
  // The level of this expression, which the caller has counted in the peak.
  struct Level {
    Parser& p;
    explicit Level(Parser& parser) : p(parser) { ++p.depth; }
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;
    ~Level() { --p.depth; }
  } level(p);
  left = binary_expression_after_leaf(p, start, left, Precedence::Lowest);
  if (is_assignment_operator(p.token.kind)) {
    // A leaf is never `(`, the only first token the operator looks at.
    return parse_assignment_operator(p, start, Kind::Ident, left, allow_return_type_in_arrow);
  }
  if (p.at(Kind::Question)) return parse_conditional(p, start, left, allow_return_type_in_arrow);
  if (p.at(Kind::Arrow)) {
    return finish_assignment_expression(p, start, left, allow_return_type_in_arrow, false, false);
  }
  return left;
}

// An assignment expression as a unit that replays take over (see Replay).
[[gnu::noinline]] Expression parse_assignment_unit(Parser& p, bool allow_return_type_in_arrow) {
  const ReplayUnit unit =
      allow_return_type_in_arrow ? ReplayUnit::Assignment : ReplayUnit::AssignmentInConsequent;
  return parse_unit<Expression>(
      p, unit, [&] { return parse_assignment_general(p, allow_return_type_in_arrow); });
}

}  // namespace

Expression Parser::parse_assignment_expression(bool allow_return_type_in_arrow) {
  // A plain name or a literal is the most common expression, and is most
  // often the whole of it: it is read here with no frame for the operator
  // layers and no guard object. Its level counts in the height measured
  // (depth_peak) as the guard would have counted it.
  const Kind first = token.kind;
  if (is_leaf_start(first) && depth < leaf_shortcut_depth && !cur_has_pure_comment() &&
      !cur_has_no_side_effects_comment()) [[likely]] {
    reach_depth_within_cap(depth + 1);
    const std::uint32_t start = cur_start();
    const Expression left = read_leaf(*this);
    if (ends_expression_after_leaf(token.kind)) return left;
    return parse_assignment_after_leaf(*this, start, left, allow_return_type_in_arrow);
  }
  if (replaying) [[unlikely]]
    return parse_assignment_unit(*this, allow_return_type_in_arrow);
  return parse_assignment_general(*this, allow_return_type_in_arrow);
}

namespace {

ArrowFunctionHead parse_arrow_function_head(Parser& p) {
  const std::uint32_t start = p.cur_start();
  ContextGuard await_flag(p, ParserContext::Await);
  bool is_async = false;
  if (p.at(Kind::Async)) {
    p.advance(Kind::Async);
    is_async = true;
    p.set_context(ParserContext::Await, true);
  }
  ArenaBox<TSTypeParameterDeclaration> type_parameters =
      ArenaBox<TSTypeParameterDeclaration>::none();
  if (p.at(Kind::LessThan)) type_parameters = p.parse_ts_type_parameters();
  FormalParametersResult params = p.parse_formal_parameters(
      FunctionKind::Expression, FormalParameterKind::ArrowFormalParameters);
  if (params.this_param) p.push_error(diagnostics::arrow_this_parameter(params.this_param->span));
  ArenaBox<TSTypeAnnotation> return_type = ArenaBox<TSTypeAnnotation>::none();
  if (p.is_ts && p.at(Kind::Colon)) {
    const std::uint32_t colon = p.cur_start();
    p.advance(Kind::Colon);
    return_type = p.parse_ts_return_type();
    if (return_type) return_type->span = p.end_span(colon);
  }
  if (p.token.is_on_new_line) p.push_error(diagnostics::line_terminator_before_arrow(p.cur_span()));
  p.expect(Kind::Arrow);
  return ArrowFunctionHead{.type_parameters = type_parameters,
                           .params = params.params,
                           .return_type = return_type,
                           .is_async = is_async,
                           .start = start};
}

ArenaBox<ArrowFunctionExpression> parse_arrow_function_body(Parser& p, ArrowFunctionHead& head,
                                                            bool allow_return_type_in_arrow) {
  ContextGuard context_guard(p);
  p.set_context(ParserContext::Yield, false);
  p.set_context(ParserContext::Await, head.is_async);
  ArenaBox<FunctionBody> body = ArenaBox<FunctionBody>::none();
  bool concise = !p.at(Kind::LCurly);
  if (!concise) {
    // A block body reaches the next expression through the statement
    // grammar's frames, several times the stack of one expression level.
    ExtraNesting nesting(p, 1);
    body = nesting.exceeded() ? ArenaBox<FunctionBody>{p.build([&] {
      return FunctionBody{.span = Span{0, 0},
                          .directives = p.new_vec<Directive>(),
                          .statements = p.new_vec<Statement>()};
    })}
                              : p.parse_function_body();
  } else {
    // A concise body is three levels of the tree (body, statement,
    // expression) for one level of recursion here.
    DepthGuard body_level(p);
    DepthGuard statement_level(p);
    const std::uint32_t start = p.cur_start();
    Expression expression = body_level.exceeded() || statement_level.exceeded()
                                ? p.placeholder<Expression>()
                                : p.parse_assignment_expression(allow_return_type_in_arrow);
    const Span span = p.end_span(start);
    ArenaVec<Statement> statements = ArenaVec<Statement>::with_capacity(p.allocator, 1);
    statements.push(Statement::from(
        p.build([&] { return ExpressionStatement{.span = span, .expression = expression}; })));
    body = ArenaBox<FunctionBody>{p.build([&] {
      return FunctionBody{
          .span = span, .directives = p.new_vec<Directive>(), .statements = statements};
    })};
  }
  return ArenaBox<ArrowFunctionExpression>{p.build([&] {
    return ArrowFunctionExpression{.span = p.end_span(head.start),
                                   .typeParameters = head.type_parameters,
                                   .params = head.params,
                                   .returnType = head.return_type,
                                   .body = body,
                                   .scope_id = 0,
                                   .expression = concise,
                                   .async = head.is_async,
                                   .pure = false,
                                   .parenthesized = false};
  })};
}

ArenaBox<ArrowFunctionExpression> parse_simple_arrow_function(Parser& p, std::uint32_t start,
                                                              ArenaBox<IdentifierReference> param,
                                                              bool is_async,
                                                              bool allow_return_type_in_arrow) {
  const Span span = param->span;
  ArenaVec<FormalParameter> items = ArenaVec<FormalParameter>::with_capacity(p.allocator, 1);
  items.push(FormalParameter{.span = span,
                             .decorators = p.new_vec<Decorator>(),
                             .pattern = BindingPattern::from(p.build([&] {
                               return BindingIdentifier{
                                   .span = span, .name = param->name, .symbol_id = 0};
                             })),
                             .typeAnnotation = ArenaBox<TSTypeAnnotation>::none(),
                             .initializer = ArenaBox<Expression>::none(),
                             .optional = false,
                             .accessibility = Accessibility::Absent,
                             .readonly = false,
                             .override = false});
  ArenaBox<FormalParameters> params{p.build([&] {
    return FormalParameters{.span = span,
                            .items = items,
                            .rest = ArenaBox<FormalParameterRest>::none(),
                            .kind = FormalParameterKind::ArrowFormalParameters};
  })};
  if (p.token.is_on_new_line) p.push_error(diagnostics::line_terminator_before_arrow(p.cur_span()));
  p.expect(Kind::Arrow);
  ArrowFunctionHead head{.type_parameters = ArenaBox<TSTypeParameterDeclaration>::none(),
                         .params = params,
                         .return_type = ArenaBox<TSTypeAnnotation>::none(),
                         .is_async = is_async,
                         .start = start};
  return parse_arrow_function_body(p, head, allow_return_type_in_arrow);
}

}  // namespace

}  // namespace zyf
