// Read-only questions about nodes: directive prologues, static names of
// keys and enum members, expression shapes and parameter-list facts.
#include "zyf_ast/queries.h"

#include <charconv>
#include <system_error>

namespace zyf {
namespace {

// Answers questions about syntax-tree nodes by reading their tags and fields, without changing the
// tree. Most functions switch on a cell's tag before they call the matching accessor, and report
// an unsupported variant as null, false or an absent value. The name functions share two helpers,
// one that formats numbers and one that reads templates without placeholders; text that already
// exists in the tree is returned as a view, so such a result must not outlive the tree. The two
// display functions append to the caller's string and leave its earlier content in place.
constexpr std::string_view USE_STRICT = "use strict";

bool any_use_strict(const ArenaVec<Directive>& directives) {
  for (const Directive& d : directives) {
    if (d.directive == USE_STRICT) return true;
  }
  return false;
}

// Plain decimal text with the shortest digits that read back as `value`:
// no exponent, no fraction for whole numbers, "inf" for infinity. The
// longest such text (a subnormal) is under 330 bytes.
std::string number_text(double value) {
  // The fixed format rules out exponents: 0x10 gives "16", 1.50 gives "1.5", and 1e21 gives a 1
  // with 21 zeros.
  char buffer[512];
  std::to_chars_result r =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  // The one error to_chars can report is a buffer that is too small, which 512 bytes exclude.
  ZYF_DEBUG_ASSERT(r.ec == std::errc());
  return std::string(buffer, r.ptr);
}

// The cooked text of a template literal that is one quasi.
std::optional<std::string_view> single_quasi_text(const TemplateLiteral& t) {
  // The size test also guards the access to `quasis[0]`.
  if (t.quasis.size() != 1 || !t.expressions.empty()) return std::nullopt;
  const TemplateElement& quasi = t.quasis[0];
  // Absent is not the same as empty: an empty template has cooked text of length zero and still
  // yields a name.
  if (quasi.cooked.is_absent()) return std::nullopt;
  return quasi.cooked.view();
}

// The value of a \uXXXX escape starting at `at`, or -1.
int unicode_escape_at(std::string_view raw, std::size_t at) {
  // The length is tested before any byte is read, so `at` may lie past the end of the text; the
  // surrogate check relies on this.
  if (at + 6 > raw.size() || raw[at] != '\\' || raw[at + 1] != 'u') return -1;
  int value = 0;
  for (std::size_t k = at + 2; k < at + 6; ++k) {
    char c = raw[k];
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return -1;
    value = value * 16 + digit;
  }
  return value;
}

// Both tests are false for -1, so the result of unicode_escape_at can be passed in unchecked.
bool is_high_surrogate(int v) { return 0xD800 <= v && v <= 0xDBFF; }
bool is_low_surrogate(int v) { return 0xDC00 <= v && v <= 0xDFFF; }

}  // namespace

bool has_use_strict_directive(const Program& program) { return any_use_strict(program.directives); }

// The body pointer is tested first because a function may have none.
bool has_use_strict_directive(const Function& function) {
  return function.body && any_use_strict(function.body->directives);
}

// The body is dereferenced without a test, so the arrow must have one.
bool has_use_strict_directive(const ArrowFunctionExpression& arrow) {
  return any_use_strict(arrow.body->directives);
}

bool has_use_strict_directive(const TSModuleBody& body) {
  return body.is_ts_module_block() && any_use_strict(body.as_ts_module_block()->directives);
}

// Removes one layer only; callers loop to remove more. The result points at the cell inside the
// wrapper's record, not at a copy, so writing through it changes the tree.
Expression* wrapped_expression(const Expression& expression) {
  switch (expression.tag) {
    case ExpressionTag::ParenthesizedExpression:
      return &expression.as_parenthesized_expression()->expression;
    case ExpressionTag::TSAsExpression:
      return &expression.as_ts_as_expression()->expression;
    case ExpressionTag::TSSatisfiesExpression:
      return &expression.as_ts_satisfies_expression()->expression;
    case ExpressionTag::TSNonNullExpression:
      return &expression.as_ts_non_null_expression()->expression;
    case ExpressionTag::TSInstantiationExpression:
      return &expression.as_ts_instantiation_expression()->expression;
    case ExpressionTag::TSTypeAssertion:
      return &expression.as_ts_type_assertion()->expression;
    default:
      return nullptr;
  }
}

bool is_identifier_named(const Expression& expression, std::string_view name) {
  // For `(x as any)!` the loop goes through the non-null wrapper, the parentheses and the `as`
  // before it compares `x`.
  const Expression* e = &expression;
  while (const Expression* inner = wrapped_expression(*e)) e = inner;
  return e->is_identifier_reference() && e->as_identifier_reference()->name == name;
}

bool is_identifier_or_static_member_chain(const Expression& expression) {
  // Walks down the objects of the chain: parentheses count only around the
  // identifier or `this` at its root.
  const Expression* e = &expression;
  for (;;) {
    const Expression* inner = e;
    // `inner` looks through parentheses just for the root test, while `e` stays on the outer cell.
    // In `(a).b` the second round finds `a` this way and succeeds.
    while (inner->is_parenthesized_expression()) {
      inner = &inner->as_parenthesized_expression()->expression;
    }
    if (inner->is_identifier_reference() || inner->is_this_expression()) return true;
    // Tests `e`, not `inner`: in `(a.b).c` the second round has the parentheses in `e`, so the
    // chain is refused.
    if (!e->is_static_member_expression()) return false;
    e = &e->as_static_member_expression()->object;
  }
}

// Names already in the tree are borrowed, while number and regular-expression texts are built here
// and must be owned by the result. An identifier reference used as a key falls to the default,
// since its value is not known without evaluation.
std::optional<StaticName> static_name(const PropertyKey& key) {
  switch (key.tag) {
    case PropertyKeyTag::StaticIdentifier:
      return StaticName::borrowed(key.as_static_identifier()->name);
    case PropertyKeyTag::StringLiteral:
      return StaticName::borrowed(key.as_string_literal()->value);
    case PropertyKeyTag::BigIntLiteral:
      return StaticName::borrowed(key.as_bigint_literal()->value);
    case PropertyKeyTag::NullLiteral:
      return StaticName::borrowed("null");
    case PropertyKeyTag::NumericLiteral:
      return StaticName::owned(number_text(key.as_numeric_literal()->value));
    case PropertyKeyTag::RegExpLiteral: {
      const RegExpLiteral* re = key.as_regexp_literal();
      std::string text = "/";
      text += re->pattern.view();
      text += '/';
      // Flags come out in display's fixed order, so a key written `/x/ig` gets the name "/x/gi".
      display(re->flags, text);
      return StaticName::owned(std::move(text));
    }
    case PropertyKeyTag::TemplateLiteral:
      if (auto text = single_quasi_text(*key.as_template_literal())) {
        return StaticName::borrowed(*text);
      }
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

std::optional<StaticName> static_name_or_private(const PropertyKey& key) {
  // static_name has no case for private identifiers, so they are handled first. `#a` and `a` give
  // the same text; a caller that must tell them apart has to look at the key's tag.
  if (key.is_private_identifier()) return StaticName::borrowed(key.as_private_identifier()->name);
  return static_name(key);
}

bool is_string_literal_named(const PropertyKey& key, std::string_view name) {
  return key.is_string_literal() && key.as_string_literal()->value == name;
}

std::optional<StaticKeyName> static_key_name(const ObjectLiteralEntry& entry) {
  if (!entry.is_object_property()) return std::nullopt;
  const ObjectProperty* p = entry.as_object_property();
  // The flags must be checked before the tag: `["a"]` and `"a"` can both have a string literal as
  // key, and only the flag separates them.
  if (p->shorthand || p->computed) return std::nullopt;
  const PropertyKey& key = p->key;
  switch (key.tag) {
    case PropertyKeyTag::StringLiteral:
      return StaticKeyName{key.as_string_literal()->value, key.span()};
    case PropertyKeyTag::IdentifierReference:
      return StaticKeyName{key.as_identifier_reference()->name, key.span()};
    case PropertyKeyTag::StaticIdentifier:
      return StaticKeyName{key.as_static_identifier()->name, key.span()};
    default:
      return std::nullopt;
  }
}

std::optional<std::string_view> static_name(const TSEnumMemberName& name) {
  switch (name.tag) {
    case TSEnumMemberNameTag::Identifier:
      return name.as_identifier()->name.view();
    case TSEnumMemberNameTag::String:
      return name.as_string()->value.view();
    case TSEnumMemberNameTag::ComputedString:
      return name.as_computed_string()->value.view();
    case TSEnumMemberNameTag::TemplateString:
      return single_quasi_text(*name.as_template_string());
  }
  // Reached when the tag matches none of the cases.
  return std::nullopt;
}

void display(const ModuleExportName& name, std::string& out) {
  switch (name.tag) {
    case ModuleExportNameTag::IdentifierName:
      out += name.identifier_name.name.view();
      break;
    case ModuleExportNameTag::IdentifierReference:
      out += name.identifier_reference.name.view();
      break;
    case ModuleExportNameTag::StringLiteral:
      // A string named `a` appends three characters, quotes included, which keeps it distinct from
      // the identifier `a`.
      out += '"';
      out += name.string_literal.value.view();
      out += '"';
      break;
  }
}

bool has_no_lone_surrogate_escape(const StringLiteral& literal) {
  std::string_view raw = literal.raw.view();
  std::size_t i = 0;
  while (i < raw.size()) {
    if (raw[i] != '\\') {
      ++i;
      continue;
    }
    // In an escaped backslash followed by uD800, the first backslash gives -1 and both backslashes
    // are skipped together, so the rest is read as ordinary text.
    int value = unicode_escape_at(raw, i);
    if (value < 0) {
      // Any other escape: the backslash and the byte it escapes.
      i += 2;
      continue;
    }
    if (is_high_surrogate(value)) {
      if (!is_low_surrogate(unicode_escape_at(raw, i + 6))) return false;
      i += 12;
      continue;
    }
    // A low surrogate in a pair was skipped with its high one, so one met here stands alone.
    if (is_low_surrogate(value)) return false;
    i += 6;
  }
  return true;
}

void display(RegExpFlags flags, std::string& out) {
  static constexpr struct {
    std::uint8_t bit;
    char letter;
  } ORDER[] = {
      {RegExpFlags::D, 'd'}, {RegExpFlags::G, 'g'}, {RegExpFlags::I, 'i'}, {RegExpFlags::M, 'm'},
      {RegExpFlags::S, 's'}, {RegExpFlags::U, 'u'}, {RegExpFlags::V, 'v'}, {RegExpFlags::Y, 'y'},
  };
  // The table's order decides the order of the output, whatever order the source used.
  for (const auto& f : ORDER) {
    if (flags.contains(f.bit)) out += f.letter;
  }
}

bool is_simple_parameter_list(const FormalParameters& params) {
  if (params.rest) return false;
  for (const FormalParameter& p : params.items) {
    if (!p.pattern.is_binding_identifier() || p.initializer) return false;
  }
  return true;
}

std::uint32_t parameter_count(const FormalParameters& params) {
  // The rest parameter is stored outside `items`, so `(a, ...b)` counts 1 + 1.
  return params.items.size() + (params.rest ? 1 : 0);
}

bool is_type_only_declaration(const ExportDefaultValue& value) {
  switch (value.tag) {
    case ExportDefaultValueTag::TSInterfaceDeclaration:
      return true;
    case ExportDefaultValueTag::ClassDeclaration: {
      const Class* c = value.as_class_declaration();
      return c->declare || c->abstract;
    }
    case ExportDefaultValueTag::FunctionDeclaration: {
      const Function* f = value.as_function_declaration();
      // Any one of these settles the answer; `declare` is consulted only for a function of another
      // type that has a body.
      if (f->type == FunctionType::TSDeclareFunction ||
          f->type == FunctionType::TSEmptyBodyFunctionExpression || !f->body) {
        return true;
      }
      return f->declare;
    }
    default:
      return false;
  }
}

bool node_kind_allows_nested_namespace(std::uint8_t node_kind) {
  // The numbers are plain literals, so a change in the numbering of node kinds would not be caught
  // by the compiler and has to be repeated here.
  switch (node_kind) {
    case 83:   // ImportDeclaration
    case 89:   // ExportNamedDeclaration
    case 90:   // ExportDefaultDeclaration
    case 91:   // ExportAllDeclaration
    case 182:  // TSExportAssignment
    case 183:  // TSNamespaceExportDeclaration
      return true;
    default:
      return false;
  }
}

}  // namespace zyf
