// Left-hand-side expressions: member accesses, calls, tagged templates,
// optional chains and the TypeScript postfix forms after a primary
// expression; `new` expressions and call arguments.
#include "zyf_parser/js/expression_internal.h"

namespace zyf {

namespace {

// Type arguments after an expression, tried under a checkpoint; none when
// they cannot stand here (the attempt leaves no trace).
ArenaBox<TSTypeParameterInstantiation> try_type_arguments(Parser& p) {
  const ParserContext saved = p.context;
  const bool pure = p.lexer.trivia.has_pure_comment;
  const bool no_side_effects = p.lexer.trivia.has_no_side_effects_comment;
  ParserCheckpoint cp = p.checkpoint();
  ArenaBox<TSTypeParameterInstantiation> arguments = p.try_parse_ts_type_arguments_in_expression();
  if (p.has_fatal_error()) {
    p.context = saved;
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
ArenaVec<CallArgument> parse_parenthesized_arguments(Parser& p, bool clear_decorator) {
  const Token open = p.token;
  p.advance(Kind::LParen);
  const ParserContext saved = p.context;
  if (clear_decorator) p.set_context(ParserContext::Decorator, false);
  p.set_context(ParserContext::In, true);
  ArenaVec<CallArgument> arguments = p.parse_call_arguments(open);
  p.context = saved;
  p.expect(Kind::RParen);
  return arguments;
}

// The rest of a member chain, counting every link against the nesting limit.
Expression parse_member_chain(Parser& p, std::uint32_t start, Expression object,
                              bool& in_optional_chain, bool allow_optional_chain,
                              ChainHeight& chain) {
  if (p.has_fatal_error()) return object;
  for (;;) {
    bool optional = false;
    Kind kind = p.token.kind;
    if (kind == Kind::QuestionDot) {
      if (!allow_optional_chain || !is_optional_link_start(peek_token(p).kind)) return object;
      p.advance(Kind::QuestionDot);
      in_optional_chain = true;
      optional = true;
      kind = p.token.kind;
    }
    HeightProbe child(p);
    Expression next;
    if (kind == Kind::Dot || (optional && kind != Kind::LBrack && !kind_is_template_start(kind))) {
      if (kind == Kind::Dot) p.advance(Kind::Dot);
      if (p.at(Kind::PrivateIdentifier)) {
        const PrivateIdentifier property{.span = p.cur_span(), .name = p.str(p.current_string_value())};
        p.bump_any();
        next = Expression::from(p.alloc(PrivateMemberExpression{
            .span = p.end_span(start), .object = object, .property = property, .optional = optional}));
      } else {
        IdentifierName property = p.placeholder<IdentifierName>();
        if (kind_is_identifier_name(p.token.kind)) {
          // A keyword is a plain name here: `a.if`, even escaped as `a.\u0069f`.
          property = IdentifierName{.span = p.cur_span(), .name = p.str(p.current_string_value())};
          p.bump_any();
        } else {
          p.set_unexpected();
        }
        next = Expression::from(p.alloc(StaticMemberExpression{
            .span = p.end_span(start), .object = object, .property = property, .optional = optional}));
      }
    } else if (kind == Kind::LBrack) {
      // A decorator ends before `[`: what follows is a computed member key.
      if (!optional && p.in_context(ParserContext::Decorator)) return object;
      p.advance(Kind::LBrack);
      const ParserContext saved = p.context;
      p.set_context(ParserContext::In, true);
      Expression property = p.parse_expression();
      p.context = saved;
      p.expect(Kind::RBrack);
      next = Expression::from(p.alloc(ComputedMemberExpression{
          .span = p.end_span(start), .object = object, .property = property, .optional = optional}));
    } else if (kind_is_template_start(kind)) {
      Expression tag = object;
      ArenaBox<TSTypeParameterInstantiation> type_arguments =
          ArenaBox<TSTypeParameterInstantiation>::none();
      if (object.is_ts_instantiation_expression()) {
        tag = object.as_ts_instantiation_expression()->expression;
        type_arguments = object.as_ts_instantiation_expression()->typeArguments;
      }
      next = Expression::from(
          p.parse_tagged_template(start, tag, type_arguments, in_optional_chain).ptr);
    } else if (p.is_ts && kind == Kind::Bang && !p.token.is_on_new_line) {
      p.advance(Kind::Bang);
      next = Expression::from(
          p.alloc(TSNonNullExpression{.span = p.end_span(start), .expression = object}));
    } else if (p.is_ts && (kind == Kind::LAngle || kind == Kind::ShiftLeft)) {
      ArenaBox<TSTypeParameterInstantiation> type_arguments = try_type_arguments(p);
      if (!type_arguments) return object;
      next = Expression::from(p.alloc(TSInstantiationExpression{
          .span = p.end_span(start), .expression = object, .typeArguments = type_arguments}));
    } else {
      return object;
    }
    object = next;
    if (!chain.grow(child.height()) || p.has_fatal_error()) return object;
  }
}

}  // namespace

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
  return Expression::from(allocator.alloc_value(ChainExpression{.span = span, .expression = element}));
}

Expression Parser::parse_left_hand_side_expression() {
  const std::uint32_t start = cur_start();
  bool in_optional_chain = false;
  HeightProbe head(*this);
  Expression expression = parse_primary_expression();
  ChainHeight chain(*this, head.height());
  expression = parse_member_chain(*this, start, expression, in_optional_chain, true, chain);
  while (!has_fatal_error()) {
    ArenaBox<TSTypeParameterInstantiation> type_arguments =
        ArenaBox<TSTypeParameterInstantiation>::none();
    bool optional = false;
    HeightProbe child(*this);
    if (at(Kind::QuestionDot)) {
      // A link the member chain left: `?.(`, `?.<T>(` or an error.
      const Span question_dot = cur_span();
      advance(Kind::QuestionDot);
      in_optional_chain = true;
      optional = true;
      if (is_ts) type_arguments = try_type_arguments(*this);
      if (kind_is_template_start(token.kind)) {
        expression = Expression::from(
            parse_tagged_template(start, expression, type_arguments, true).ptr);
        if (!chain.grow(child.height())) break;
        expression = parse_member_chain(*this, start, expression, in_optional_chain, true, chain);
        continue;
      }
      if (!type_arguments && !at(Kind::LParen)) {
        set_fatal_error(diagnostics::identifier_after_optional_chain(question_dot));
        expression = placeholder<Expression>();
        break;
      }
      if (!at(Kind::LParen)) set_expect_error(Kind::LParen);
    } else if (at(Kind::LParen)) {
      if (expression.is_ts_instantiation_expression()) {
        TSInstantiationExpression* instantiation = expression.as_ts_instantiation_expression();
        expression = instantiation->expression;
        type_arguments = instantiation->typeArguments;
      }
    } else {
      break;
    }
    ArenaVec<CallArgument> arguments = parse_parenthesized_arguments(*this, true);
    expression = Expression::from(alloc(CallExpression{.span = end_span(start),
                                                       .callee = expression,
                                                       .typeArguments = type_arguments,
                                                       .arguments = arguments,
                                                       .optional = optional,
                                                       .pure = false}));
    if (!chain.grow(child.height())) break;
    expression = parse_member_chain(*this, start, expression, in_optional_chain, true, chain);
  }

  if (in_optional_chain) {
    if (in_context(ParserContext::Decorator)) {
      push_error(diagnostics::decorator_not_parenthesized(expression.span()));
    }
    if (expression.is_ts_instantiation_expression()) {
      // `a?.b<T>`: the instantiation stays outside the chain.
      TSInstantiationExpression* instantiation = expression.as_ts_instantiation_expression();
      instantiation->expression = map_to_chain_expression(
          allocator, instantiation->expression.span(), instantiation->expression);
    } else {
      expression = map_to_chain_expression(allocator, end_span(start), expression);
    }
  }
  return expression;
}

Expression Parser::parse_member_expression_rest(std::uint32_t start, Expression lhs,
                                                bool& in_optional_chain,
                                                bool allow_optional_chain) {
  ChainHeight chain(*this, 0);
  return parse_member_chain(*this, start, lhs, in_optional_chain, allow_optional_chain, chain);
}

ArenaBox<TaggedTemplateExpression> Parser::parse_tagged_template(
    std::uint32_t start, Expression tag, ArenaBox<TSTypeParameterInstantiation> type_arguments,
    bool in_optional_chain) {
  TemplateLiteral quasi = parse_template_literal(true);
  if (in_optional_chain) push_error(diagnostics::tagged_template_in_optional_chain(quasi.span));
  return ArenaBox<TaggedTemplateExpression>{alloc(TaggedTemplateExpression{
      .span = end_span(start), .tag = tag, .typeArguments = type_arguments, .quasi = quasi})};
}

CallArgument Parser::parse_argument() {
  if (at(Kind::Dot3)) {
    const std::uint32_t start = cur_start();
    advance(Kind::Dot3);
    Expression argument = parse_assignment_expression(true);
    return CallArgument::from(alloc(SpreadElement{.span = end_span(start), .argument = argument}));
  }
  return CallArgument::from(parse_assignment_expression(true));
}

ArenaVec<CallArgument> Parser::parse_call_arguments(Token open_paren) {
  ArenaVec<CallArgument> arguments = new_vec<CallArgument>();
  if (at(Kind::RParen) || is_list_end(token.kind) || has_fatal_error()) return arguments;
  arguments.push(parse_argument());
  while (!at(Kind::RParen) && !is_list_end(token.kind) && !has_fatal_error()) {
    if (!at(Kind::Comma)) {
      set_fatal_error(diagnostics::expect_closing_or_separator(
          kind_to_str(Kind::RParen), kind_to_str(Kind::Comma), kind_to_str(token.kind), cur_span(),
          open_paren.span()));
      break;
    }
    advance(Kind::Comma);
    // A trailing comma is allowed in arguments.
    if (at(Kind::RParen)) break;
    arguments.push(parse_argument());
  }
  return arguments;
}

Expression Parser::parse_new_expression(std::uint32_t start, Span) {
  DepthGuard guard(*this);
  if (guard.exceeded()) return placeholder<Expression>();
  const std::uint32_t callee_start = cur_start();
  const Kind callee_kind = token.kind;
  HeightProbe head(*this);
  Expression callee = parse_primary_expression();
  ChainHeight chain(*this, head.height());
  // `?.` may not continue a callee; it is reported below.
  bool in_optional_chain = false;
  callee = parse_member_chain(*this, callee_start, callee, in_optional_chain, false, chain);

  ArenaBox<TSTypeParameterInstantiation> type_arguments =
      ArenaBox<TSTypeParameterInstantiation>::none();
  if (callee.is_ts_instantiation_expression()) {
    TSInstantiationExpression* instantiation = callee.as_ts_instantiation_expression();
    callee = instantiation->expression;
    type_arguments = instantiation->typeArguments;
  }
  ArenaVec<CallArgument> arguments = new_vec<CallArgument>();
  if (at(Kind::LParen)) {
    // Unlike a call, `new` keeps the decorator context in its arguments.
    arguments = parse_parenthesized_arguments(*this, false);
  } else if (at(Kind::QuestionDot)) {
    return fatal_error<Expression>(diagnostics::optional_chain_after_new(cur_span()));
  }
  if (callee_kind == Kind::Import && callee.is_import_expression()) {
    push_error(diagnostics::new_dynamic_import(Span{callee.span().start, prev_token_end}));
  }
  return Expression::from(alloc(NewExpression{.span = end_span(start),
                                              .callee = callee,
                                              .typeArguments = type_arguments,
                                              .arguments = arguments,
                                              .pure = false}));
}

}  // namespace zyf
