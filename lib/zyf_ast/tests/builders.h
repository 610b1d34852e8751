// Small builders and byte readers for the syntax-tree tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "zyf_ast/ast.h"

namespace zyf::test {

// Gives tests short ways to build syntax-tree nodes and to look at the raw bytes of a record. The
// expression builders allocate a record in the given allocator and wrap it in an Expression cell,
// which can be handed straight to another builder, so nested calls form a tree from the inside
// out. The allocator must therefore outlive the expressions built with it. The readers take byte
// offsets and do no bounds checks, so the caller must stay inside the record.
inline std::uint8_t byte_at(const void* record, std::size_t offset) {
  return static_cast<const std::uint8_t*>(record)[offset];
}
inline std::uint32_t u32_at(const void* record, std::size_t offset) {
  // Copying with memcpy allows any offset, aligned or not, and avoids reading the record through
  // an unrelated type. The value has the byte order of the machine.
  std::uint32_t v;
  std::memcpy(&v, static_cast<const char*>(record) + offset, 4);
  return v;
}
inline std::uint64_t word_at(const void* record, std::size_t offset) {
  std::uint64_t v;
  std::memcpy(&v, static_cast<const char*>(record) + offset, 8);
  return v;
}
// True when bytes [from, to) of the record are all zero.
inline bool zero_bytes(const void* record, std::size_t from, std::size_t to) {
  // The end is exclusive, so an empty range counts as zero.
  for (std::size_t i = from; i < to; ++i) {
    if (byte_at(record, i) != 0) return false;
  }
  return true;
}

inline ArenaStr str(std::string_view text) { return ArenaStr::from_source(text); }

inline IdentifierName identifier_name(std::string_view name, Span span = {}) {
  return IdentifierName{.span = span, .name = str(name)};
}
// `reference_id` starts at 0, the state the parser leaves before semantic analysis.
inline IdentifierReference identifier_reference(std::string_view name, Span span = {}) {
  return IdentifierReference{.span = span, .name = str(name), .reference_id = 0};
}
// `value` and `raw` are independent, so a test can pair a raw spelling full of escapes with
// whatever value it needs.
inline StringLiteral string_literal(std::string_view value, std::string_view raw, Span span = {}) {
  return StringLiteral{.span = span, .value = str(value), .raw = str(raw), .lone_surrogates = 0};
}

inline Expression ident(Allocator& a, std::string_view name, Span span = {}) {
  return Expression::from(a.alloc_value(identifier_reference(name, span)));
}
inline Expression this_expression(Allocator& a) {
  return Expression::from(a.alloc_value(ThisExpression{.span = {}}));
}
inline Expression paren(Allocator& a, Expression inner) {
  return Expression::from(a.alloc_value(ParenthesizedExpression{.span = {}, .expression = inner}));
}
// Nest calls on `object` for longer chains: `a.b.c` is a member `c` whose object is the member `b`
// of `a`.
inline Expression static_member(Allocator& a, Expression object, std::string_view property) {
  return Expression::from(a.alloc_value(StaticMemberExpression{
      .span = {}, .object = object, .property = identifier_name(property), .optional = false}));
}
// Two records are made, the `any` keyword first, because the `as` expression holds its type as a
// cell.
inline Expression any_type_as(Allocator& a, Expression inner) {
  TSType any = TSType::from(a.alloc_value(TSAnyKeyword{.span = {}}));
  return Expression::from(
      a.alloc_value(TSAsExpression{.span = {}, .expression = inner, .typeAnnotation = any}));
}
inline Expression non_null(Allocator& a, Expression inner) {
  return Expression::from(a.alloc_value(TSNonNullExpression{.span = {}, .expression = inner}));
}
// The literal has no raw text, so it suits tests that depend on the value alone.
inline Expression number(Allocator& a, double value) {
  return Expression::from(a.alloc_value(NumericLiteral{
      .span = {}, .value = value, .raw = ArenaStr::none(), .base = NumberBase::Decimal}));
}
inline Expression string_expression(Allocator& a, std::string_view value, Span span = {}) {
  return Expression::from(a.alloc_value(string_literal(value, "", span)));
}

// Passing nullopt for `cooked` marks the text as absent, as for an invalid escape, which is
// different from passing empty text.
inline TemplateElement quasi(std::string_view raw, std::optional<std::string_view> cooked,
                             bool tail) {
  return TemplateElement{.span = {},
                         .raw = str(raw),
                         .cooked = cooked ? str(*cooked) : ArenaStr::none(),
                         .tail = tail,
                         .lone_surrogates = false};
}
// A template literal of the given quasis with one placeholder expression
// between each two of them.
inline TemplateLiteral* template_literal(Allocator& a,
                                         std::initializer_list<TemplateElement> quasis) {
  auto* t = a.alloc_value(TemplateLiteral{.span = {},
                                          .quasis = ArenaVec<TemplateElement>::from(a, quasis),
                                          .expressions = ArenaVec<Expression>::make(a)});
  // Starting at 1 gives one expression fewer than there are quasis: three quasis get two, and a
  // single one gets none.
  for (std::size_t i = 1; i < quasis.size(); ++i) t->expressions.push(ident(a, "x"));
  return t;
}

}  // namespace zyf::test
