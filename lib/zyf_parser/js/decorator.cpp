// Decorators (`@expr` before classes, members, parameters and exports) and
// V8 runtime calls (`%Name(args)`, only with the v8_intrinsics option).
#include "zyf_parser/delimited_list.h"
#include "zyf_parser/js/expression_internal.h"

namespace zyf {

namespace {

CallArgument parse_v8_argument(Parser& p) {
  if (p.at(Kind::Ellipsis)) {
    // The spread is reported at its `...` but still parsed and kept as an argument, so the rest of
    // the list is read as usual.
    p.push_error(diagnostics::v8_intrinsic_spread(p.cur_span()));
    return CallArgument::from(p.parse_spread_element().ptr);
  }
  return CallArgument::from(p.parse_assignment_expression(true));
}

}  // namespace

ArenaVec<Decorator> Parser::parse_decorators() {
  ArenaVec<Decorator> decorators = new_vec<Decorator>();
  while (at(Kind::At)) {
    // `@@@x` nests: each decorator's expression may begin with another.
    DepthGuard guard(*this);
    // Leaves the loop with the decorators collected so far; the `@` at hand is not consumed.
    if (guard.exceeded()) break;
    const std::uint32_t start = cur_start();
    advance(Kind::At);
    ContextGuard context_guard(*this);
    // The flag covers this decorator's expression alone: the guard is made anew on each pass and
    // puts the old context back at its end.
    set_context(ParserContext::Decorator, true);
    Expression expression = parse_left_hand_side_expression();
    decorators.push(Decorator{.span = end_span(start), .expression = expression});
  }
  return decorators;
}

ArenaBox<V8IntrinsicExpression> Parser::parse_v8_intrinsic_expression() {
  const std::uint32_t start = cur_start();
  expect(Kind::Percent);
  IdentifierName name = placeholder<IdentifierName>();
  if (kind_is_identifier_name(token.kind)) {
    name = IdentifierName{.span = cur_span(), .name = str(current_string_value())};
    bump_any();
  } else {
    set_unexpected();
  }
  const Span open = cur_span();
  expect(Kind::LParen);
  ContextGuard context_guard(*this);
  set_context(ParserContext::Decorator, false);
  // Inside the parentheses the surroundings no longer matter: the arguments are not read under the
  // decorator rules, and `in` is an operator again even where a `for` header had ruled it out.
  set_context(ParserContext::In, true);
  ArenaVec<CallArgument> arguments = new_vec<CallArgument>();
  parse_delimited_list(*this, Kind::RParen, open,
                       [&] { arguments.push(parse_v8_argument(*this)); });
  expect(Kind::RParen);
  return ArenaBox<V8IntrinsicExpression>{build([&] {
    return V8IntrinsicExpression{.span = end_span(start), .name = name, .arguments = arguments};
  })};
}

}  // namespace zyf
