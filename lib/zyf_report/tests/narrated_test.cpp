/*
 * Pins the exact wording and layout of narrated reports for small sources with labels at chosen
 * byte offsets. The snippet tests go through one helper that builds the diagnostic and returns the
 * whole text, so a change in spacing, order or context lines shows as a mismatch. Labels go in as
 * byte offsets and come out as 1-based lines and display columns.
 */
#include "zyf_report/handlers/narrated.h"

#include <gtest/gtest.h>

#include "zyf_report/report.h"

namespace zyf {
namespace {

// A refused frame becomes "(none)", so it fails as a text mismatch instead of reading an empty
// optional.
std::string narrate(std::string_view text, std::vector<LabeledSpan> labels) {
  ZyfDiagnostic d = ZyfDiagnostic::error("m");
  d.inner_mut().label_list = std::move(labels);
  return render_code_frame(d.reportable(), SourceFile::make("f.js", std::string(text)),
                           FrameForm::Narrated)
      .value_or("(none)");
}

LabeledSpan at(std::uint64_t offset, std::uint64_t length,
               std::optional<std::string> text = std::nullopt) {
  return LabeledSpan{std::move(text), SourceSpan{offset, length}, false};
}

constexpr std::string_view HEAD = "m\n    Diagnostic severity: error\n";

TEST(Narrated, ALabelOverTwoLinesStartsOnOneAndEndsOnTheOther) {
  EXPECT_EQ(narrate("a\nbb = {\nc }\nd\n", {at(7, 5, "object")}),
            std::string(HEAD) +
                "Begin snippet for f.js starting at line 1, column 1\n\n"
                "snippet line 1: a\n"
                "snippet line 2: bb = {\n"
                "    label starting at line 2, column 6: object\n"
                "snippet line 3: c }\n"
                "    label ending at line 3, column 3: object\n"
                "snippet line 4: d\n");
}

TEST(Narrated, AnEmptyLabelAtTheEndOfTheTextLiesOnTheLastLine) {
  // Byte 7 is the line break; "let " takes 4 columns and the 3-byte character 2, which makes it
  // column 7.
  EXPECT_EQ(narrate("let \xe5\x90\x8d\n", {at(7, 0)}),
            std::string(HEAD) +
                "Begin snippet for f.js starting at line 1, column 1\n\n"
                "snippet line 1: let \xe5\x90\x8d\n"
                "    label at line 1, column 7\n");
  // An empty text has no line to narrate, so the label goes with it and the heading stands alone.
  EXPECT_EQ(narrate("", {at(0, 0)}),
            std::string(HEAD) + "Begin snippet for f.js starting at line 1, column 1\n\n");
}

// A snippet that stops before the end of the text has no final line, so a
// label of a later snippet is narrated only in its own.
TEST(Narrated, ALaterLabelIsNotNarratedInAnEarlierSnippet) {
  EXPECT_EQ(narrate("a1\na2\na3\na4\na5\na6\n", {at(0, 1, "first"), at(12, 2, "second")}),
            std::string(HEAD) +
                "Begin snippet for f.js starting at line 1, column 1\n\n"
                "snippet line 1: a1\n"
                "    label at line 1, column 1: first\n"
                "snippet line 2: a2\n"
                "Begin snippet for f.js starting at line 4, column 1\n\n"
                "snippet line 4: a4\n"
                "snippet line 5: a5\n"
                "    label at line 5, columns 1 to 2: second\n"
                "snippet line 6: a6\n");
}

TEST(Narrated, NearbyLabelsShareASnippetAndKeepTheirOrder) {
  EXPECT_EQ(narrate("a\r\nbcd\r\ne", {at(5, 1, "two"), at(4, 1, "one"), at(8, 1)}),
            std::string(HEAD) +
                "Begin snippet for f.js starting at line 1, column 1\n\n"
                "snippet line 1: a\n"
                "snippet line 2: bcd\n"
                "    label at line 2, column 2: one\n"
                "    label at line 2, column 3: two\n"
                "snippet line 3: e\n"
                "    label at line 3, column 1\n");
}

TEST(Narrated, ALoneCarriageReturnStaysInTheLineText) {
  EXPECT_EQ(narrate("ab\rcd", {at(3, 1)}),
            std::string(HEAD) +
                "Begin snippet for f.js starting at line 1, column 1\n\n"
                "snippet line 1: ab\rcd\n"
                "    label at line 1, column 4\n");
}

TEST(Narrated, HelpCodeAndUrlEndTheReport) {
  const ZyfDiagnostic d =
      ZyfDiagnostic::error("m").with_help("h").with_error_code("TS", "1").with_url(
          "https://example.com/e");
  // Without labels there is no snippet heading, and the code follows the help although it was set
  // after it.
  EXPECT_EQ(render_code_frame(d.reportable(), SourceFile::make("f.js", ""), FrameForm::Narrated),
            std::string(HEAD) +
                "diagnostic help: h\ndiagnostic code: TS(1)\nFor more details, see:\n"
                "https://example.com/e\n");
}

TEST(NarratableColumn, CountsDisplayColumns) {
  const std::string_view text = "a\xe5\x90\x8d\tb";  // a, 名, tab, b
  // A start is the width before the byte plus 1; an end is the width before it, which is the last
  // column covered.
  EXPECT_EQ(narratable_column(text, 0, true), 1u);
  EXPECT_EQ(narratable_column(text, 4, true), 4u);
  EXPECT_EQ(narratable_column(text, 5, false), 4u);  // a string's tab counts 1
  // Inside a character: the characters that start before it, controls 0.
  EXPECT_EQ(narratable_column(text, 2, false), 3u);
  // Past the end the tab counts 0, so the width is 1 + 2 + 0 + 1 = 4.
  EXPECT_EQ(narratable_column(text, 9, false), 4u);
  EXPECT_EQ(narratable_column("", 3, true), 1u);
}

}  // namespace
}  // namespace zyf
