#include "zyf_report/snippet.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "zyf_report/source_file.h"

namespace zyf {
namespace {

struct ReadCase {
  std::string_view text;
  SourceSpan span;
  std::uint64_t before, after;
  std::optional<std::string_view> data;  // nullopt: out of bounds
  std::uint64_t start, line, column, line_count;
};

// The reads that pin the algorithm's corners: context at the first and
// last line, CR LF and lone CR, a span one past the end, empty spans.
const ReadCase READS[] = {
    {"", {0, 0}, 1, 1, "", 0, 0, 0, 0},
    {"a\nb\nc\nd", {4, 1}, 1, 1, "b\nc\nd", 2, 1, 0, 3},
    {"ab\ncd\nef\ngh", {4, 1}, 1, 1, "ab\ncd\nef\n", 0, 0, 0, 3},
    {"ab\ncd\nef\ngh", {4, 1}, 0, 0, "d", 4, 1, 1, 1},
    {"x\r\ny", {3, 1}, 1, 1, "x\r\ny", 0, 0, 0, 1},
    {"x\ry", {2, 1}, 1, 1, "x\ry", 0, 0, 0, 1},
    {"abc", {3, 1}, 1, 1, "abc", 0, 0, 0, 0},
    {"abc", {3, 2}, 1, 1, std::nullopt, 0, 0, 0, 0},
    {"abc", {1, 1}, 1, 1, "abc", 0, 0, 0, 0},
    {"let x =\n", {8, 0}, 0, 0, "", 8, 1, 0, 1},
    {"let x =\n", {8, 0}, 1, 1, "let x =\n", 0, 0, 0, 1},
    {"let x = 1", {4, 1}, 0, 0, "x", 4, 0, 4, 0},
    // Two lines of context each way, and a span over a line break.
    {"a\nb\nc\nd\ne\nf\ng", {6, 1}, 2, 2, "b\nc\nd\ne\nf\n", 2, 1, 0, 6},
    {"ab\ncd\nef", {1, 3}, 0, 0, "b\nc", 1, 0, 1, 1},
    // A break that is the span's last byte does not end its line: the one
    // line after it is "ef", not "cd".
    {"ab\ncd\nef", {2, 1}, 1, 1, "ab\ncd\nef", 0, 0, 0, 2},
    // Without lines before, an empty span one past the end is refused.
    {"abc", {4, 0}, 0, 0, std::nullopt, 0, 0, 0, 0},
    {"abc", {4, 0}, 1, 1, "abc", 0, 0, 0, 0},
    // Offsets near the top of the range do not wrap around.
    {"abc", {~std::uint64_t{0}, 2}, 1, 1, std::nullopt, 0, 0, 0, 0},
};

TEST(ReadTextSpan, ReadsTheSpanWithItsContextLines) {
  for (const ReadCase& c : READS) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << "\" {" << c.span.offset << ", "
                                    << c.span.length << "} " << c.before << '/' << c.after);
    std::optional<SnippetContents> got = read_text_span(c.text, c.span, c.before, c.after);
    const SourceFile file("f.js", std::string(c.text));
    std::optional<SnippetContents> indexed = file.read_span(c.span, c.before, c.after);
    if (!c.data) {
      EXPECT_FALSE(got);
      EXPECT_FALSE(indexed);
      continue;
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(got->data, *c.data);
    EXPECT_EQ(got->span, (SourceSpan{c.start, c.data->size()}));
    EXPECT_EQ(got->line, c.line);
    EXPECT_EQ(got->column, c.column);
    EXPECT_EQ(got->line_count, c.line_count);
    EXPECT_FALSE(got->name);
    ASSERT_TRUE(indexed);
    EXPECT_EQ(indexed->name, "f.js");
    EXPECT_FALSE(indexed->language);
  }
}

TEST(BuildLineStarts, StartsALineAfterEachBreak) {
  EXPECT_EQ(build_line_starts(""), (std::vector<std::size_t>{0}));
  EXPECT_EQ(build_line_starts("a\nb\r\nc\rd\r\r\n"), (std::vector<std::size_t>{0, 2, 5, 7, 9, 11}));
  // Breaks found past the 8-byte blocks the scan skips.
  std::string long_line(37, 'x');
  long_line[20] = '\n';
  long_line[36] = '\r';
  EXPECT_EQ(build_line_starts(long_line), (std::vector<std::size_t>{0, 21, 37}));
}

// The line index changes how far a read scans, never what it returns.
TEST(ReadTextSpan, TheIndexedReadAgreesWithTheFullScan) {
  std::mt19937 random(12345);
  const std::string_view pieces[] = {"a", "b", "\n", "\r", "\r\n", "\xC3\xA9", " "};
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 24);
    for (int k = 0; k < length; ++k) text += pieces[random() % std::size(pieces)];
    const std::vector<std::size_t> starts = build_line_starts(text);
    for (int probe = 0; probe < 8; ++probe) {
      const SourceSpan span{random() % (text.size() + 3), random() % 6};
      const std::uint64_t before = random() % 4, after = random() % 4;
      std::optional<SnippetContents> full = read_text_span(text, span, before, after);
      std::optional<SnippetContents> fast =
          read_text_span_indexed(text, starts, span, before, after);
      SCOPED_TRACE(testing::Message() << testing::PrintToString(text) << " {" << span.offset << ", "
                                      << span.length << "} " << before << '/' << after);
      ASSERT_EQ(full.has_value(), fast.has_value());
      if (!full) continue;
      EXPECT_EQ(full->data.data(), fast->data.data());
      EXPECT_EQ(full->data.size(), fast->data.size());
      EXPECT_EQ(full->line, fast->line);
      EXPECT_EQ(full->column, fast->column);
      EXPECT_EQ(full->line_count, fast->line_count);
    }
  }
}

