// Left-hand-side expressions: member accesses, calls, tagged templates,
// optional chains and the TypeScript postfix forms after a primary
// expression; `new` expressions and call arguments.
#include "zyf_parser/delimited_list.h"
#include "zyf_parser/js/expression_internal.h"

namespace zyf {

namespace {

// Not cloned: g++'s clone with the token split into its fields costs more per
// call. clang makes no such clone and knows no such attribute.
#if defined(__clang__)
ArenaVec<CallArgument> parse_call_arguments(Parser& p, Token open_paren);
#else
[[gnu::noclone]] ArenaVec<CallArgument> parse_call_arguments(Parser& p, Token open_paren);
#endif
ArenaBox<TaggedTemplateExpression> parse_tagged_template(
    Parser& p, std::uint32_t start, Expression tag,
    ArenaBox<TSTypeParameterInstantiation> type_arguments, bool in_optional_chain);

// Type arguments after an expression, tried under a checkpoint; none when
// they cannot stand here (the attempt leaves no trace).
ArenaBox<TSTypeParameterInstantiation> try_type_arguments(Parser& p) {
  const bool pure = p.lexer.trivia.has_pure_comment;
  const bool no_side_effects = p.lexer.trivia.has_no_side_effects_comment;
  ParserCheckpoint cp = p.checkpoint();
  ArenaBox<TSTypeParameterInstantiation> arguments = p.try_parse_ts_type_arguments_in_expression();
  if (p.has_fatal_error()) {
    p.rewind(std::move(cp));
    p.lexer.trivia.has_pure_comment = pure;
    p.lexer.trivia.has_no_side_effects_comment = no_side_effects;
    return ArenaBox<TSTypeParameterInstantiation>::none();
  }
  p.commit(std::move(cp));
  return arguments;
}

// What may follow `?.` as the link of an optional chain.
bool is_optional_link_start(Kind kind) {
  return kind == Kind::LBrack || kind_is_identifier_name(kind) || kind_is_number(kind) ||
         kind == Kind::Str || kind_is_template_start(kind) || kind == Kind::PrivateIdentifier;
}

// The arguments between parentheses, `(` current; `In` holds inside them.
// Inline, so that a call reads its arguments and builds its node in one frame.
[[gnu::always_inline]] inline ArenaVec<CallArgument> parse_parenthesized_arguments(
    Parser& p, bool clear_decorator) {
  const Token open = p.token;
  // Neither `(` nor `)` is ever written with escapes.
  p.bump_any();
  ArenaVec<CallArgument> arguments;
  {
    ContextGuard context_guard(p);
    if (clear_decorator) p.set_context(ParserContext::Decorator, false);
    p.set_context(ParserContext::In, true);
    ExtraNesting nesting(p, 2);
    arguments = parse_call_arguments(p, open);
  }
  if (!p.at(Kind::RParen)) [[unlikely]]
    p.set_expect_error(Kind::RParen);
  p.bump_any();
  return arguments;
}

Expression make_call(Parser& p, std::uint32_t start, Expression callee,
                     ArenaBox<TSTypeParameterInstantiation> type_arguments,
                     ArenaVec<CallArgument> arguments, bool optional) {
  return Expression::from(p.build([&] {
    return CallExpression{.span = p.end_span(start),
                          .callee = callee,
                          .typeArguments = type_arguments,
                          .arguments = arguments,
                          .optional = optional,
                          .pure = false};
  }));
}

[[gnu::noinline]] CallArgument parse_spread_argument(Parser& p) {
  const std::uint32_t start = p.cur_start();
  p.advance(Kind::Ellipsis);
  Expression argument = p.parse_assignment_expression(true);
  return CallArgument::from(
      p.build([&] { return SpreadElement{.span = p.end_span(start), .argument = argument}; }));
}

// One argument of a call or `new`: spread or not.
CallArgument parse_argument(Parser& p) {
  if (p.at(Kind::Ellipsis)) return parse_spread_argument(p);
  return CallArgument::from(p.parse_assignment_expression(true));
}

// `object.property`, the property read.
Expression make_static_member(Parser& p, std::uint32_t start, Expression object,
                              IdentifierName property, bool optional) {
  return Expression::from(p.build([&] {
    return StaticMemberExpression{
        .span = p.end_span(start), .object = object, .property = property, .optional = optional};
  }));
}

// `.name` or `.#name` (or the name after `?.`): the property token is
// taken as a name whatever its kind, so `a.if` and `a.\u0069f` are plain.
[[gnu::noinline]] Expression parse_static_member(Parser& p, std::uint32_t start, Expression object,
                                                 bool optional) {
  if (p.at(Kind::PrivateIdentifier)) {
    const PrivateIdentifier property{.span = p.cur_span(), .name = p.str(p.current_string_value())};
    p.bump_any();
    return Expression::from(p.build([&] {
      return PrivateMemberExpression{
          .span = p.end_span(start), .object = object, .property = property, .optional = optional};
    }));
  }
  return make_static_member(p, start, object, p.parse_identifier_name(), optional);
}

[[gnu::noinline]] Expression finish_computed_member(Parser& p, std::uint32_t start,
                                                    Expression object, Expression property,
                                                    bool optional) {
  p.expect(Kind::RBrack);
  return Expression::from(p.build([&] {
    return ComputedMemberExpression{
        .span = p.end_span(start), .object = object, .property = property, .optional = optional};
  }));
}

[[gnu::noinline]] Expression parse_computed_member(Parser& p, std::uint32_t start,
                                                   Expression object, bool optional) {
  ExtraNesting nesting(p, 2);
  p.advance(Kind::LBrack);
  Expression property = p.parse_expression_with_in();
  return finish_computed_member(p, start, object, property, optional);
}

[[gnu::noinline]] Expression parse_template_link(Parser& p, std::uint32_t start, Expression object,
                                                 bool in_optional_chain) {
  Expression tag = object;
  ArenaBox<TSTypeParameterInstantiation> type_arguments =
      ArenaBox<TSTypeParameterInstantiation>::none();
  if (object.is_ts_instantiation_expression()) {
    tag = object.as_ts_instantiation_expression()->expression;
    type_arguments = object.as_ts_instantiation_expression()->typeArguments;
  }
  return Expression::from(
      parse_tagged_template(p, start, tag, type_arguments, in_optional_chain).ptr);
}

// `a!` and `a<T>` in TypeScript; absent when `<` does not begin type arguments.
[[gnu::noinline]] Expression parse_typescript_link(Parser& p, std::uint32_t start,
                                                   Expression object) {
  if (p.at(Kind::Bang)) {
    p.advance(Kind::Bang);
    return Expression::from(p.build(
        [&] { return TSNonNullExpression{.span = p.end_span(start), .expression = object}; }));
  }
  ArenaBox<TSTypeParameterInstantiation> type_arguments = try_type_arguments(p);
  if (!type_arguments) return Expression::absent();
  return Expression::from(p.build([&] {
    return TSInstantiationExpression{
        .span = p.end_span(start), .expression = object, .typeArguments = type_arguments};
  }));
}

// The rest of a member chain, counting every link against the nesting limit.
Expression parse_member_chain(Parser& p, std::uint32_t start, Expression object,
                              bool& in_optional_chain, bool allow_optional_chain,
                              ChainHeight& chain) {
  while (!p.has_fatal_error()) {
    bool optional = false;
    Kind kind = p.token.kind;
    if (kind == Kind::QuestionDot) {
      if (!allow_optional_chain || !is_optional_link_start(peek_token(p).kind)) break;
      p.advance(Kind::QuestionDot);
      in_optional_chain = true;
      optional = true;
      kind = p.token.kind;
    }
    // How far below the new node its children reach: a child parsed through
    // a guarded entry counts that entry's level in its measured height. A
    // probe runs only around a link that may raise the height; a plain
    // `.name` reaches one level below, and a token that ends the chain
    // leaves the height as it was.
    std::uint32_t levels;
    if (kind == Kind::LBrack) {
      // A decorator ends before `[`: what follows is a computed member key.
      if (!optional && p.in_context(ParserContext::Decorator)) break;
      HeightProbe child(p);
      object = parse_computed_member(p, start, object, optional);
      levels = child.height();
    } else if (kind_is_template_start(kind)) {
      HeightProbe child(p);
      object = parse_template_link(p, start, object, in_optional_chain);
      levels = child.height() + 2;
    } else if (kind == Kind::Dot || optional) {
      if (object.is_ts_instantiation_expression()) [[unlikely]] {
        // `a<T>.b`: the type arguments cannot stand before a property read.
        p.push_error(diagnostics::instantiation_property_access(
            object.as_ts_instantiation_expression()->typeArguments->span));
      }
      // `.` is never written with escapes.
      if (kind == Kind::Dot) p.bump_any();
      if (kind_is_identifier_name(p.token.kind)) [[likely]] {
        // parse_static_member's common case, `.name`, built in place.
        object = make_static_member(p, start, object, read_identifier_name(p), optional);
        levels = 1;
      } else {
        HeightProbe child(p);
        object = parse_static_member(p, start, object, optional);
        levels = child.height() + 1;
      }
    } else if (p.is_ts && ((kind == Kind::Bang && !p.token.is_on_new_line) ||
                           kind == Kind::LessThan || kind == Kind::ShiftLeft)) {
      HeightProbe child(p);
      Expression next = parse_typescript_link(p, start, object);
      if (next.is_absent()) break;
      object = next;
      levels = child.height() + 2;
    } else {
      break;
    }
    if (!chain.grow(levels)) break;
  }
  return object;
}

// `?.` that the member chain left for a call: `?.(`, `?.<T>(`, or an error.
[[gnu::noinline]] Expression parse_optional_call_link(Parser& p, std::uint32_t start,
                                                      Expression callee, bool& in_optional_chain) {
  const Span question_dot = p.cur_span();
  p.advance(Kind::QuestionDot);
  in_optional_chain = true;
  ArenaBox<TSTypeParameterInstantiation> type_arguments =
      ArenaBox<TSTypeParameterInstantiation>::none();
  if (p.is_ts) type_arguments = try_type_arguments(p);
  if (kind_is_template_start(p.token.kind)) {
    return Expression::from(parse_tagged_template(p, start, callee, type_arguments, true).ptr);
  }
  if (!type_arguments && !p.at(Kind::LParen)) {
    p.set_fatal_error(diagnostics::identifier_after_optional_chain(question_dot));
    return p.placeholder<Expression>();
  }
  if (!p.at(Kind::LParen)) p.set_expect_error(Kind::LParen);
  const ArenaVec<CallArgument> arguments = parse_parenthesized_arguments(p, true);
  return make_call(p, start, callee, type_arguments, arguments, true);
}

// A call from its `(`, the arguments parsed and the node built in one frame:
// the most common link after a primary expression.
[[gnu::noinline]] Expression parse_call(Parser& p, std::uint32_t start, Expression callee) {
  ArenaBox<TSTypeParameterInstantiation> type_arguments =
      ArenaBox<TSTypeParameterInstantiation>::none();
  if (callee.is_ts_instantiation_expression()) [[unlikely]] {
    TSInstantiationExpression* instantiation = callee.as_ts_instantiation_expression();
    callee = instantiation->expression;
    type_arguments = instantiation->typeArguments;
  }
  const ArenaVec<CallArgument> arguments = parse_parenthesized_arguments(p, true);
  return make_call(p, start, callee, type_arguments, arguments, false);
}

[[gnu::noinline]] Expression wrap_optional_chain(Parser& p, std::uint32_t start,
                                                 Expression expression) {
  if (p.in_context(ParserContext::Decorator)) {
    p.push_error(diagnostics::decorator_not_parenthesized(expression.span()));
  }
  if (expression.is_ts_instantiation_expression()) {
    // `a?.b<T>`: the instantiation stays outside the chain.
    TSInstantiationExpression* instantiation = expression.as_ts_instantiation_expression();
    instantiation->expression = map_to_chain_expression(
        p.allocator, instantiation->expression.span(), instantiation->expression);
    return expression;
  }
  return map_to_chain_expression(p.allocator, p.end_span(start), expression);
}

}  // namespace

Expression parse_left_hand_side_rest(Parser& p, std::uint32_t start, Expression expression,
                                     std::uint32_t head_height) {
  bool in_optional_chain = false;
  ChainHeight chain(p, head_height);
  // The member chain is entered only at a token that may continue it (a
  // call's `(` and the token after a call mostly do not).
  if (may_continue_chain_without_call(p.token.kind, p.is_ts)) {
    expression = parse_member_chain(p, start, expression, in_optional_chain, true, chain);
  }
  // The probe of a link's height is taken only at a link: the token that
  // ends the chain leaves the height as it was.
  while (!p.has_fatal_error() && (p.at(Kind::LParen) || p.at(Kind::QuestionDot))) {
    std::uint32_t levels;
    {
      HeightProbe child(p);
      if (p.at(Kind::QuestionDot)) {
        expression = parse_optional_call_link(p, start, expression, in_optional_chain);
        if (p.has_fatal_error()) break;
      } else {
        expression = parse_call(p, start, expression);
      }
      levels = child.height() + (expression.is_tagged_template_expression() ? 2 : 0);
    }
    if (!chain.grow(levels)) break;
    if (may_continue_chain_without_call(p.token.kind, p.is_ts)) {
      expression = parse_member_chain(p, start, expression, in_optional_chain, true, chain);
    }
  }
  if (in_optional_chain) expression = wrap_optional_chain(p, start, expression);
  return expression;
}

Expression map_to_chain_expression(Allocator& allocator, Span span, Expression expression) {
  ChainElement element;
  switch (expression.tag) {
    case ExpressionTag::CallExpression:
      element = ChainElement::from(expression.as_call_expression());
      break;
    case ExpressionTag::ComputedMemberExpression:
      element = ChainElement::from(expression.as_computed_member_expression());
      break;
    case ExpressionTag::StaticMemberExpression:
      element = ChainElement::from(expression.as_static_member_expression());
      break;
    case ExpressionTag::PrivateMemberExpression:
      element = ChainElement::from(expression.as_private_member_expression());
      break;
    case ExpressionTag::TSNonNullExpression:
      element = ChainElement::from(expression.as_ts_non_null_expression());
      break;
    default:
      return expression;
  }
  return Expression::from(
      allocator.alloc_value(ChainExpression{.span = span, .expression = element}));
}

Expression Parser::parse_left_hand_side_expression() { return left_hand_side_expression(*this); }

namespace {

ArenaBox<TaggedTemplateExpression> parse_tagged_template(
    Parser& p, std::uint32_t start, Expression tag,
    ArenaBox<TSTypeParameterInstantiation> type_arguments, bool in_optional_chain) {
  // Built in place: the template is parsed straight into its arena record.
  auto* node = static_cast<TaggedTemplateExpression*>(
      p.allocator.alloc(sizeof(TaggedTemplateExpression), alignof(TaggedTemplateExpression)));
  ::new (&node->quasi) TemplateLiteral(p.parse_template_literal(true));
  if (in_optional_chain) {
    p.push_error(diagnostics::tagged_template_in_optional_chain(node->quasi.span));
  }
  node->span = p.end_span(start);
  node->tag = tag;
  node->typeArguments = type_arguments;
  return ArenaBox<TaggedTemplateExpression>{node};
}

ArenaVec<CallArgument> parse_call_arguments(Parser& p, Token open_paren) {
  if (p.at(Kind::RParen) || is_list_end(p.token.kind) || p.has_fatal_error()) {
    return p.new_vec<CallArgument>();
  }
  const CallArgument first = parse_argument(p);
  if (p.at(Kind::RParen)) {
    // The most common list, one argument, is allocated at its length
    // without a pass through the scratch stack.
    ArenaVec<CallArgument> list = ArenaVec<CallArgument>::with_capacity(p.allocator, 1);
    list.push(first);
    return list;
  }
  ScratchList<CallArgument> arguments = p.scratch_list<CallArgument>();
  arguments.push(first);
  // A trailing comma is allowed in arguments.
  parse_delimited_list_tail(p, Kind::RParen, open_paren.span(),
                            [&] { arguments.push(parse_argument(p)); });
  return arguments.finish(p.allocator);
}

// The arguments and the node of `new callee(...)`.
[[gnu::noinline]] Expression finish_new_expression(Parser& p, std::uint32_t start, bool import_call,
                                                   Expression callee) {
  ArenaBox<TSTypeParameterInstantiation> type_arguments =
      ArenaBox<TSTypeParameterInstantiation>::none();
  if (callee.is_ts_instantiation_expression()) {
    TSInstantiationExpression* instantiation = callee.as_ts_instantiation_expression();
    callee = instantiation->expression;
    type_arguments = instantiation->typeArguments;
  }
  ArenaVec<CallArgument> arguments = p.new_vec<CallArgument>();
  if (p.at(Kind::LParen)) {
    // Unlike a call, `new` keeps the decorator context in its arguments.
    arguments = parse_parenthesized_arguments(p, false);
  } else if (p.at(Kind::QuestionDot)) {
    return p.fatal_error<Expression>(diagnostics::optional_chain_after_new(p.cur_span()));
  }
  if (import_call) {
    p.push_error(diagnostics::new_dynamic_import(Span{callee.span().start, p.prev_token_end}));
  }
  return Expression::from(p.build([&] {
    return NewExpression{.span = p.end_span(start),
                         .callee = callee,
                         .typeArguments = type_arguments,
                         .arguments = arguments,
                         .pure = false};
  }));
}

}  // namespace

Expression Parser::parse_new_expression(std::uint32_t start, Span) {
  DepthGuard guard(*this);
  if (guard.exceeded()) return placeholder<Expression>();
  const std::uint32_t callee_start = cur_start();
  const Kind callee_kind = token.kind;
  HeightProbe head(*this);
  Expression callee = parse_primary_expression();
  // `new import(...)` is no constructor call, nor is `new import(...).x`.
  const bool import_call = callee_kind == Kind::Import && callee.is_import_expression();
  if (may_continue_chain(token.kind, is_ts) && !at(Kind::LParen)) {
    // `?.` may not continue a callee; it is reported with the arguments.
    ChainHeight chain(*this, head.height());
    bool in_optional_chain = false;
    callee = parse_member_chain(*this, callee_start, callee, in_optional_chain, false, chain);
  }
  return finish_new_expression(*this, start, import_call, callee);
}

}  // namespace zyf
