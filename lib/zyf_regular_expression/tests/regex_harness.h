// Runs the pattern parser the way the parser does for a literal
// `/BODY/FLAGS` at the start of a source: spans count from the opening
// slash. The result is the pattern's text, or the error with its labels
// and help.
#pragma once

#include <string>
#include <string_view>

#include "zyf_allocator/allocator.h"
#include "zyf_regular_expression/pattern_text.h"
#include "zyf_regular_expression/regular_expression.h"

namespace zyf {

struct RegexOutcome {
  bool ok;
  std::string tree;     // without spans
  std::string spanned;  // with spans
  std::string message;
  std::string labels;  // "S..E" per label, space-separated
  std::string help;
};

inline RegexOutcome run_regex(Allocator& arena, std::string_view body, std::string_view flags) {
  RegexLiteralInput input{arena, body, flags, 1, static_cast<std::uint32_t>(body.size() + 2)};
  RegexLiteralResult result = parse_regex_literal(input);
  RegexOutcome outcome{result.ok(), "", "", "", "", ""};
  if (result.ok()) {
    outcome.tree = pattern_to_string(result.pattern, false);
    outcome.spanned = pattern_to_string(result.pattern, true);
    return outcome;
  }
  const ZyfDiagnostic& e = *result.error;
  outcome.message = std::string(e.message());
  if (e.label_list()) {
    for (const LabeledSpan& l : *e.label_list()) {
      if (!outcome.labels.empty()) outcome.labels += ' ';
      outcome.labels +=
          std::to_string(l.span.offset) + ".." + std::to_string(l.span.offset + l.span.length);
    }
  }
  if (e.help()) outcome.help = std::string(*e.help());
  return outcome;
}

}  // namespace zyf
