// Type parameter lists, type argument lists (in types, and after
// expressions), type annotations, return types with type predicates, and
// `implements` lists.
#include "zyf_parser/delimited_list.h"
#include "zyf_parser/diagnostics.h"
#include "zyf_parser/parser.h"
#include "zyf_parser/ts/ts_internal.h"

namespace zyf {

namespace {

// The types up to `>`; `open` is the `<` (for the error's label).
ArenaVec<TSType> parse_ts_type_list(Parser& p, Token open);
// Declared ahead because Parser::parse_ts_type_parameters calls it from a lambda before its
// definition further down.
TSTypeParameter parse_ts_type_parameter(Parser& p);

// A token that reads as a plain reference to a binding here: an identifier,
// or `yield` / `await` where they are not operators.
constexpr bool kind_is_plain_identifier_reference(Kind kind, bool in_yield, bool in_await) {
  // The two flags are the Yield and Await contexts of the parser. Inside a generator `yield` is an
  // operator, so `in_yield` makes it fail the test, while outside one it can name a variable.
  return kind == Kind::Ident || (kind == Kind::Yield && !in_yield) ||
         (kind == Kind::Await && !in_await);
}

// May the type arguments just read after an expression stand before the
// current token? `f<T>(x)` and `f<T> || g` keep them; `a < b > c` and
// `a<b>-1` are comparisons.
bool type_arguments_may_precede(Parser& p) {
  const Kind kind = p.cur_kind();
  // The answer comes in three stages, and their order matters. Tokens in this first switch decide
  // by themselves, then a line break decides, and only then do the tokens that must share the line
  // with `>` get a say.
  switch (kind) {
    case Kind::LParen:
    case Kind::NoSubstitutionTemplate:
    case Kind::TemplateHead:
      return true;
    case Kind::LessThan:
    case Kind::GreaterThan:
    case Kind::Plus:
    case Kind::Minus:
      return false;
    default:
      break;
  }
  // A `-` on the next line has already been refused above, but a `true` or a name on the next line
  // starts a new statement, so `f<T>` keeps its arguments there. The same `true` on the same line
  // is refused below.
  if (p.token.is_on_new_line) return true;
  switch (kind) {
    // `f<T> in o` keeps the arguments whatever the context, as the
    // TypeScript compiler does.
    case Kind::In:
    case Kind::Instanceof:
    case Kind::Amp:
    case Kind::Caret:
    case Kind::Equals:
    case Kind::StrictEquals:
    case Kind::NotEquals:
    case Kind::StrictNotEquals:
    case Kind::GreaterThanEquals:
    case Kind::LessThanEquals:
    case Kind::Percent:
    case Kind::Pipe:
    case Kind::ShiftLeft:
    case Kind::ShiftRight:
    case Kind::UnsignedShiftRight:
    case Kind::Slash:
    case Kind::Star:
    case Kind::Exponent:
      return true;
    // Each of these can begin an operand or cannot follow a complete expression, so `a < b > this`
    // is read as two comparisons.
    case Kind::True:
    case Kind::False:
    case Kind::Null:
    case Kind::Str:
    case Kind::RegExp:
    case Kind::Class:
    case Kind::Function:
    case Kind::New:
    case Kind::Super:
    case Kind::This:
    case Kind::LBrack:
    case Kind::LCurly:
    case Kind::SlashAssign:
    case Kind::Await:
    case Kind::Delete:
    case Kind::Typeof:
    case Kind::Void:
    case Kind::Private:
    case Kind::Yield:
    case Kind::Bang:
    case Kind::Tilde:
    case Kind::Increment:
    case Kind::Decrement:
    case Kind::At:
      return false;
    // `import.meta` and `import(x)` are expressions and so could be the right operand of `>`. An
    // `import` followed by anything else is not an operand here, and the arguments stay.
    case Kind::Import: {
      const Kind next = p.lexer.lookahead().kind;
      return next != Kind::Dot && next != Kind::LessThan && next != Kind::LParen;
    }
    default:
      // A number or a plain name would be the right operand of `>`, as in `a < b > c`. What is
      // left, such as `)`, `,`, `;` or `||`, cannot start an operand, so the arguments are kept.
      if (kind_is_number(kind)) return false;
      return !kind_is_plain_identifier_reference(kind, p.in_context(ParserContext::Yield),
                                                 p.in_context(ParserContext::Await));
  }
}

// Splits a `<=`, `<<` or `<<=` token so that a `<` is current.
void split_left_angle(Parser& p) {
  // The length of the whole compound token in bytes, which relex_as_left_angle needs to find its
  // way back: 2 for `<=` and `<<`, 3 for `<<=`.
  std::uint32_t length;
  switch (p.cur_kind()) {
    case Kind::LessThanEquals:
    case Kind::ShiftLeft:
      length = 2;
      break;
    case Kind::ShiftLeftAssign:
      length = 3;
      break;
    // A plain `<` and every unrelated token are left alone, so callers may call this without
    // testing the token first.
    default:
      return;
  }
  // The relexed token replaces the current one entirely, so the line-break flag is saved first and
  // put back after. Later checks for a token on a new line depend on it.
  const bool on_new_line = p.token.is_on_new_line;
  p.token = p.lexer.relex_as_left_angle(length);
  p.token.is_on_new_line = on_new_line;
}

}  // namespace

ArenaBox<TSTypeParameterDeclaration> Parser::parse_ts_type_parameters() {
  // Nothing is consumed when there is no list, so callers can call this wherever a list is
  // optional.
  if (!is_ts || !at(Kind::LessThan)) return ArenaBox<TSTypeParameterDeclaration>::none();
  // Taken before the advance because it serves twice: as the label for an unclosed list and as the
  // start of the declaration's span.
  const Span open = cur_span();
  advance(Kind::LessThan);
  ArenaVec<TSTypeParameter> params = new_vec<TSTypeParameter>();
  parse_delimited_list(*this, Kind::GreaterThan, open,
                       [&] { params.push(parse_ts_type_parameter(*this)); });
  expect(Kind::GreaterThan);
  TSTypeParameterDeclaration* declaration = build(
      [&] { return TSTypeParameterDeclaration{.span = end_span(open.start), .params = params}; });
  // `<>` is reported with push_error and not as a fatal error. The declaration is returned with no
  // parameters and parsing goes on.
  if (params.size() == 0) push_error(diagnostics::empty_type_parameter_list(declaration->span));
  return ArenaBox<TSTypeParameterDeclaration>{declaration};
}

namespace {

TSTypeParameter parse_ts_type_parameter(Parser& p) {
  const std::uint32_t start = p.cur_start();
  // Modifiers are read together first and checked by verify_type_parameter_modifiers afterwards.
  // Only `in`, `out` and `const` are carried into the node.
  Modifiers modifiers = p.parse_class_element_modifiers(true, false);
  p.verify_type_parameter_modifiers(modifiers);
  BindingIdentifier name = p.parse_binding_identifier();
  TSType constraint = TSType::absent();
  TSType default_type = TSType::absent();
  // The constraint has to come before the default. In `T = A extends B ? C : D` the `extends` is
  // therefore part of the default type, and the constraint stays absent.
  if (p.eat(Kind::Extends)) constraint = p.parse_ts_type();
  if (p.eat(Kind::Assign)) default_type = p.parse_ts_type();
  return TSTypeParameter{.span = p.end_span(start),
                         .name = name,
                         .constraint = constraint,
                         .default_ = default_type,
                         .in_ = modifiers.contains(ModifierKind::In),
                         .out_ = modifiers.contains(ModifierKind::Out),
                         .const_ = modifiers.contains(ModifierKind::Const)};
}

}  // namespace

ArenaBox<TSTypeParameterInstantiation> Parser::parse_ts_type_arguments() {
  // Only a lone `<` is recognised here. A `<<` gives none, which is why
  // parse_ts_type_reference_arguments splits the token before it calls this.
  if (!at(Kind::LessThan)) return ArenaBox<TSTypeParameterInstantiation>::none();
  const Token open = token;
  advance(Kind::LessThan);
  ArenaVec<TSType> params = parse_ts_type_list(*this, open);
  expect(Kind::GreaterThan);
  TSTypeParameterInstantiation* arguments = build(
      [&] { return TSTypeParameterInstantiation{.span = end_span(open.start), .params = params}; });
  // Like an empty parameter list, `A<>` still yields a node, with an error beside it.
  if (params.size() == 0) push_error(diagnostics::empty_type_argument_list(arguments->span));
  return ArenaBox<TSTypeParameterInstantiation>{arguments};
}

ArenaBox<TSTypeParameterInstantiation> Parser::parse_ts_type_reference_arguments() {
  // A `<` on the next line does not belong to the name before it: in an interface it can start a
  // generic call signature. The test comes before the split because splitting changes the current
  // token.
  if (token.is_on_new_line || has_fatal_error())
    return ArenaBox<TSTypeParameterInstantiation>::none();
  // In `A<<T>(x: T) => void>` the lexer gives `<<`. Once split, the first `<` opens the arguments
  // and the second starts a generic function type.
  split_left_angle(*this);
  return parse_ts_type_arguments();
}

namespace {

ArenaVec<TSType> parse_ts_type_list(Parser& p, Token open) {
  ArenaVec<TSType> types = p.new_vec<TSType>();
  // The closing `>` is left current for the caller. try_parse_ts_type_arguments_in_expression has
  // to look at what follows it before it is consumed.
  parse_delimited_list(p, Kind::GreaterThan, open.span(), [&] { types.push(p.parse_ts_type()); });
  return types;
}

}  // namespace

// Each refusal goes through unexpected, possibly after tokens have been consumed. A caller that
// wants to read `<` as an operator instead needs a checkpoint from before the call.
ArenaBox<TSTypeParameterInstantiation> Parser::try_parse_ts_type_arguments_in_expression() {
  using Result = ArenaBox<TSTypeParameterInstantiation>;
  if (has_fatal_error()) return unexpected<Result>();
  switch (cur_kind()) {
    case Kind::LessThan:
      break;
    case Kind::LessThanEquals:
    case Kind::ShiftLeft:
    case Kind::ShiftLeftAssign:
      split_left_angle(*this);
      break;
    default:
      return unexpected<Result>();
  }
  const Token open = token;
  advance(Kind::LessThan);
  ArenaVec<TSType> params = parse_ts_type_list(*this, open);
  if (!has_fatal_error() && at(Kind::GreaterThan)) {
    // The lexer reads `>` alone; what follows it in the source decides
    // whether the operator `>=`, `>>=` or `>>>=` was written.
    const std::string_view rest = source_text.substr(token.end);
    // In `a<b>=c` the rest is `=c`, so the `>` was half of `>=`. In `f<T> = x` the rest begins
    // with a space and passes. A plain `>>` needs no test here, since the second `>` is refused by
    // type_arguments_may_precede.
    if (rest.starts_with("=") || rest.starts_with(">=") || rest.starts_with(">>=")) {
      return unexpected<Result>();
    }
  }
  expect(Kind::GreaterThan);
  // The `>` must already be consumed here, because type_arguments_may_precede judges the token
  // after it.
  if (has_fatal_error() || !type_arguments_may_precede(*this)) return unexpected<Result>();
  TSTypeParameterInstantiation* arguments = build(
      [&] { return TSTypeParameterInstantiation{.span = end_span(open.start), .params = params}; });
  // Pushed only once the reading has been accepted, so a refused attempt does not add this error.
  if (params.size() == 0) push_error(diagnostics::empty_type_argument_list(arguments->span));
  return Result{arguments};
}

ArenaBox<TSTypeAnnotation> Parser::parse_ts_type_annotation() {
  if (!is_ts || !at(Kind::Colon)) return ArenaBox<TSTypeAnnotation>::none();
  // Annotations nest through parameter lists and members, whose frames
  // count here.
  DepthGuard guard(*this);
  if (guard.exceeded()) return ArenaBox<TSTypeAnnotation>::none();
  // The span includes the colon: for `x: T` it starts at `:`, not at `T`.
  const std::uint32_t start = cur_start();
  advance(Kind::Colon);
  TSType type = parse_ts_type();
  return ArenaBox<TSTypeAnnotation>{
      build([&] { return TSTypeAnnotation{.span = end_span(start), .typeAnnotation = type}; })};
}

namespace {

// At a name: `x is T` or `this is T` on one line gives a predicate; else
// the parser comes back to the name and the type is read from it.
[[gnu::noinline]] TSType parse_return_type_at_name(Parser& p) {
  // The name has to be consumed before it is known whether `is` follows, so the way back is kept.
  ParserCheckpoint cp = p.checkpoint();
  const std::uint32_t name_start = p.cur_start();
  TSTypePredicateName name =
      p.at(Kind::This)
          ? TSTypePredicateName::from_this(p.cur_span())
          : TSTypePredicateName::from(p.build([&] {
              return IdentifierName{.span = p.cur_span(), .name = p.str(p.current_string_value())};
            }));
  // The name node is built before this step because it takes its span and text from the current
  // token. Passing the token's own kind lets keywords through as names.
  p.advance(p.cur_kind());
  // For `asserts x is T` the second token is `x`, so the whole is handed to parse_ts_type. In
  // `asserts is T`, however, `asserts` is itself the parameter name and the predicate is built
  // here.
  if (!p.at(Kind::Is) || p.token.is_on_new_line) {
    p.rewind(std::move(cp));
    return p.parse_ts_type();
  }
  p.commit(std::move(cp));
  p.advance(Kind::Is);
  TSType asserted = p.parse_ts_type();
  // There is no colon before the asserted type, so this annotation has exactly the span of the
  // type.
  TSTypeAnnotation* annotation = p.build(
      [&] { return TSTypeAnnotation{.span = asserted.span(), .typeAnnotation = asserted}; });
  return TSType::from(p.build([&] {
    return TSTypePredicate{.span = p.end_span(name_start),
                           .parameterName = name,
                           .typeAnnotation = ArenaBox<TSTypeAnnotation>{annotation},
                           .asserts = false};
  }));
}

}  // namespace

ArenaBox<TSTypeAnnotation> Parser::parse_ts_return_type() {
  // The token just consumed is the `:` or the `=>`, neither of which can be
  // written with escapes: its start follows from its last byte.
  const std::uint32_t end = prev_token_end;
  // With the previous token ending at offset 12, a `>` at 11 means `=>` and a start of 10;
  // otherwise it was `:` and the start is 11. This holds only when the function is called directly
  // after consuming one of the two.
  const std::uint32_t start = end >= 2 && source_text[end - 1] == '>' ? end - 2 : end - 1;
  ContextGuard context_guard(*this);
  // A return type may be a conditional type even when the function type stands in an `extends`
  // clause. The guard puts the outer setting back on return.
  set_context(ParserContext::DisallowConditionalTypes, false);
  // Only a name can begin `x is T`. For other tokens, such as `{` or `(`, the checkpoint is not
  // taken.
  TSType type =
      kind_is_identifier_name(cur_kind()) ? parse_return_type_at_name(*this) : parse_ts_type();
  return ArenaBox<TSTypeAnnotation>{
      build([&] { return TSTypeAnnotation{.span = end_span(start), .typeAnnotation = type}; })};
}

TSType Parser::parse_ts_this_type_predicate(std::uint32_t start, Span this_span) {
  // The caller has already consumed `this` and passes its span; `is` must be current.
  advance(Kind::Is);
  TSType asserted = parse_ts_type();
  TSTypeAnnotation* annotation =
      build([&] { return TSTypeAnnotation{.span = asserted.span(), .typeAnnotation = asserted}; });
  return TSType::from(build([&] {
    return TSTypePredicate{.span = end_span(start),
                           .parameterName = TSTypePredicateName::from_this(this_span),
                           .typeAnnotation = ArenaBox<TSTypeAnnotation>{annotation},
                           .asserts = false};
  }));
}

TSType Parser::parse_ts_asserts_predicate(std::uint32_t start) {
  // The caller has consumed `asserts`, and `start` is where the finished predicate's span begins.
  TSTypePredicateName name;
  if (at(Kind::This)) {
    name = TSTypePredicateName::from_this(cur_span());
    advance(Kind::This);
  } else if (kind_is_identifier_name(cur_kind())) {
    name = TSTypePredicateName::from(build(
        [&] { return IdentifierName{.span = cur_span(), .name = str(current_string_value())}; }));
    advance(cur_kind());
  } else {
    // The predicate needs a name, so a placeholder fills the field after the error is set.
    set_unexpected();
    name = TSTypePredicateName::from(alloc(placeholder<IdentifierName>()));
  }
  // `asserts x` without `is` is complete by itself. The missing annotation is what tells it apart
  // from `asserts x is T`.
  ArenaBox<TSTypeAnnotation> annotation = ArenaBox<TSTypeAnnotation>::none();
  if (eat(Kind::Is)) {
    TSType asserted = parse_ts_type();
    annotation = ArenaBox<TSTypeAnnotation>{build(
        [&] { return TSTypeAnnotation{.span = asserted.span(), .typeAnnotation = asserted}; })};
  }
  return TSType::from(build([&] {
    return TSTypePredicate{.span = end_span(start),
                           .parameterName = name,
                           .typeAnnotation = annotation,
                           .asserts = true};
  }));
}

ArenaVec<TSClassImplements> Parser::parse_ts_implements_clause() {
  expect(Kind::Implements);
  ArenaVec<TSClassImplements> list = new_vec<TSClassImplements>();
  // At least one name is required, and each comma requires another. An empty clause or a trailing
  // comma therefore ends up in parse_ts_type_name with no name to read.
  do {
    const std::uint32_t start = cur_start();
    TSTypeName name = parse_ts_type_name();
    ArenaBox<TSTypeParameterInstantiation> arguments = parse_ts_type_reference_arguments();
    list.push(
        TSClassImplements{.span = end_span(start), .expression = name, .typeArguments = arguments});
  } while (eat(Kind::Comma));
  return list;
}

}  // namespace zyf
