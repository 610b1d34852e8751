// The catalogue of the regular-expression parser's messages: one constructor
// per message, named after it. Each returns an Error whose message starts
// with "Invalid regular expression: " (but for the nesting limit's), with one
// label (no text, not primary) at its span and a help text.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "zyf_diagnostics/diagnostic.h"
#include "zyf_diagnostics/message_row.h"
#include "zyf_span/span.h"

namespace zyf::regex_diagnostics {

#define ZYF_MESSAGE ZYF_MESSAGE_DECLARATION
#include "zyf_regular_expression/messages.def"
#undef ZYF_MESSAGE

// The known group names, in the order the help lists them.
ZyfDiagnostic regex_invalid_named_reference(const std::vector<std::string_view>& names, Span span);
// `digits` is "decimal" or "hex".
ZyfDiagnostic regex_too_large_number_in_digits(std::string_view digits, Span span);
ZyfDiagnostic regex_invalid_indexed_reference(std::uint32_t group_count, Span span);
// One label per occurrence of the name, in the order given.
ZyfDiagnostic regex_duplicated_capturing_group_names(const std::vector<Span>& spans);
// The nesting limit's own text, the same as the parser's; no help.
ZyfDiagnostic regex_nesting_depth_exceeded(Span span);

}  // namespace zyf::regex_diagnostics
