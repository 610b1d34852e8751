// Helpers that the statement, control-flow and function parsers share.
#pragma once

#include <new>

#include "zyf_parser/parser.h"

namespace zyf {

// A zeroed node in the arena, whose fields the caller fills in place. A
// parser that recurses into a node's children holds only this pointer on
// the stack, not a copy of the node under construction.
template <class T>
T* new_node(Parser& p) {
  return ::new (static_cast<void*>(p.allocator.alloc<T>())) T{};
}

// Parser::parse_directives_and_statements, writing the two lists where the
// caller keeps them (a function body's fields) rather than returning them.
void parse_statement_list_into(Parser& p, bool top_level, ArenaVec<Directive>& directives,
                               ArenaVec<Statement>& statements);

// Pushes the non-fatal error that `make` builds at `span`; out of line, so
// that the recursive parsers keep no room for it on the stack.
void push_span_error(Parser& p, ZyfDiagnostic (*make)(Span), Span span);

// Moves past the token that closes a construct opened at `open`: a token
// other than `closing` is the fatal "Expected `}` but found ..." error with
// "Opened here" on the opener, and is passed over all the same. Inline, as
// every block and parenthesised head ends in one.
[[gnu::cold, gnu::noinline]] void report_unclosed(Parser& p, Kind closing, Span open);
inline void expect_closing_token(Parser& p, Kind closing, Span open) {
  if (!p.at(closing)) [[unlikely]]
    report_unclosed(p, closing, open);
  // No closing token is a keyword: there is no escaped one to report.
  p.bump_any();
}

// The accessibility that a run of modifiers gives a class member or a
// parameter property.
inline Accessibility accessibility_of(const Modifiers& modifiers) {
  if (modifiers.contains(ModifierKind::Public)) return Accessibility::Public;
  if (modifiers.contains(ModifierKind::Protected)) return Accessibility::Protected;
  if (modifiers.contains(ModifierKind::Private)) return Accessibility::Private;
  return Accessibility::Absent;
}

// The modifiers of a construct that has none.
inline constexpr Modifiers NO_MODIFIERS{ArenaVec<Modifier>::none(), ModifierFlags{}};

// A TypeScript annotation at `:`; nothing in JavaScript or elsewhere.
inline ArenaBox<TSTypeAnnotation> optional_type_annotation(Parser& p) {
  if (!p.is_ts || !p.at(Kind::Colon)) return ArenaBox<TSTypeAnnotation>::none();
  return p.parse_ts_type_annotation();
}

}  // namespace zyf
