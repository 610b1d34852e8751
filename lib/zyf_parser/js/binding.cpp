// Binding patterns: what a declaration, a parameter or a catch clause binds.
// The TypeScript `?` and annotation after a whole pattern belong to the
// construct that holds it; only a rest element reads (and rejects) its own.
//
// Nested patterns recurse through parse_binding_pattern and the list parser
// of each level, so those frames are kept small: each list is built in its
// node, allocated up front, and everything off the nesting path (errors,
// default values, shorthand properties, names) is done out of line.
#include "zyf_parser/delimited_list.h"
#include "zyf_parser/diagnostics.h"
#include "zyf_parser/parser.h"

namespace zyf {

namespace {

ArenaBox<BindingRestElement> parse_rest_element(Parser& p);

constexpr std::string_view REST_TRAILING_COMMA = "A rest parameter or binding pattern";

// The comma just passed, before the closing bracket of a list whose rest
// element came earlier; declarations in ambient contexts may keep it.
[[gnu::cold]] [[gnu::noinline]] void check_rest_trailing_comma(Parser& p) {
  if (!p.in_context(ParserContext::Ambient)) {
    p.push_error(diagnostics::trailing_comma_not_allowed(
        REST_TRAILING_COMMA, Span{p.prev_token_end - 1, p.prev_token_end}));
  }
}

[[gnu::cold]] [[gnu::noinline]] void report_rest_not_last(Parser& p, Span rest) {
  p.set_fatal_error(diagnostics::rest_element_not_last(rest));
}

[[gnu::cold]] [[gnu::noinline]] BindingPattern invalid_rest_element(Parser& p, Span argument) {
  return p.fatal_error<BindingPattern>(diagnostics::invalid_rest_element(argument));
}

// A pattern that is a plain name.
[[gnu::noinline]] BindingPattern parse_identifier_pattern(Parser& p) {
  // Read straight into its node (reading a name allocates nothing).
  return BindingPattern::from(p.build([&] { return p.parse_binding_identifier(); }));
}

// `= value` after the pattern `left`, which began at `start`.
[[gnu::noinline]] BindingPattern parse_default_value(Parser& p, std::uint32_t start,
                                                     BindingPattern left) {
  p.advance(Kind::Assign);
  Expression right = p.parse_assignment_expression_with_in();
  return BindingPattern::from(p.build(
      [&] { return AssignmentPattern{.span = p.end_span(start), .left = left, .right = right}; }));
}

// A pattern with its default value, if any: inline in the lists, to spare
// a frame at each level of nesting.
[[gnu::always_inline]] inline BindingPattern parse_element(Parser& p) {
  std::uint32_t start = p.cur_start();
  BindingPattern pattern = p.parse_binding_pattern();
  if (!p.at(Kind::Assign)) return pattern;
  return parse_default_value(p, start, pattern);
}

// `a` or `a = value` in an object pattern, after its key.
[[gnu::noinline]] void push_shorthand_property(Parser& p, ObjectPattern* node, Kind key_kind,
                                               PropertyKeyResult key, std::uint32_t start) {
  if (!key.key.is_static_identifier()) {
    p.set_unexpected();
    node->properties.push(BindingProperty::placeholder(p.allocator));
    return;
  }
  const IdentifierName* name = key.key.as_static_identifier();
  p.check_await_yield_identifier(key_kind, p.context, name->span);
  BindingPattern value = BindingPattern::from(p.build(
      [&] { return BindingIdentifier{.span = name->span, .name = name->name, .symbol_id = 0}; }));
  if (p.at(Kind::Assign)) value = parse_default_value(p, start, value);
  node->properties.push(BindingProperty{.span = p.end_span(start),
                                        .key = key.key,
                                        .value = value,
                                        .shorthand = true,
                                        .computed = key.computed});
}

[[gnu::noinline]] void push_property(Parser& p, ObjectPattern* node, std::uint32_t start,
                                     PropertyKeyResult key, BindingPattern value) {
  node->properties.push(BindingProperty{.span = p.end_span(start),
                                        .key = key.key,
                                        .value = value,
                                        .shorthand = false,
                                        .computed = key.computed});
}

// The rest element that began at `start`, after its argument: what may
// follow the argument, a TypeScript `?` or annotation and a default value,
// is read and reported.
[[gnu::noinline]] ArenaBox<BindingRestElement> finish_rest_element(Parser& p, std::uint32_t start,
                                                                   BindingPattern argument) {
  if (p.is_ts) {
    if (p.at(Kind::Question)) {
      p.push_error(diagnostics::optional_rest_parameter(p.cur_span()));
      p.advance(Kind::Question);
    }
    if (p.at(Kind::Colon)) {
      // Read so that the parse goes on, but a rest element has no type of
      // its own: the annotation is reported and dropped.
      ArenaBox<TSTypeAnnotation> annotation = p.parse_ts_type_annotation();
      if (annotation) p.push_error(diagnostics::rest_element_property_name(annotation->span));
    }
  }
  if (p.at(Kind::Assign)) {
    argument = parse_default_value(p, argument.span().start, argument);
    p.push_error(diagnostics::rest_element_initializer(argument.span()));
  }
  return ArenaBox<BindingRestElement>{
      p.build([&] { return BindingRestElement{.span = p.end_span(start), .argument = argument}; })};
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
      return parse_identifier_pattern(*this);
  }
}

BindingPattern Parser::parse_array_pattern() {
  Span open = cur_span();
  expect(Kind::LBrack);
  ArrayPattern* node = build([&] {
    return ArrayPattern{.span = open,
                        .elements = new_vec<BindingPattern>(),
                        .rest = ArenaBox<BindingRestElement>::none()};
  });
  // A `,` where an element could stand is a hole; the loop consumes it.
  parse_delimited_list(
      *this, Kind::RBrack, open,
      [&] {
        if (node->rest) {
          report_rest_not_last(*this, node->rest->span);
        } else if (at(Kind::Ellipsis)) {
          node->rest = parse_rest_element(*this);
        } else if (at(Kind::Comma)) {
          node->elements.push(BindingPattern::absent());
        } else {
          BindingPattern element = parse_element(*this);
          node->elements.push(element);
        }
      },
      [&](Span) {
        if (node->rest) check_rest_trailing_comma(*this);
      });
  expect(Kind::RBrack);
  node->span = end_span(open.start);
  return BindingPattern::from(node);
}

BindingPattern Parser::parse_object_pattern() {
  Span open = cur_span();
  expect(Kind::LCurly);
  ObjectPattern* node = build([&] {
    return ObjectPattern{.span = open,
                         .properties = new_vec<BindingProperty>(),
                         .rest = ArenaBox<BindingRestElement>::none()};
  });
  const auto parse_property = [&] {
    if (node->rest) {
      report_rest_not_last(*this, node->rest->span);
      return;
    }
    std::uint32_t start = cur_start();
    if (at(Kind::Ellipsis)) {
      node->rest = parse_rest_element(*this);
      return;
    }
    Kind key_kind = token.kind;
    PropertyKeyResult key = parse_property_key();
    if (kind_is_identifier_like(key_kind) && !at(Kind::Colon)) {
      push_shorthand_property(*this, node, key_kind, key, start);
      return;
    }
    expect(Kind::Colon);
    BindingPattern value = parse_element(*this);
    push_property(*this, node, start, key, value);
  };
  parse_delimited_list(*this, Kind::RCurly, open, parse_property, [&](Span) {
    if (node->rest) check_rest_trailing_comma(*this);
  });
  if (node->rest && !node->rest->argument.is_binding_identifier()) {
    return invalid_rest_element(*this, node->rest->argument.span());
  }
  expect(Kind::RCurly);
  node->span = end_span(open.start);
  return BindingPattern::from(node);
}

namespace {

ArenaBox<BindingRestElement> parse_rest_element(Parser& p) {
  std::uint32_t start = p.cur_start();
  p.advance(Kind::Ellipsis);
  return finish_rest_element(p, start, p.parse_binding_pattern());
}

}  // namespace

}  // namespace zyf
