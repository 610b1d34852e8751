// Tuple types with named, optional and rest elements; mapped types; type
// literals (whose members are parsed in signatures.cpp).
#include "zyf_parser/delimited_list.h"
#include "zyf_parser/diagnostics.h"
#include "zyf_parser/parser.h"
#include "zyf_parser/ts/ts_internal.h"

namespace zyf {

namespace {

TSTupleElement parse_ts_tuple_element(Parser& p);

// A postfix `T?` in a tuple is an optional element; every other type,
// a prefix `?T` included, stays what it is.
TSTupleElement ts_tuple_element_from_type(Allocator& arena, TSType type) {
  // Type parsing has already turned `T?` into a nullable type node. The optional element takes
  // over that node's span, `?` included, and its inner type.
  if (type.is_ts_jsdoc_nullable_type()) {
    TSJSDocNullableType* nullable = type.as_ts_jsdoc_nullable_type();
    if (nullable->postfix) {
      return TSTupleElement::from(arena.alloc_value(
          TSOptionalType{.span = nullable->span, .typeAnnotation = nullable->typeAnnotation}));
    }
  }
  return TSTupleElement::from(type);
}

}  // namespace

TSType Parser::parse_ts_tuple_type() {
  const Span open = cur_span();
  expect(Kind::LBrack);
  ArenaVec<TSTupleElement> elements = new_vec<TSTupleElement>();
  // Optional elements end the required ones: the first required element
  // after an optional one is reported (a rest element is neither).
  bool seen_optional = false;
  // Limits the error to one per tuple. In `[A?, B, C]`, `A?` sets `seen_optional`, `B` is
  // reported, and `C` is passed over.
  bool reported = false;
  parse_delimited_list(*this, Kind::RBrack, open, [&] {
    const TSTupleElement element = parse_ts_tuple_element(*this);
    elements.push(element);
    // Optional elements come in two shapes: `T?` is a node of its own, while `a?: T` is a named
    // member with a flag. Either one sets `seen_optional`, which is never cleared within the
    // tuple.
    if (element.is_ts_optional_type() ||
        (element.is_ts_named_tuple_member() && element.as_ts_named_tuple_member()->optional)) {
      seen_optional = true;
    } else if (seen_optional && !reported && !element.is_ts_rest_type()) {
      push_error(diagnostics::required_after_optional_tuple_element(element.span()));
      reported = true;
    }
  });
  expect(Kind::RBrack);
  return TSType::from(
      build([&] { return TSTupleType{.span = end_span(open.start), .elementTypes = elements}; }));
}

namespace {

// `a: T`, `a?: T` and `a: ...T` (the label is current), and `...a: T` when
// `rest` (its `...` at `start` already consumed).
[[gnu::noinline]] TSTupleElement parse_named_tuple_member(Parser& p, std::uint32_t start,
                                                          bool rest) {
  // The label is built before the advance, as its span and text come from the current token.
  // Keywords serve as labels too.
  IdentifierName label{.span = p.cur_span(), .name = p.str(p.current_string_value())};
  p.advance(p.cur_kind());
  const bool optional = p.eat(Kind::Question);
  p.expect(Kind::Colon);
  TSTupleElement element;
  // A misplaced `...` is reported but not fatal. The type after it becomes the member's element
  // type, and no rest node is made for it. `a: ...T?` gets both errors, each spanning from the
  // dots.
  if (p.at(Kind::Ellipsis)) {
    // `a: ...T`: the rest marker belongs before the label.
    const std::uint32_t dots = p.cur_start();
    p.advance(Kind::Ellipsis);
    TSType type = p.parse_ts_type();
    element = ts_tuple_element_from_type(p.allocator, type);
    p.push_error(diagnostics::labeled_tuple_rest_position(p.end_span(dots)));
    if (type.is_ts_jsdoc_nullable_type()) {
      p.push_error(diagnostics::labeled_tuple_optional_position(p.end_span(dots)));
    }
  } else {
    TSType type = p.parse_ts_type();
    element = ts_tuple_element_from_type(p.allocator, type);
    // Tests for either nullable form, so `a: ?T` is reported as well as `a: T?`; an optional named
    // member puts its `?` after the label.
    if (type.is_ts_jsdoc_nullable_type()) {
      p.push_error(diagnostics::labeled_tuple_optional_position(type.span()));
    }
  }
  TSNamedTupleMember* member = p.build([&] {
    // The member's span starts at the label even when `...` came before it. The dots belong to the
    // rest node below, which starts at `start` and wraps the member.
    return TSNamedTupleMember{.span = p.end_span(label.span.start),
                              .label = label,
                              .elementType = element,
                              .optional = optional};
  });
  if (!rest) return TSTupleElement::from(member);
  // `...a?: T` is reported, yet the rest node is still built and its member keeps the optional
  // flag.
  if (optional) p.push_error(diagnostics::optional_rest_tuple_member(p.end_span(start)));
  return TSTupleElement::from(p.build([&] {
    return TSRestType{.span = p.end_span(start), .typeAnnotation = TSType::from(member)};
  }));
}

// At an identifier or keyword in a tuple: does `:` or `?:` follow it?
[[gnu::noinline]] bool is_named_tuple_member(Parser& p) {
  // The `?` has to be stepped over because it is ambiguous. `[a?: T]` reaches `:` and is named,
  // while `[A?]` reaches `]`, so `A?` is parsed as a type and becomes an optional element.
  return p.lookahead([&] {
    p.advance(p.cur_kind());
    p.eat(Kind::Question);
    return p.at(Kind::Colon);
  });
}

TSTupleElement parse_ts_tuple_element(Parser& p) {
  const std::uint32_t start = p.cur_start();
  const bool rest = p.eat(Kind::Ellipsis);
  // Tested after any `...` has been consumed, so `...a: T` and `a: T` take the same route and
  // `rest` tells them apart.
  if (kind_is_identifier_name(p.cur_kind()) && is_named_tuple_member(p)) {
    return parse_named_tuple_member(p, start, rest);
  }
  TSType type = p.parse_ts_type();
  // Only an element without `...` is turned into an optional one. In `...T?` the nullable type
  // stays as it is inside the rest node.
  if (!rest) return ts_tuple_element_from_type(p.allocator, type);
  return TSTupleElement::from(
      p.build([&] { return TSRestType{.span = p.end_span(start), .typeAnnotation = type}; }));
}

}  // namespace

TSType Parser::parse_ts_mapped_type() {
  const std::uint32_t start = cur_start();
  expect(Kind::LCurly);
  MappedTypeModifier readonly = MappedTypeModifier::Absent;
  // A bare `readonly` gives True, `+readonly` gives Plus and `-readonly` gives Minus, so the tree
  // keeps an explicit `+` distinct from no sign. Once a sign is read, `readonly` must follow.
  if (at(Kind::Readonly)) {
    readonly = MappedTypeModifier::True;
    advance(Kind::Readonly);
  } else if (at(Kind::Plus) || at(Kind::Minus)) {
    readonly = at(Kind::Plus) ? MappedTypeModifier::Plus : MappedTypeModifier::Minus;
    advance(cur_kind());
    expect(Kind::Readonly);
  }
  expect(Kind::LBrack);
  // Something like `[1 in T]` ends here as a syntax error, before the key is read as a binding.
  if (!kind_is_identifier_name(cur_kind())) return unexpected<TSType>();
  BindingIdentifier key = parse_binding_identifier();
  expect(Kind::In);
  TSType constraint = parse_ts_type();
  // `K in T` is stored as a type parameter with `T` as its constraint. It is built before `as` is
  // read, so its span ends with the constraint and leaves out the name type.
  TSTypeParameter* parameter = build([&] {
    return TSTypeParameter{.span = end_span(key.span.start),
                           .name = key,
                           .constraint = constraint,
                           .default_ = TSType::absent(),
                           .in_ = false,
                           .out_ = false,
                           .const_ = false};
  });
  TSType name_type = TSType::absent();
  if (eat(Kind::As)) name_type = parse_ts_type();
  expect(Kind::RBrack);
  MappedTypeModifier optional = MappedTypeModifier::Absent;
  // Follows the same scheme as `readonly` above: `?` gives True, `+?` gives Plus and `-?` gives
  // Minus, and a sign without `?` is an error.
  if (at(Kind::Plus) || at(Kind::Minus)) {
    optional = at(Kind::Plus) ? MappedTypeModifier::Plus : MappedTypeModifier::Minus;
    advance(cur_kind());
    expect(Kind::Question);
  } else if (eat(Kind::Question)) {
    optional = MappedTypeModifier::True;
  }
  TSType annotation = TSType::absent();
  // The value type may be left out, as in `{ [K in T] }`, and is then absent. At most one `;` is
  // accepted before the closing brace.
  if (eat(Kind::Colon)) annotation = parse_ts_type();
  eat(Kind::Semicolon);
  expect(Kind::RCurly);
  return TSType::from(build([&] {
    return TSMappedType{.span = end_span(start),
                        .typeParameter = ArenaBox<TSTypeParameter>{parameter},
                        .nameType = name_type,
                        .typeAnnotation = annotation,
                        .scope_id = 0,
                        .optional = optional,
                        .readonly = readonly};
  }));
}

TSType Parser::parse_ts_type_literal() {
  const std::uint32_t start = cur_start();
  // The same routine reads interface bodies, so both accept the same members. `start` is taken
  // first so that the span covers the literal from its opening token.
  ArenaVec<TSSignature> members = parse_ts_object_type_body();
  return TSType::from(
      build([&] { return TSTypeLiteral{.span = end_span(start), .members = members}; }));
}

}  // namespace zyf
