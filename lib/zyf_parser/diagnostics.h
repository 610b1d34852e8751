// The catalogue of the lexer's and the parser's messages: one constructor
// per message, named after it. Each returns an Error with one unlabelled
// span unless its definition says otherwise.
#pragma once

#include <cstdint>
#include <string_view>

#include "zyf_diagnostics/diagnostic.h"
#include "zyf_span/span.h"

namespace zyf::diagnostics {

// Raised by the lexer.
ZyfDiagnostic unexpected_end_of_file(Span span);
ZyfDiagnostic invalid_character(std::uint32_t code_point, Span span);
ZyfDiagnostic invalid_characters_after_number(Span span);
ZyfDiagnostic unterminated_string(Span span);
ZyfDiagnostic invalid_escape_sequence(Span span);
ZyfDiagnostic invalid_unicode_escape_sequence(Span span);
ZyfDiagnostic unterminated_multiline_comment(Span span);
// `character` is `}` (entity "rbrace") or `>` (entity "gt").
ZyfDiagnostic unexpected_jsx_text_token(Span span, char character, std::string_view entity);

}  // namespace zyf::diagnostics
