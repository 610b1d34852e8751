// Pieces that the import and export parsers share: the names of one
// specifier between braces, the string literals they build, and the
// keyword ranges they test.
#pragma once

#include "zyf_parser/parser.h"

namespace zyf::module_syntax {

// A keyword that is reserved wherever a binding is named (`break` ... `with`).
constexpr bool is_reserved_keyword(Kind kind) { return kind_is_reserved_word(kind); }

// What an identifier, any keyword or a string can name between braces.
constexpr bool is_module_export_name_start(Kind kind) {
  return kind_is_identifier_name(kind) || kind == Kind::Str;
}

// One entry between the braces of an import or export list. `first` is the
// imported name (imports) or the local name (exports); `alias` follows `as`.
struct Specifier {
  std::uint32_t start;
  ModuleExportName first;
  Kind first_kind;
  ModuleExportName alias;  // absent without `as`
  Kind alias_kind;
  bool type_only;
  Span type_span;  // the `type` modifier, when type_only
};

// Reads one specifier: its names and the TypeScript `type` modifier.
Specifier parse_import_or_export_specifier(Parser& p);

// The placeholder source of a declaration whose string is missing.
StringLiteral empty_string_literal();

// Reports a decorator list where none may stand.
void report_decorators_not_valid(Parser& p, const ArenaVec<Decorator>& decorators);

}  // namespace zyf::module_syntax
