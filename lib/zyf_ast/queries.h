// Read-only questions about nodes, answered the same way for the parser,
// semantic analysis and the UTF-16 step. None of them allocates in the arena.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "zyf_ast/generated/ast_nodes.h"

namespace zyf {

// A name known without evaluation: a slice of text that the tree holds, or a
// text formatted for the question (numeric and regular-expression keys).
class StaticName {
 public:
  static StaticName borrowed(std::string_view text) { return StaticName(text); }
  static StaticName owned(std::string text) { return StaticName(std::move(text)); }

  std::string_view view() const { return is_owned_ ? std::string_view(owned_) : borrowed_; }
  bool is_owned() const { return is_owned_; }
  bool operator==(std::string_view other) const { return view() == other; }

 private:
  explicit StaticName(std::string_view text) : is_owned_(false), borrowed_(text) {}
  explicit StaticName(std::string text) : is_owned_(true), owned_(std::move(text)) {}

  bool is_owned_;
  std::string_view borrowed_;
  std::string owned_;
};

// Directive prologues: whether one of the directives is exactly the ten
// bytes "use strict" as written between its quotes (a directive spelled with
// escapes does not count). Every directive is examined, not only the first.
bool has_use_strict_directive(const Program& program);
// False for a function without a body.
bool has_use_strict_directive(const Function& function);
bool has_use_strict_directive(const ArrowFunctionExpression& arrow);
// False unless the body is a block (a nested declaration or no body).
bool has_use_strict_directive(const TSModuleBody& body);

// The expression inside a parenthesis or a TypeScript `as`, `satisfies`,
// non-null, instantiation or type-assertion wrapper; null for any other.
Expression* wrapped_expression(const Expression& expression);

// Whether the expression, inside any parentheses and TypeScript `as`,
// `satisfies`, non-null, instantiation and type-assertion wrappers, is an
// identifier reference with exactly this name.
bool is_identifier_named(const Expression& expression, std::string_view name);

// Whether the expression is an identifier or `this` (parentheses allowed
// around it) followed by static member accesses only: a.b.c, this.x and
// (a).b pass; (a.b).c, (a.b), a[b] and a.#b do not.
bool is_identifier_or_static_member_chain(const Expression& expression);

// The key's name when it is known without evaluation: an identifier name, a
// string's value, a BigInt's digits, "null", a number as plain decimal text
// with the shortest digits that read back as the same value ("inf" past the
// double range; never an exponent), "/pattern/flags" for a regular
// expression, or the cooked text of a template with one quasi. Absent for
// every other key.
std::optional<StaticName> static_name(const PropertyKey& key);
// The same, and a private name's text without `#`.
std::optional<StaticName> static_name_or_private(const PropertyKey& key);
// Whether the key is a string literal whose value is `name`.
bool is_string_literal_named(const PropertyKey& key, std::string_view name);

// The key text and key span of a plain object-literal property (neither
// shorthand nor computed) whose key is a string, an identifier reference or
// an identifier name; absent for anything else. Finds duplicate __proto__.
struct StaticKeyName {
  std::string_view name;
  Span span;
};
std::optional<StaticKeyName> static_key_name(const ObjectLiteralEntry& entry);

// The text of an enum member's name: an identifier, a string's value, or
// the cooked text of a template without substitutions. Absent for a template
// whose quasi has no cooked text (an invalid escape, already reported).
std::optional<std::string_view> static_name(const TSEnumMemberName& name);

// Appends an identifier form as its bare name and a string form as its value
// between double quotes (not escaped).
void display(const ModuleExportName& name, std::string& out);

// False when the literal's raw text holds a \uXXXX escape of a lone
// surrogate: a high surrogate not directly followed by a low-surrogate
// escape, or a low surrogate not directly preceded by a high one. Braced
// escapes and malformed \u escapes are passed over.
bool has_no_lone_surrogate_escape(const StringLiteral& literal);

// Appends the letters of the set flags in the order d g i m s u v y.
void display(RegExpFlags flags, std::string& out);

// No rest parameter, and every parameter a plain binding identifier without
// a default value (annotations and modifiers do not matter).
bool is_simple_parameter_list(const FormalParameters& params);
// The parameters, the rest parameter included.
std::uint32_t parameter_count(const FormalParameters& params);

// Whether the declaration of an `export default` is a type only: an
// interface, a `declare` or abstract class, or a function that is a
// TypeScript declaration, has no body or is `declare`.
bool is_type_only_declaration(const ExportDefaultValue& value);

// The node kinds of semantic analysis that may hold a nested namespace:
// import, export named, export default and export all declarations, export
// assignments and namespace export declarations.
bool node_kind_allows_nested_namespace(std::uint8_t node_kind);

// Any 16-byte cell of the tree.
template <class Cell>
concept AstEnumCell = requires(const Cell& cell) {
  typename Cell::Tag;
  { cell.payload } -> std::convertible_to<std::uint64_t>;
};

// The span of a boxed variant: the first 8 bytes of its record. Variants
// that keep their span in the payload answer through Cell::span().
template <AstEnumCell Cell>
Span ast_enum_span(const Cell& cell) {
  return *reinterpret_cast<const Span*>(cell.payload);
}

// The address of the variant's record (the payload word).
template <AstEnumCell Cell>
const void* ast_enum_node_address(const Cell& cell) {
  return reinterpret_cast<const void*>(cell.payload);
}

}  // namespace zyf
