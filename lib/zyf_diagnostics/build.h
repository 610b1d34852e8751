// What the message catalogues (the parser's and semantic analysis's) share:
// the default label, the TypeScript code, and texts joined from fixed pieces
// and arguments. Plain concatenation, because several texts hold literal
// braces and backticks.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "zyf_diagnostics/diagnostic.h"
#include "zyf_span/span.h"

namespace zyf::diagnostics {

inline std::string concat(std::initializer_list<std::string_view> pieces) {
  std::size_t size = 0;
  for (std::string_view piece : pieces) size += piece.size();
  std::string text;
  text.reserve(size);
  for (std::string_view piece : pieces) text += piece;
  return text;
}

// An error with one label, without text and not primary, at the span.
inline ZyfDiagnostic spanned(DiagText message, Span span) {
  return ZyfDiagnostic::error(std::move(message)).with_span_label(span);
}

// `number` is the TypeScript compiler's number for the same error.
inline ZyfDiagnostic ts_spanned(DiagText number, DiagText message, Span span) {
  return spanned(std::move(message), span).with_error_code("TS", std::move(number));
}

inline LabeledSpan primary_at(Span span, std::string text) {
  LabeledSpan label = LabeledSpan::at(span, std::move(text));
  label.primary = true;
  return label;
}

}  // namespace zyf::diagnostics
