// The catalogue of the lexer's and the parser's messages: one constructor
// per message, named after it. Each returns an Error with one label (no
// text, not primary) at its span unless its declaration says otherwise.
// Fixed texts are static; a text built from arguments is an owned string.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "zyf_diagnostics/diagnostic.h"
#include "zyf_diagnostics/message_row.h"
#include "zyf_parser/modifiers/modifiers.h"
#include "zyf_span/span.h"

namespace zyf::diagnostics {

// The rows of the tables: the messages without a code, and those with a
// TypeScript number.
#define ZYF_MESSAGE ZYF_MESSAGE_DECLARATION
#include "zyf_parser/diagnostics/messages.def"
#include "zyf_parser/diagnostics/ts_messages.def"
#undef ZYF_MESSAGE

// The rows of these names from what their callers hold: a code point or a
// byte (encoded as UTF-8), or the span first.
ZyfDiagnostic invalid_character(std::uint32_t code_point, Span span);
ZyfDiagnostic unexpected_jsx_text_token(Span span, char character, std::string_view entity);
ZyfDiagnostic unexpected_regexp_flag(std::uint32_t flag, Span span);
ZyfDiagnostic duplicate_regexp_flag(std::uint32_t flag, Span span);
ZyfDiagnostic reserved_word(Span span, std::string_view word);

// Token kinds arrive as their display text (kind_to_str). Where a second
// place is labelled too (`opening`: "Opened here"), `span` is the current
// token and its label is the primary one.
ZyfDiagnostic expect_token(std::string_view expected, std::string_view found, Span span);
ZyfDiagnostic expect_closing(std::string_view expected, std::string_view found, Span span,
                             Span opening);
ZyfDiagnostic expect_closing_or_separator(std::string_view closing, std::string_view separator,
                                          std::string_view found, Span span, Span opening);
ZyfDiagnostic expect_conditional_colon(std::string_view found, Span span, Span conditional_start);
ZyfDiagnostic expect_jsx_closing_tag(Span opening_name, Span closing_name,
                                     std::string_view opening_name_text);
ZyfDiagnostic expect_switch_clause(Span span);

// Labels at the `throw` keyword and at the token after the line break.
ZyfDiagnostic illegal_newline(Span throw_keyword, Span next_token);
// No label at all: the source is too long for any span.
ZyfDiagnostic source_too_long();
ZyfDiagnostic redeclaration(std::string_view name, Span first, Span redeclared);
ZyfDiagnostic duplicated_export(std::string_view name, Span earlier, Span later);
ZyfDiagnostic identifier_in_generator_context(Span span, bool with_help);
ZyfDiagnostic setter_parameter_count(Span span, bool has_no_parameter);
// A merge-conflict marker, with the partner markers found after it.
ZyfDiagnostic diff_marker(Span start, std::optional<Span> middle, std::optional<Span> end);

// The modifier rows from the modifier: its keyword, its span and, where
// given, the help that names the set `allowed` (set_allowed_modifiers_help).
ZyfDiagnostic modifier_cannot_be_used_here(const Modifier& modifier, bool with_help,
                                           ModifierFlags allowed);
ZyfDiagnostic modifier_already_seen(const Modifier& modifier);
ZyfDiagnostic modifier_on_type_parameter(const Modifier& modifier);
ZyfDiagnostic modifier_must_precede(const Modifier& modifier, ModifierKind other);
ZyfDiagnostic modifier_only_on_property(const Modifier& modifier, bool with_help);
ZyfDiagnostic modifier_only_on_type_parameter(ModifierKind kind, Span span);
ZyfDiagnostic modifier_on_class_element_kind(const Modifier& modifier, bool with_help);
ZyfDiagnostic modifier_cannot_appear_on_a_type_member(const Modifier& modifier);
ZyfDiagnostic modifier_cannot_appear_on_a_parameter(const Modifier& modifier,
                                                    ModifierFlags allowed);
ZyfDiagnostic modifier_cannot_appear_on_an_index_signature(const Modifier& modifier,
                                                           ModifierFlags allowed);

// Class heritage: both labels are drawn, neither primary, first clause first.
ZyfDiagnostic implements_clause_already_seen(Span second_implements, Span first_clause);
ZyfDiagnostic extends_after_implements(Span extends_keyword, Span implements_clause);

}  // namespace zyf::diagnostics
