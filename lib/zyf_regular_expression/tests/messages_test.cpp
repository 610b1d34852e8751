// The message constructors themselves: the record every message builds, the
// formatted help texts, and the messages that no pattern can reach (a
// pattern cannot hold 2^32 - 1 groups, and quantifier bounds of any size
// are valid).
#include <gtest/gtest.h>

#include "zyf_regular_expression/messages.h"

namespace zyf {
namespace {

using namespace regex_diagnostics;

// Builds diagnostics by calling the message constructors directly and compares their text, help
// and labels, with no parser involved. A Span holds start and end, while a label reports start and
// length, so the expected pairs differ from the arguments: Span{3, 7} becomes {3, 4}. The shape of
// a label is checked on a few messages, and the wording of others through a table.
TEST(RegexMessages, OneUnderlinedLabelNoCodeAndAnError) {
  const ZyfDiagnostic d = regex_incomplete_pattern(Span{3, 7});
  // A failed ASSERT leaves the test here, before the list is dereferenced below.
  ASSERT_TRUE(d.label_list().has_value());
  ASSERT_EQ(d.label_list()->size(), 1u);
  const LabeledSpan& label = d.label_list()->front();
  EXPECT_EQ(label.span, (SourceSpan{3, 4}));
  EXPECT_FALSE(label.primary);
  EXPECT_FALSE(label.label.has_value());
  EXPECT_FALSE(d.code().has_value());
  EXPECT_FALSE(d.inner().url().has_value());
  EXPECT_EQ(d.inner().severity(), Severity::Error);
}

TEST(RegexMessages, DuplicatedNamesLabelEveryOccurrenceInOrder) {
  const ZyfDiagnostic d = regex_duplicated_capturing_group_names({Span{10, 11}, Span{4, 5}});
  ASSERT_EQ(d.label_list()->size(), 2u);
  // The list keeps the order of the arguments, not of the offsets: 10 stays ahead of 4, each with
  // length 1.
  EXPECT_EQ((*d.label_list())[0].span, (SourceSpan{10, 1}));
  EXPECT_EQ((*d.label_list())[1].span, (SourceSpan{4, 1}));
  for (const LabeledSpan& label : *d.label_list()) {
    EXPECT_FALSE(label.primary);
    EXPECT_FALSE(label.label.has_value());
  }
}

// Covers help that varies with its arguments: a count of 0, 1 or 2 picks between no groups, the
// singular and the plural, and an empty name list has a sentence of its own.
TEST(RegexMessages, FormattedHelp) {
  struct Case {
    ZyfDiagnostic diagnostic;
    std::string_view message;
    std::string_view help;
  };
  const Span s{0, 1};
  Case cases[] = {
      {regex_invalid_indexed_reference(0, s),
       "Invalid regular expression: Invalid indexed reference",
       "There are no capturing groups defined in this pattern"},
      {regex_invalid_indexed_reference(1, s),
       "Invalid regular expression: Invalid indexed reference",
       "This pattern only has 1 capturing group"},
      {regex_invalid_indexed_reference(2, s),
       "Invalid regular expression: Invalid indexed reference",
       "This pattern only has 2 capturing groups"},
      {regex_too_large_number_in_digits("decimal", s),
       "Invalid regular expression: Number is too large in decimal digits",
       "The number exceeds the maximum allowed value"},
      {regex_too_large_number_in_digits("hex", s),
       "Invalid regular expression: Number is too large in hex digits",
       "Use a valid code point value (0x0 to 0x10FFFF)"},
      {regex_invalid_named_reference({}, s), "Invalid regular expression: Invalid named reference",
       "There are no named capturing groups defined in this pattern"},
      {regex_invalid_named_reference({"b", "a"}, s),
       "Invalid regular expression: Invalid named reference", "Valid group names are: b, a"},
      {regex_unknown_flag("a", s), "Invalid regular expression: Unknown flag: `a` found",
       "Valid flags are: d, g, i, m, s, u, v, y"},
      {regex_too_many_capturing_groups(s), "Invalid regular expression: Too many capturing groups",
       "Use non-capturing groups `(?:...)` to reduce the count"},
      {regex_too_large_number_in_braced_quantifier(s),
       "Invalid regular expression: Number is too large in braced quantifier",
       "Use a smaller number in the quantifier"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.diagnostic.message(), c.message);
    // The three indexed-reference rows share one message and differ in help alone, so both texts
    // are compared.
    EXPECT_EQ(c.diagnostic.help(), c.help) << c.message;
  }
}

// Unlike the messages in the table above, this one has no `Invalid regular expression: ` prefix
// and no help.
TEST(RegexMessages, NestingLimitSpeaksAsTheParser) {
  const ZyfDiagnostic d = regex_nesting_depth_exceeded(Span{5, 6});
  EXPECT_EQ(d.message(), "Maximum nesting depth exceeded");
  EXPECT_FALSE(d.help().has_value());
  EXPECT_EQ(d.label_list()->front().span, (SourceSpan{5, 1}));
}

}  // namespace
}  // namespace zyf
