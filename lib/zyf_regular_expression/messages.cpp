// The constructors of the regular-expression messages: the rows of
// messages.def, and the ones whose help or labels are chosen by an argument.
#include "zyf_regular_expression/messages.h"

#include <initializer_list>
#include <string>

namespace zyf::regex_diagnostics {

namespace {

// Builds the parser's diagnostics from their arguments. Most constructors here pass their text
// through invalid(), which adds the common prefix, and then through spanned(), which attaches the
// help and a single label. The duplicate-name message fills in its own label list, and the nesting
// message uses neither helper.
std::string invalid(std::initializer_list<std::string_view> pieces) {
  std::string text = "Invalid regular expression: ";
  for (std::string_view piece : pieces) text += piece;
  return text;
}

ZyfDiagnostic spanned(DiagText message, DiagText help, Span span) {
  return ZyfDiagnostic::error(std::move(message)).with_help(std::move(help)).with_span_label(span);
}

}  // namespace

// The macro has to be defined before the include, because it decides what the rows expand to:
// declarations in the header, definitions here.
#define ZYF_MESSAGE ZYF_MESSAGE_DEFINITION
#include "zyf_regular_expression/messages.def"
#undef ZYF_MESSAGE

// An empty list gets its own sentence instead of a list with nothing in it. Names `year` and `day`
// give "Valid group names are: year, day".
ZyfDiagnostic regex_invalid_named_reference(const std::vector<std::string_view>& names, Span span) {
  std::string help;
  if (names.empty()) {
    help = "There are no named capturing groups defined in this pattern";
  } else {
    help = "Valid group names are: ";
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i != 0) help += ", ";
      help += names[i];
    }
  }
  return spanned(invalid({"Invalid named reference"}), std::move(help), span);
}

// `digits` goes into the message and also picks the help: exactly "hex" gives the code point
// range, and other text gives the general limit.
ZyfDiagnostic regex_too_large_number_in_digits(std::string_view digits, Span span) {
  DiagText help = digits == "hex" ? DiagText("Use a valid code point value (0x0 to 0x10FFFF)")
                                  : DiagText("The number exceeds the maximum allowed value");
  return spanned(invalid({"Number is too large in ", digits, " digits"}), std::move(help), span);
}

ZyfDiagnostic regex_invalid_indexed_reference(std::uint32_t group_count, Span span) {
  DiagText help;
  if (group_count == 0) {
    help = DiagText("There are no capturing groups defined in this pattern");
  } else if (group_count == 1) {
    help = DiagText("This pattern only has 1 capturing group");
  } else {
    help = DiagText("This pattern only has " + std::to_string(group_count) + " capturing groups");
  }
  return spanned(invalid({"Invalid indexed reference"}), std::move(help), span);
}

ZyfDiagnostic regex_duplicated_capturing_group_names(const std::vector<Span>& spans) {
  ZyfDiagnostic diagnostic = ZyfDiagnostic::error(invalid({"Duplicated capturing group names"}))
                                 .with_help("Duplicate names must be in different alternatives");
  std::vector<LabeledSpan> labels;
  labels.reserve(spans.size());
  for (Span span : spans) labels.push_back(LabeledSpan::underline(span));
  // The list is set directly because spanned() takes only one span, while this message needs one
  // label for each occurrence.
  diagnostic.inner_mut().label_list = std::move(labels);
  return diagnostic;
}

ZyfDiagnostic regex_nesting_depth_exceeded(Span span) {
  return ZyfDiagnostic::error("Maximum nesting depth exceeded").with_span_label(span);
}

}  // namespace zyf::regex_diagnostics