// The reader skips runs without line breaks a word at a time; this model
// reads a byte at a time, as the reader once did.
std::optional<SnippetContents> read_byte_by_byte(std::string_view text, SourceSpan span,
                                                 std::uint64_t before, std::uint64_t after) {
  const std::uint64_t len = text.size(), s = span.offset, l = span.length;
  if (l > len + 1 || s > len + 1 - l) return std::nullopt;
  const std::uint64_t last = l > 0 ? s + l - 1 : s;
  const std::uint64_t reach = s + l > 0 ? s + l - 1 : 0;
  std::vector<std::size_t> starts{0};
  std::uint64_t pos = 0, breaks_before = 0, breaks = 0, column = 0, after_lines = 0;
  bool past_span = false, span_line_ended = false;
  for (; pos < len; ++pos) {
    const char c = text[pos];
    if (c == '\n' || c == '\r') {
      ++breaks;
      if (c == '\r' && pos + 1 < len && text[pos + 1] == '\n') ++pos;
      if (pos < s) {
        ++breaks_before;
        starts.push_back(pos + 1);
        column = 0;
      } else if (past_span && pos >= last) {
        if (span_line_ended) ++after_lines;
        else span_line_ended = true;
        column = 0;
        if (after_lines >= after) {
          ++pos;
          break;
        }
      }
    } else if (pos < s) {
      ++column;
    }
    if (pos >= reach) {
      past_span = true;
      if (after_lines >= after) {
        ++pos;
        break;
      }
    }
  }
  if (pos < reach) return std::nullopt;
  const std::uint64_t first_line = breaks_before - std::min(breaks_before, before);
  const std::uint64_t start = before > 0 ? starts[first_line] : s;
  if (start > pos) return std::nullopt;
  SnippetContents contents;
  contents.data = text.substr(start, pos - start);
  contents.line = first_line;
  contents.column = before == 0 ? column : 0;
  contents.line_count = breaks;
  return contents;
}

TEST(ReadTextSpan, SkippingLongRunsReadsWhatAByteAtATimeReads) {
  std::mt19937 random(271828);
  const std::string_view pieces[] = {"abcdefghijklmnopq", "abc", "x", "\n", "\r", "\r\n",
                                     "\xC3\xA9"};
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 16);
    for (int k = 0; k < length; ++k) text += pieces[random() % std::size(pieces)];
    const std::vector<std::size_t> starts = build_line_starts(text);
    for (int probe = 0; probe < 8; ++probe) {
      const SourceSpan span{random() % (text.size() + 3), random() % 40};
      const std::uint64_t before = random() % 3, after = random() % 3;
      std::optional<SnippetContents> model = read_byte_by_byte(text, span, before, after);
      SCOPED_TRACE(testing::Message() << testing::PrintToString(text) << " {" << span.offset << ", "
                                      << span.length << "} " << before << '/' << after);
      for (std::optional<SnippetContents> got :
           {read_text_span(text, span, before, after),
            read_text_span_indexed(text, starts, span, before, after)}) {
        ASSERT_EQ(model.has_value(), got.has_value());
        if (!model) continue;
        EXPECT_EQ(model->data.data(), got->data.data());
        EXPECT_EQ(model->data.size(), got->data.size());
        EXPECT_EQ(model->line, got->line);
        EXPECT_EQ(model->column, got->column);
        EXPECT_EQ(model->line_count, got->line_count);
      }
    }
  }
}

// Lines as a frame cuts them, a byte at a time: LF and CR LF end a line, a
// lone CR is text, a last line without a break still counts.
std::vector<std::array<std::size_t, 3>> lines_byte_by_byte(std::string_view data) {
  std::vector<std::array<std::size_t, 3>> lines;
  std::size_t begin = 0;
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (data[i] == '\n') {
      lines.push_back({begin, i - begin, i + 1 - begin});
      begin = i + 1;
    } else if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n') {
      lines.push_back({begin, i - begin, i + 2 - begin});
      begin = i + 2;
      ++i;
    }
  }
  if (begin < data.size()) lines.push_back({begin, data.size() - begin, data.size() - begin});
  return lines;
}

TEST(ForEachDataLine, CutsLinesAsAByteAtATimeScanDoes) {
  std::mt19937 random(161803);
  const std::string_view pieces[] = {
      "abcdefghijklmnopq", "x", "\n", "\r", "\r\n", "\r\r\n", "\xC3\xA9", "\xE2\x82", "\x0A\x8A"};
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 16);
    for (int k = 0; k < length; ++k) text += pieces[random() % std::size(pieces)];
    std::vector<std::array<std::size_t, 3>> got;
    for_each_data_line(text, [&](std::size_t begin, std::size_t text_length, std::size_t length) {
      got.push_back({begin, text_length, length});
    });
    ASSERT_EQ(got, lines_byte_by_byte(text)) << testing::PrintToString(text);
  }
}

}  // namespace
}  // namespace zyf
