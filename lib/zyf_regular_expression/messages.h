// The catalogue of the regular-expression parser's messages: one constructor
// per message, named after it. Each returns an Error whose message starts
// with "Invalid regular expression: " (but for the nesting limit's), with one
// label (no text, not primary) at its span and a help text.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "zyf_diagnostics/diagnostic.h"
#include "zyf_span/span.h"

namespace zyf::regex_diagnostics {

#define ZYF_REGEX_MESSAGE(name, message, help) ZyfDiagnostic name(Span span);
#include "zyf_regular_expression/messages.def"
#undef ZYF_REGEX_MESSAGE

// `flag` is the flag's text.
ZyfDiagnostic regex_unknown_flag(std::string_view flag, Span span);
ZyfDiagnostic regex_duplicated_flag(std::string_view flag, Span span);
// `kind` is "Atom" (unicode mode) or "ExtendedAtom".
ZyfDiagnostic regex_lone_quantifier(std::string_view kind, Span span);
// `what` names the construct: "capturing group", "character class", ...
ZyfDiagnostic regex_unterminated(std::string_view what, Span span);
// The known group names, in the order the help lists them.
ZyfDiagnostic regex_invalid_named_reference(const std::vector<std::string_view>& names, Span span);
// `digits` is "decimal" or "hex".
ZyfDiagnostic regex_too_large_number_in_digits(std::string_view digits, Span span);
// `what` is "name" (a name=value pair) or "name and/or value" (a lone text).
ZyfDiagnostic regex_invalid_unicode_property(std::string_view what, Span span);
ZyfDiagnostic regex_invalid_indexed_reference(std::uint32_t group_count, Span span);
// One label per occurrence of the name, in the order given.
ZyfDiagnostic regex_duplicated_capturing_group_names(const std::vector<Span>& spans);
// `what` is "class atom" (without the `v` flag) or "class set" (with it).
ZyfDiagnostic regex_character_range_out_of_order(std::string_view what, Span span);
ZyfDiagnostic regex_invalid_unicode_property_of_strings(std::string_view name, Span span);
// `what` is "class subtraction" or "class intersection".
ZyfDiagnostic regex_unexpected_character_inside(std::string_view what, Span span);
ZyfDiagnostic regex_property_not_allowed_here(std::string_view name, Span span);
// The nesting limit's own text, the same as the parser's; no help.
ZyfDiagnostic regex_nesting_depth_exceeded(Span span);

}  // namespace zyf::regex_diagnostics
