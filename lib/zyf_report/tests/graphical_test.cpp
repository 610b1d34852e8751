#include "zyf_report/handlers/graphical.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "zyf_data_structures/utf8.h"
#include "zyf_report/report.h"
#include "zyf_report/unicode_text.h"

namespace zyf {
namespace {

// The column at which byte `offset` of the source (inside `line`, or in its
// line break) is drawn, as a frame asks for it.
std::uint64_t column_of(const GraphicalRenderer& renderer, const FrameLine& line,
                        std::uint64_t offset, bool is_start) {
  LineColumns columns(line.text);
  columns.ask(offset - line.offset, is_start);
  columns.measure(renderer.tab_width);
  return columns.visual_offset(offset - line.offset, is_start);
}

TEST(VisualOffset, RoundsToCharactersAndCountsTheLineBreak) {
  const GraphicalRenderer renderer{};
  // 名 (3 bytes, 2 columns), b, then a line break of 2 bytes.
  const FrameLine line{
      "\xe5\x90\x8d"
      "b",
      1, 100, 6};
  EXPECT_EQ(column_of(renderer, line, 100, true), 0u);
  EXPECT_EQ(column_of(renderer, line, 101, true), 0u);   // inside: back to its start
  EXPECT_EQ(column_of(renderer, line, 101, false), 2u);  // inside: on to its end
  EXPECT_EQ(column_of(renderer, line, 104, false), 3u);
  EXPECT_EQ(column_of(renderer, line, 105, false), 4u);  // in the line break
  EXPECT_EQ(column_of(renderer, line, 106, false), 4u);
  // Tabs reach the next stop, after wide characters too.
  const FrameLine tabs{"\xe5\x90\x8d\tb\t", 1, 0, 8};
  EXPECT_EQ(column_of(renderer, tabs, 4, true), 4u);
  EXPECT_EQ(column_of(renderer, tabs, 6, false), 8u);
  EXPECT_EQ(column_of(renderer, tabs, 7, false), 9u);
  GraphicalRenderer no_stops;
  no_stops.tab_width = 0;  // taken as stops 1 apart
  EXPECT_EQ(column_of(no_stops, tabs, 6, false), 5u);
}

// The width of `text` from its start measured the plain way, character by
// character over the grapheme clusters: an escape sequence (ESC to "m")
// takes none, a tab reaches the next stop, and the first character of a
// cluster takes the whole cluster's width.
std::uint64_t width_from_start(std::string_view text, std::size_t tab_width) {
  tab_width = std::max<std::size_t>(tab_width, 1);
  std::uint64_t column = 0;
  bool escape = false;
  auto add = [&](char32_t c, std::uint64_t cluster_width) {
    if (escape) {
      if (c == U'm') escape = false;
    } else if (c == 0x1B) {
      escape = true;
    } else {
      column += c == U'\t' ? tab_width - column % tab_width : cluster_width;
    }
  };
  if (is_ascii(text)) {
    for (char c : text) add(static_cast<unsigned char>(c), 1);
    return column;
  }
  for_each_grapheme(text, [&](std::size_t begin, std::size_t end) {
    const std::uint64_t cluster_width = cluster_display_width(text.substr(begin, end - begin));
    for (std::size_t pos = begin; pos < end;) {
      const DecodedChar c = decode_utf8(text, pos);
      add(c.code_point, pos == begin ? cluster_width : 0);
      pos += c.length;
    }
  });
  return column;
}

// The column of byte `t` of `text` measured from the line's start alone.
std::uint64_t column_from_start(std::string_view text, std::uint64_t t, bool is_start,
                                std::size_t tab_width) {
  const std::uint64_t len = text.size();
  while (t <= len && !is_char_boundary(text, t)) t = is_start ? t - 1 : t + 1;
  return width_from_start(text.substr(0, std::min(t, len)), tab_width) + (t > len ? 1 : 0);
}

// The columns under a line come from one walk over it; they must be those
// measured from the line's start for each byte, whatever the other bytes
// asked for along with it.
TEST(LineColumns, AgreeWithTheWidthFromTheLineStart) {
  const std::string_view texts[] = {
      "let x = 1;",
      "\tx\t\ty",
      "\x1b[31mred\x1b[0m\tz",
      "\xe5\x90\x8d\tb\t",                                 // wide, then tabs
      "e\xcc\x81\xcc\x81x\t",                              // combining marks
      "\xe2\x9d\xa4\xef\xb8\x8f\t!",                       // a pictograph made emoji by VS16
      "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd\tq",               // a pictograph with its modifier
      "\xf0\x9f\x87\xab\xf0\x9f\x87\xb7\xf0\x9f\x87\xab",  // flags
      "\xe1\x84\x80\xe1\x85\xa1\xe1\x86\xa8\t.",           // Hangul jamo
      "\x1b[\xd8\x80m\tk",                                 // a prepended mark ends an escape
      "\xef\xbf\xbd\xef\xbf\xbd?\xef\xbf\xbd",
      "\x80\x80\x80"
      "a\xe2\x82\tb",  // bytes that start no character
      "a\rb\t\x1b",
  };
  for (std::size_t tab_width : {std::size_t{4}, std::size_t{0}, std::size_t{3}}) {
    for (std::string_view text : texts) {
      SCOPED_TRACE(testing::PrintToString(std::string(text)) + " tab " + std::to_string(tab_width));
      LineColumns all(text);
      for (std::uint64_t t = 0; t <= text.size() + 1; ++t) {
        for (bool is_start : {true, false}) all.ask(t, is_start);
      }
      all.measure(tab_width);
      for (std::uint64_t t = 0; t <= text.size() + 1; ++t) {
        for (bool is_start : {true, false}) {
          const std::uint64_t expected = column_from_start(text, t, is_start, tab_width);
          EXPECT_EQ(all.visual_offset(t, is_start), expected) << t << ' ' << is_start;
          LineColumns one(text);  // measured only as far as this byte
          one.ask(t, is_start);
          one.measure(tab_width);
          EXPECT_EQ(one.visual_offset(t, is_start), expected) << t << ' ' << is_start;
        }
      }
    }
  }
}

std::string frame_of(const ZyfDiagnostic& d, std::string text, RendererOptions options = {}) {
  const SharedSourceFile source = SourceFile::make("f.js", std::move(text));
  options.use_graphical = true;
  SourcedDiagnostic sourced(DiagnosticReport(d.reportable(), nullptr), source);
  std::string out;
  Formatter f{out, false};
  EXPECT_TRUE(options.build()->debug(sourced, f));
  return out;
}

// A label far into a minified line is underlined where it is, however
// many columns lie before it.
TEST(GraphicalFrame, UnderlinesPastSixtyFiveThousandColumns) {
  std::string line(70000, 'a');
  const ZyfDiagnostic d = ZyfDiagnostic::error("m").with_labeled_span(
      LabeledSpan{std::nullopt, SourceSpan{69990, 1}, false});
  const std::string frame = frame_of(d, line);
  const std::string underline = "   : " + std::string(69990, ' ') + "^\n";
  EXPECT_NE(frame.find("\n" + underline), std::string::npos);
  EXPECT_NE(frame.find("[f.js:1:69991]"), std::string::npos);
}

TEST(GraphicalFrame, WithEverySettingUnsetThereIsNoEscapeSequence) {
  const ZyfDiagnostic d = ZyfDiagnostic::error("m")
                              .with_error_code("TS", "1005")
                              .with_help("h")
                              .with_url("https://example.com")
                              .with_label_pair(LabeledSpan{"a", SourceSpan{0, 8}, true},
                                               LabeledSpan{"b", SourceSpan{2, 1}, false});
  const std::string frame = frame_of(d, "ab\ncd\nef\n");
  EXPECT_EQ(frame.find('\x1b'), std::string::npos);
  EXPECT_EQ(frame.find("https"), std::string::npos);  // a URL is not shown as text
}

TEST(GraphicalFrame, ColoursAndUnicodeWhenAskedFor) {
  const ZyfDiagnostic d = ZyfDiagnostic::error("m")
                              .with_error_code("TS", "1")
                              .with_url("https://e")
                              .with_labeled_span(LabeledSpan{"here", SourceSpan{1, 1}, false});
  RendererOptions options;
  options.unicode_chars = true;
  options.colours = true;
  options.true_colour = 1;
  options.links = true;
  EXPECT_EQ(frame_of(d, "xyz", options),
            "\n"
            "  \x1b[31m\u00d7\x1b[0m \x1b]8;;https://e\x1b\\\x1b[31mTS(1)\x1b[0m\x1b]8;;\x1b\\: "
            "\x1b[31mm\x1b[0m\n"
            "   \u256d\u2500[\x1b[36;1;4mf.js\x1b[0m:1:2]\n"
            " \x1b[2m1\x1b[0m \u2502 xyz\n"
            "   \u00b7 \x1b[35;1m \u252c\x1b[0m\n"
            "   \u00b7  \x1b[35;1m\u2570\u2500\u2500 \x1b[35;1mhere\x1b[0m\x1b[0m\n"
            "   \u2570\u2500\u2500\u2500\u2500\n");
}

TEST(GraphicalFrame, FooterAndUnwrappedHelp) {
  const ZyfDiagnostic d = ZyfDiagnostic::error("m").with_help("one\n\ntwo\n");
  RendererOptions options;
  options.footer = "the end";
  options.wrap_lines = false;
  EXPECT_EQ(frame_of(d, "x", options), "\n  x m\n  help: one\n\n        two\n\n\n  the end\n");
}

struct Related final : Reportable {
  std::string_view text;
  std::optional<std::string> code_text;
  std::vector<const Reportable*> others;
  std::vector<LabeledSpan> label_list;
  std::string_view message() const override { return text; }
  std::optional<std::string> code() const override { return code_text; }
  Severity severity() const override { return Severity::Error; }
  std::optional<std::string_view> help() const override { return std::nullopt; }
  std::optional<std::string_view> url() const override { return std::nullopt; }
  std::optional<LabelIter> labels() const override { return LabelIter(label_list); }
  std::vector<const Reportable*> related() const override { return others; }
};

TEST(GraphicalFrame, RelatedDiagnosticsFollowWithTheSameSource) {
  Related with_code, without_code, main;
  with_code.text = "first";
  with_code.code_text = "E1";
  with_code.label_list = {LabeledSpan{std::nullopt, SourceSpan{0, 1}, false}};
  without_code.text = "second";
  main.text = "main";
  main.others = {&with_code, &without_code};
  const std::optional<std::string> frame =
      render_code_frame(main, SourceFile::make("f.js", "ab"), FrameForm::Graphical);
  EXPECT_EQ(frame,
            "\n  x main\n\n"
            "Error: E1\n\n"
            "  x E1: first\n   ,-[f.js:1:1]\n 1 | ab\n   : ^\n   `----\n"
            "Error:   x second\n");
}

}  // namespace
}  // namespace zyf
