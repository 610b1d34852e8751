// Tuple types with named, optional and rest elements; mapped types; type
// literals (whose members are parsed in signatures.cpp).
#include "zyf_parser/diagnostics.h"
#include "zyf_parser/parser.h"
#include "zyf_parser/ts/ts_internal.h"

namespace zyf {

// A postfix `T?` in a tuple is an optional element; every other type,
// a prefix `?T` included, stays what it is.
TSTupleElement ts_tuple_element_from_type(Allocator& arena, TSType type) {
  if (type.is_ts_jsdoc_nullable_type()) {
    TSJSDocNullableType* nullable = type.as_ts_jsdoc_nullable_type();
    if (nullable->postfix) {
      return TSTupleElement::from(arena.alloc_value(
          TSOptionalType{.span = nullable->span, .typeAnnotation = nullable->typeAnnotation}));
    }
  }
  return TSTupleElement::from(type);
}

TSType Parser::parse_ts_tuple_type() {
  const Span open = cur_span();
  expect(Kind::LBrack);
  ArenaVec<TSTupleElement> elements = new_vec<TSTupleElement>();
  if (!ts::is_list_end(cur_kind()) && !at(Kind::RBrack) && !has_fatal_error()) {
    elements.push(parse_ts_tuple_element());
    while (!ts::is_list_end(cur_kind()) && !at(Kind::RBrack) && !has_fatal_error()) {
      if (!at(Kind::Comma)) {
        set_fatal_error(diagnostics::expect_closing_or_separator(
            "]", ",", kind_to_str(cur_kind()), cur_span(), open));
        break;
      }
      advance(Kind::Comma);
      if (at(Kind::RBrack)) break;
      elements.push(parse_ts_tuple_element());
    }
  }
  expect(Kind::RBrack);
  return TSType::from(
      alloc(TSTupleType{.span = end_span(open.start), .elementTypes = elements}));
}

TSTupleElement Parser::parse_ts_tuple_element() {
  const std::uint32_t start = cur_start();
  const bool rest = eat(Kind::Dot3);
  const bool named = kind_is_identifier_name(cur_kind()) && lookahead([&] {
                       advance(cur_kind());
                       eat(Kind::Question);
                       return at(Kind::Colon);
                     });
  if (!named) {
    TSType type = parse_ts_type();
    if (!rest) return ts_tuple_element_from_type(allocator, type);
    return TSTupleElement::from(
        alloc(TSRestType{.span = end_span(start), .typeAnnotation = type}));
  }

  IdentifierName label{.span = cur_span(), .name = str(current_string_value())};
  advance(cur_kind());
  const bool optional = eat(Kind::Question);
  expect(Kind::Colon);
  TSTupleElement element;
  if (at(Kind::Dot3)) {
    // `a: ...T`: the rest marker belongs before the label.
    const std::uint32_t dots = cur_start();
    advance(Kind::Dot3);
    TSType type = parse_ts_type();
    element = ts_tuple_element_from_type(allocator, type);
    push_error(diagnostics::labeled_tuple_rest_position(end_span(dots)));
    if (type.is_ts_jsdoc_nullable_type()) {
      push_error(diagnostics::labeled_tuple_optional_position(end_span(dots)));
    }
  } else {
    TSType type = parse_ts_type();
    element = ts_tuple_element_from_type(allocator, type);
    if (type.is_ts_jsdoc_nullable_type()) {
      push_error(diagnostics::labeled_tuple_optional_position(type.span()));
    }
  }
  TSNamedTupleMember* member = alloc(TSNamedTupleMember{
      .span = end_span(label.span.start), .label = label, .elementType = element, .optional = optional});
  if (!rest) return TSTupleElement::from(member);
  if (optional) push_error(diagnostics::optional_rest_tuple_member(end_span(start)));
  return TSTupleElement::from(
      alloc(TSRestType{.span = end_span(start), .typeAnnotation = TSType::from(member)}));
}

TSType Parser::parse_ts_mapped_type() {
  const std::uint32_t start = cur_start();
  expect(Kind::LCurly);
  MappedTypeModifier readonly = MappedTypeModifier::Absent;
  if (at(Kind::Readonly)) {
    readonly = MappedTypeModifier::True;
    advance(Kind::Readonly);
  } else if (at(Kind::Plus) || at(Kind::Minus)) {
    readonly = at(Kind::Plus) ? MappedTypeModifier::Plus : MappedTypeModifier::Minus;
    advance(cur_kind());
    expect(Kind::Readonly);
  }
  expect(Kind::LBrack);
  if (!kind_is_identifier_name(cur_kind())) return unexpected<TSType>();
  BindingIdentifier key = parse_binding_identifier();
  expect(Kind::In);
  TSType constraint = parse_ts_type();
  TSTypeParameter* parameter = alloc(TSTypeParameter{.span = end_span(key.span.start),
                                                     .name = key,
                                                     .constraint = constraint,
                                                     .default_ = TSType::absent(),
                                                     .in_ = false,
                                                     .out_ = false,
                                                     .const_ = false});
  TSType name_type = TSType::absent();
  if (eat(Kind::As)) name_type = parse_ts_type();
  expect(Kind::RBrack);
  MappedTypeModifier optional = MappedTypeModifier::Absent;
  if (at(Kind::Plus) || at(Kind::Minus)) {
    optional = at(Kind::Plus) ? MappedTypeModifier::Plus : MappedTypeModifier::Minus;
    advance(cur_kind());
    expect(Kind::Question);
  } else if (eat(Kind::Question)) {
    optional = MappedTypeModifier::True;
  }
  TSType annotation = TSType::absent();
  if (eat(Kind::Colon)) annotation = parse_ts_type();
  eat(Kind::Semicolon);
  expect(Kind::RCurly);
  return TSType::from(alloc(TSMappedType{.span = end_span(start),
                                         .typeParameter = ArenaBox<TSTypeParameter>{parameter},
                                         .nameType = name_type,
                                         .typeAnnotation = annotation,
                                         .scope_id = 0,
                                         .optional = optional,
                                         .readonly = readonly}));
}

TSType Parser::parse_ts_type_literal() {
  const std::uint32_t start = cur_start();
  ArenaVec<TSSignature> members = parse_ts_object_type_body();
  return TSType::from(alloc(TSTypeLiteral{.span = end_span(start), .members = members}));
}

}  // namespace zyf
