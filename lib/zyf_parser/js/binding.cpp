// Binding patterns: what a declaration, a parameter or a catch clause binds.
// The TypeScript `?` and annotation after a whole pattern belong to the
// construct that holds it; only a rest element reads (and rejects) its own.
#include "zyf_parser/diagnostics.h"
#include "zyf_parser/parser.h"

namespace zyf {

namespace {

constexpr std::string_view REST_TRAILING_COMMA = "A rest parameter or binding pattern";

bool at_list_end(const Parser& p, Kind closing) {
  return p.at(Kind::Eof) || p.at(Kind::Undetermined) || p.at(closing) || p.has_fatal_error();
}

// The comma just passed, before the closing bracket of a list whose rest
// element came earlier; declarations in ambient contexts may keep it.
void check_rest_trailing_comma(Parser& p, bool has_rest) {
  if (has_rest && !p.in_context(ParserContext::Ambient)) {
    p.push_error(diagnostics::trailing_comma_not_allowed(
        REST_TRAILING_COMMA, Span{p.prev_token_end - 1, p.prev_token_end}));
  }
}

}  // namespace

BindingPattern Parser::parse_binding_pattern() {
  DepthGuard guard(*this);
  if (guard.exceeded()) return placeholder<BindingPattern>();
  switch (token.kind) {
    case Kind::LBrack:
      return parse_array_pattern();
    case Kind::LCurly:
      return parse_object_pattern();
    default:
      return BindingPattern::from(alloc(parse_binding_identifier()));
  }
}

BindingPattern Parser::parse_binding_element() {
  std::uint32_t start = cur_start();
  BindingPattern pattern = parse_binding_pattern();
  if (!at(Kind::Eq)) return pattern;
  ParserContext saved = context;
  set_context(ParserContext::In, true);
  advance(Kind::Eq);
  Expression right = parse_assignment_expression(true);
  context = saved;
  return BindingPattern::from(
      alloc(AssignmentPattern{.span = end_span(start), .left = pattern, .right = right}));
}

BindingPattern Parser::parse_array_pattern() {
  Span open = cur_span();
  expect(Kind::LBrack);
  ScratchList<BindingPattern> elements = scratch_list<BindingPattern>();
  ArenaBox<BindingRestElement> rest = ArenaBox<BindingRestElement>::none();
  // A `,` where an element could stand is a hole; the loop consumes it.
  auto element = [&] {
    if (at(Kind::Dot3)) {
      rest = parse_rest_element();
    } else if (at(Kind::Comma)) {
      elements.push(BindingPattern::absent());
    } else {
      elements.push(parse_binding_element());
    }
  };
  if (!at_list_end(*this, Kind::RBrack)) element();
  while (!at_list_end(*this, Kind::RBrack)) {
    if (!at(Kind::Comma)) {
      set_fatal_error(diagnostics::expect_closing_or_separator("]", ",", kind_to_str(token.kind),
                                                               cur_span(), open));
      break;
    }
    advance(Kind::Comma);
    if (at(Kind::RBrack)) {
      check_rest_trailing_comma(*this, static_cast<bool>(rest));
      break;
    }
    if (rest) {
      set_fatal_error(diagnostics::rest_element_not_last(rest->span));
      break;
    }
    element();
  }
  const ArenaVec<BindingPattern> list = elements.finish(allocator);
  expect(Kind::RBrack);
  return BindingPattern::from(
      alloc(ArrayPattern{.span = end_span(open.start), .elements = list, .rest = rest}));
}

BindingPattern Parser::parse_object_pattern() {
  Span open = cur_span();
  expect(Kind::LCurly);
  ScratchList<BindingProperty> properties = scratch_list<BindingProperty>();
  ArenaBox<BindingRestElement> rest = ArenaBox<BindingRestElement>::none();
  bool first = true;
  while (!at_list_end(*this, Kind::RCurly)) {
    if (!first) {
      if (!at(Kind::Comma)) {
        set_fatal_error(diagnostics::expect_closing_or_separator(
            "}", ",", kind_to_str(token.kind), cur_span(), open));
        break;
      }
      advance(Kind::Comma);
      if (at(Kind::RCurly)) {
        check_rest_trailing_comma(*this, static_cast<bool>(rest));
        break;
      }
    }
    first = false;
    if (rest) {
      set_fatal_error(diagnostics::rest_element_not_last(rest->span));
      break;
    }
    std::uint32_t start = cur_start();
    if (at(Kind::Dot3)) {
      rest = parse_rest_element();
      continue;
    }
    Kind key_kind = token.kind;
    PropertyKeyResult key = parse_property_key();
    BindingPattern value;
    bool shorthand = kind_is_identifier_like(key_kind) && !at(Kind::Colon);
    if (shorthand) {
      if (!key.key.is_static_identifier()) {
        set_unexpected();
        properties.push(BindingProperty::placeholder(allocator));
        continue;
      }
      const IdentifierName* name = key.key.as_static_identifier();
      check_await_yield_identifier(key_kind, context, name->span);
      value = BindingPattern::from(
          alloc(BindingIdentifier{.span = name->span, .name = name->name, .symbol_id = 0}));
      if (at(Kind::Eq)) {
        ParserContext saved = context;
        set_context(ParserContext::In, true);
        advance(Kind::Eq);
        Expression right = parse_assignment_expression(true);
        context = saved;
        value = BindingPattern::from(
            alloc(AssignmentPattern{.span = end_span(start), .left = value, .right = right}));
      }
    } else {
      expect(Kind::Colon);
      value = parse_binding_element();
    }
    properties.push(BindingProperty{.span = end_span(start),
                                    .key = key.key,
                                    .value = value,
                                    .shorthand = shorthand,
                                    .computed = key.computed});
  }
  if (rest && !rest->argument.is_binding_identifier()) {
    return fatal_error<BindingPattern>(diagnostics::invalid_rest_element(rest->argument.span()));
  }
  const ArenaVec<BindingProperty> list = properties.finish(allocator);
  expect(Kind::RCurly);
  return BindingPattern::from(
      alloc(ObjectPattern{.span = end_span(open.start), .properties = list, .rest = rest}));
}

ArenaBox<BindingRestElement> Parser::parse_rest_element() {
  std::uint32_t start = cur_start();
  advance(Kind::Dot3);
  BindingPattern argument = parse_binding_pattern();
  if (is_ts) {
    if (at(Kind::Question)) {
      push_error(diagnostics::optional_rest_parameter(cur_span()));
      advance(Kind::Question);
    }
    if (at(Kind::Colon)) {
      // Read so that the parse goes on, but a rest element has no type of
      // its own: the annotation is reported and dropped.
      ArenaBox<TSTypeAnnotation> annotation = parse_ts_type_annotation();
      if (annotation) push_error(diagnostics::rest_element_property_name(annotation->span));
    }
  }
  if (at(Kind::Eq)) {
    ParserContext saved = context;
    set_context(ParserContext::In, true);
    advance(Kind::Eq);
    Expression right = parse_assignment_expression(true);
    context = saved;
    Span span{argument.span().start, prev_token_end};
    argument = BindingPattern::from(
        alloc(AssignmentPattern{.span = span, .left = argument, .right = right}));
    push_error(diagnostics::rest_element_initializer(span));
  }
  return ArenaBox<BindingRestElement>{
      alloc(BindingRestElement{.span = end_span(start), .argument = argument})};
}

}  // namespace zyf
