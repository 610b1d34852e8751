// The constructors of the regular-expression messages. Texts are joined by
// plain concatenation: several hold backticks and braces of their own.
#include "zyf_regular_expression/messages.h"

#include <initializer_list>
#include <string>

namespace zyf::regex_diagnostics {

namespace {

std::string invalid(std::initializer_list<std::string_view> pieces) {
  std::string text = "Invalid regular expression: ";
  for (std::string_view piece : pieces) text += piece;
  return text;
}

ZyfDiagnostic spanned(DiagText message, DiagText help, Span span) {
  return ZyfDiagnostic::error(std::move(message)).with_help(std::move(help)).with_span_label(span);
}

}  // namespace

#define ZYF_REGEX_MESSAGE(name, message, help) \
  ZyfDiagnostic name(Span span) { return spanned("Invalid regular expression: " message, help, span); }
#include "zyf_regular_expression/messages.def"
#undef ZYF_REGEX_MESSAGE

ZyfDiagnostic regex_unknown_flag(std::string_view flag, Span span) {
  return spanned(invalid({"Unknown flag: `", flag, "` found"}),
                 "Valid flags are: d, g, i, m, s, u, v, y", span);
}

ZyfDiagnostic regex_duplicated_flag(std::string_view flag, Span span) {
  return spanned(invalid({"Duplicated flag: `", flag, "` found"}), "Remove the duplicate flag", span);
}

ZyfDiagnostic regex_lone_quantifier(std::string_view kind, Span span) {
  return spanned(invalid({"Lone quantifier found, expected with `", kind, "`"}),
                 "Quantifiers must follow an expression. To match literally, escape it with `\\`",
                 span);
}

ZyfDiagnostic regex_unterminated(std::string_view what, Span span) {
  return spanned(invalid({"Unterminated ", what}), "Add the missing closing delimiter", span);
}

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

ZyfDiagnostic regex_too_large_number_in_digits(std::string_view digits, Span span) {
  DiagText help = digits == "hex" ? DiagText("Use a valid code point value (0x0 to 0x10FFFF)")
                                  : DiagText("The number exceeds the maximum allowed value");
  return spanned(invalid({"Number is too large in ", digits, " digits"}), std::move(help), span);
}

ZyfDiagnostic regex_invalid_unicode_property(std::string_view what, Span span) {
  return spanned(invalid({"Invalid unicode property ", what}),
                 "Check the property name spelling or use a valid Unicode property", span);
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
  diagnostic.inner_mut().label_list = std::move(labels);
  return diagnostic;
}

ZyfDiagnostic regex_character_range_out_of_order(std::string_view what, Span span) {
  return spanned(
      invalid({"Character ", what, " range out of order"}),
      "In a character range `[a-z]`, the first character must have a smaller code point than the second",
      span);
}

ZyfDiagnostic regex_invalid_unicode_property_of_strings(std::string_view name, Span span) {
  return spanned(invalid({"Invalid unicode property `", name, "`"}),
                 "Enable `UnicodeSetsMode` to use this property", span);
}

ZyfDiagnostic regex_unexpected_character_inside(std::string_view what, Span span) {
  return spanned(invalid({"Unexpected character inside of ", what}),
                 "Escape this character with `\\` or remove it", span);
}

ZyfDiagnostic regex_property_not_allowed_here(std::string_view name, Span span) {
  return spanned(
      invalid({"Property name `", name, "` is not allowed here"}),
      "Negated character classes cannot contain properties that match string related unicode properties",
      span);
}

ZyfDiagnostic regex_nesting_depth_exceeded(Span span) {
  return ZyfDiagnostic::error("Maximum nesting depth exceeded").with_span_label(span);
}

}  // namespace zyf::regex_diagnostics
