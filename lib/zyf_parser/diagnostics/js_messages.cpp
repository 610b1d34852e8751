// The messages without a code that take more than their span: texts filled
// from arguments, labels with text, and helps chosen by an argument.
#include <string>

#include "zyf_allocator/string_builder.h"
#include "zyf_diagnostics/build.h"
#include "zyf_parser/diagnostics.h"

namespace zyf::diagnostics {

namespace {

// The buffer holds four bytes, the longest UTF-8 sequence, and the count returned by encode_utf8
// sets the string's length, so nothing needs a terminator. U+00E9 gives the two bytes C3 A9. The
// string owns its copy because the buffer ends with this call.
std::string utf8(std::uint32_t code_point) {
  char bytes[4];
  return std::string(bytes, encode_utf8(code_point, bytes));
}

}  // namespace

ZyfDiagnostic invalid_character(std::uint32_t code_point, Span span) {
  // The text from utf8 selects the table row's overload, since a std::string does not convert to a
  // code point; passing the number on would call this function again.
  return invalid_character(utf8(code_point), span);
}

ZyfDiagnostic unexpected_jsx_text_token(Span span, char character, std::string_view entity) {
  // The view covers the parameter itself, so it holds only until this function returns. It is one
  // byte long, which is a whole character only for ASCII.
  return unexpected_jsx_text_token(std::string_view(&character, 1), entity, span);
}

ZyfDiagnostic unexpected_regexp_flag(std::uint32_t flag, Span span) {
  // The flag is a code point, not a bit of a flag set: 0x67 is reported as `g`.
  return unexpected_regexp_flag(utf8(flag), span);
}

ZyfDiagnostic duplicate_regexp_flag(std::uint32_t flag, Span span) {
  return duplicate_regexp_flag(utf8(flag), span);
}

// With `;` expected and `}` found, the message reads "Expected `;` but found `}`" and the label
// reads "`;` expected".
ZyfDiagnostic expect_token(std::string_view expected, std::string_view found, Span span) {
  return ZyfDiagnostic::error(concat({"Expected `", expected, "` but found `", found, "`"}))
      .with_labeled_span(LabeledSpan::at(span, concat({"`", expected, "` expected"})));
}

ZyfDiagnostic expect_closing(std::string_view expected, std::string_view found, Span span,
                             Span opening) {
  // The heading is that of expect_token; the second label is what this one adds, so an unclosed
  // bracket can be traced to its start.
  return ZyfDiagnostic::error(concat({"Expected `", expected, "` but found `", found, "`"}))
      .with_label_pair(primary_at(span, concat({"`", expected, "` expected"})),
                       LabeledSpan::at(opening, "Opened here"));
}

// The closing text comes first in the parameters but second in the message: `)` and `,` give
// "Expected `,` or `)`". All three texts share a type, so a swapped call still compiles.
ZyfDiagnostic expect_closing_or_separator(std::string_view closing, std::string_view separator,
                                          std::string_view found, Span span, Span opening) {
  return ZyfDiagnostic::error(
             concat({"Expected `", separator, "` or `", closing, "` but found `", found, "`"}))
      .with_label_pair(primary_at(span, concat({"`", separator, "` or `", closing, "` expected"})),
                       LabeledSpan::at(opening, "Opened here"));
}

// parse_conditional passes the span of the `?`, so the second label points there and not at the
// condition before it. In a chain it is the `?` of the link that lacks its colon.
ZyfDiagnostic expect_conditional_colon(std::string_view found, Span span, Span conditional_start) {
  return ZyfDiagnostic::error(concat({"Expected `:` but found `", found, "`"}))
      .with_label_pair(primary_at(span, "`:` expected"),
                       LabeledSpan::at(conditional_start, "Conditional starts here"));
}

ZyfDiagnostic expect_jsx_closing_tag(Span opening_name, Span closing_name,
                                     std::string_view opening_name_text) {
  // The opening span is the first parameter, yet the primary label goes to the closing name: for
  // `<a></b>` it sits on `b` and reads "Expected `</a>`".
  return ZyfDiagnostic::error(
             concat({"Expected corresponding JSX closing tag for '", opening_name_text, "'."}))
      .with_label_pair(primary_at(closing_name, concat({"Expected `</", opening_name_text, ">`"})),
                       LabeledSpan::at(opening_name, "Opened here"));
}

// Unlike the other expect_ messages, this one does not name the token found.
ZyfDiagnostic expect_switch_clause(Span span) {
  return ZyfDiagnostic::error("Expected switch clause")
      .with_labeled_span(LabeledSpan::at(span, "`case` or `default` clause expected here"))
      .with_help(
          "If this is intended to be the condition for the switch statement, add `case` before it.");
}

ZyfDiagnostic illegal_newline(Span throw_keyword, Span next_token) {
  return ZyfDiagnostic::error("Illegal newline after throw")
      .with_label_pair(LabeledSpan::at(throw_keyword, "throw starts here"),
                       LabeledSpan::at(next_token, "A newline is not expected here"));
}

ZyfDiagnostic source_too_long() {
  return ZyfDiagnostic::error("Source length exceeds 4 GiB limit");
}

// Neither label is primary. The name appears in the heading and in the first label, so both texts
// are built here.
ZyfDiagnostic redeclaration(std::string_view name, Span first, Span redeclared) {
  return ZyfDiagnostic::error(concat({"Identifier `", name, "` has already been declared"}))
      .with_label_pair(
          LabeledSpan::at(first, concat({"`", name, "` has already been declared here"})),
          LabeledSpan::at(redeclared, "It can not be redeclared here"));
}

ZyfDiagnostic duplicated_export(std::string_view name, Span earlier, Span later) {
  return ZyfDiagnostic::error(concat({"Duplicated export '", name, "'"}))
      .with_label_pair(LabeledSpan::at(earlier, "Export has already been declared here"),
                       LabeledSpan::at(later, "It cannot be redeclared here"));
}

// Only the argument order separates this overload from the table row it calls; keeping the span
// last in the inner call is what prevents endless recursion.
ZyfDiagnostic reserved_word(Span span, std::string_view word) { return reserved_word(word, span); }

ZyfDiagnostic identifier_in_generator_context(Span span, bool with_help) {
  ZyfDiagnostic d = spanned("Cannot use `yield` as an identifier in a generator context", span);
  if (!with_help) return d;
  // The help is added to a moved `d`, which must not be read after this.
  return std::move(d).with_help(
      "Wrap this in parentheses if you want to use a `yield` expression here");
}

// False stands for two or more parameters, so the caller must have ruled out exactly one: `set
// x()` is told to add a parameter, `set x(a, b)` to remove the extra one.
ZyfDiagnostic setter_parameter_count(Span span, bool has_no_parameter) {
  return spanned("A 'set' accessor must have exactly one parameter.", span)
      .with_help(has_no_parameter ? DiagText("Add a parameter here")
                                  : DiagText("Remove parameters except the first one here"));
}

}  // namespace zyf::diagnostics
