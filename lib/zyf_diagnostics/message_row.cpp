// A table row's diagnostic: its texts filled from the arguments.
#include "zyf_diagnostics/message_row.h"

#include <string>

namespace zyf::diagnostics {

// Copies the text in one pass, replacing each placeholder: "%1 before %0" with a and b gives "b
// before a". Arguments are not scanned again, so a % inside one is kept.
DiagText fill_placeholders(std::string_view text,
                           std::initializer_list<std::string_view> arguments) {
  // The result points at the caller's characters, so they must outlive it; a text whose only %
  // signs are escapes goes on and becomes owned.
  if (text.find('%') == std::string_view::npos) return DiagText::borrowed(text);
  std::size_t size = text.size();
  for (std::string_view argument : arguments) size += argument.size();
  std::string filled;
  filled.reserve(size);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%' || i + 1 == text.size()) {
      filled += text[i];
      continue;
    }
    char next = text[++i];
    if (next == '%') {
      filled += '%';
      continue;
    }
    // The row's static_assert keeps every index in range.
    std::size_t index = static_cast<std::size_t>(next - '0');
    if (index < arguments.size()) filled += arguments.begin()[index];
  }
  return DiagText(std::move(filled));
}

ZyfDiagnostic from_row(const MessageRow& row, Span span,
                       std::initializer_list<std::string_view> arguments) {
  ZyfDiagnostic diagnostic =
      ZyfDiagnostic::error(fill_placeholders(row.message, arguments)).with_span_label(span);
  // with_help and with_error_code change the diagnostic in place, so the references they return
  // can be dropped.
  if (!row.help.empty()) std::move(diagnostic).with_help(fill_placeholders(row.help, arguments));
  if (!row.number.empty()) {
    std::move(diagnostic).with_error_code("TS", DiagText::borrowed(row.number));
  }
  return diagnostic;
}

}  // namespace zyf::diagnostics
