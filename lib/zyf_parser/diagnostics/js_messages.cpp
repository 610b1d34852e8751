#include "zyf_parser/diagnostics.h"

#include <string>

#include "zyf_allocator/string_builder.h"

namespace zyf::diagnostics {

namespace {

ZyfDiagnostic spanned(DiagText message, Span span) {
  return ZyfDiagnostic::error(std::move(message)).with_span_label(span);
}

}  // namespace

ZyfDiagnostic unexpected_end_of_file(Span span) { return spanned("Unexpected end of file", span); }

ZyfDiagnostic invalid_character(std::uint32_t code_point, Span span) {
  char utf8[4];
  std::string message = "Invalid Character `";
  message.append(utf8, StringBuilder::encode_utf8(code_point, utf8));
  message += '`';
  return spanned(std::move(message), span);
}

ZyfDiagnostic invalid_characters_after_number(Span span) {
  return spanned("Invalid characters after number", span);
}

ZyfDiagnostic unterminated_string(Span span) { return spanned("Unterminated string", span); }

ZyfDiagnostic invalid_escape_sequence(Span span) { return spanned("Invalid escape sequence", span); }

ZyfDiagnostic invalid_unicode_escape_sequence(Span span) {
  return spanned("Invalid Unicode escape sequence", span);
}

ZyfDiagnostic unterminated_multiline_comment(Span span) {
  return spanned("Unterminated multiline comment", span);
}

ZyfDiagnostic unexpected_jsx_text_token(Span span, char character, std::string_view entity) {
  std::string message = "Unexpected token. Did you mean `{'";
  message += character;
  message += "'}` or `&";
  message += entity;
  message += ";`?";
  return spanned(std::move(message), span);
}

}  // namespace zyf::diagnostics
