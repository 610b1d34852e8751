#include "zyf_report/text_wrap.h"

#include <gtest/gtest.h>

#include <string>

namespace zyf {
namespace {

// The heading's settings: 78 columns, 4 of them indent.
std::string heading(std::string_view text) {
  WrapOptions options;
  options.width = 78;
  options.initial_indent = "  x ";
  options.subsequent_indent = "  | ";
  return wrap_text(text, options);
}

std::string words(std::size_t count, std::string_view word) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    if (i) out += ' ';
    out += word;
  }
  return out;
}

TEST(WrapText, ALineThatFitsIsWrittenWhole) {
  EXPECT_EQ(heading(std::string(74, 'a')), "  x " + std::string(74, 'a'));
  EXPECT_EQ(heading("Unexpected token   "), "  x Unexpected token");
  EXPECT_EQ(heading(""), "  x ");
  // Every line feed ends a line; each line gets the later indent.
  EXPECT_EQ(heading("first\n\nthird"), "  x first\n  | \n  | third");
}

TEST(WrapText, ALongerLineContinuesUnderTheLaterIndent) {
  // 75 columns of one word: the word is cut at the width.
  EXPECT_EQ(heading(std::string(75, 'a')), "  x " + std::string(74, 'a') + "\n  | a");
  // Fifteen words of four letters and a space make 74 columns; two more
  // go to the next line.
  EXPECT_EQ(heading(words(15, "abcd")), "  x " + words(15, "abcd"));
  EXPECT_EQ(heading(words(17, "abcd")), "  x " + words(15, "abcd") + "\n  | abcd abcd");
  // With one more, a last line of one short word (penalty 25) costs as
  // much as a gap of 5 columns on the first (5 * 5): the tie goes to the
  // earlier break.
  EXPECT_EQ(heading(words(16, "abcd")), "  x " + words(14, "abcd") + "\n  | abcd abcd");
}

TEST(WrapText, TheOptimalFitEvensOutTheLines) {
  // First fit would leave "aa" alone on the second line (gaps 0 and 72);
  // balancing costs less than the square of one big gap.
  WrapOptions options;
  options.width = 10;
  options.initial_indent = "";
  options.subsequent_indent = "";
  EXPECT_EQ(wrap_text("aaa bbb cc dd", options), "aaa bbb\ncc dd");
  EXPECT_EQ(wrap_text("aaaa bbbb cccc", options), "aaaa bbbb\ncccc");
}

TEST(WrapText, HelpTextsWrapAt68Columns) {
  WrapOptions options;
  options.width = 76;
  options.initial_indent = "  help: ";
  options.subsequent_indent = "        ";
  const std::string text =
      "Try inserting a semicolon here, or remove the token that starts a new "
      "statement on the same line";
  EXPECT_EQ(wrap_text(text, options),
            "  help: Try inserting a semicolon here, or remove the token that starts a\n"
            "        new statement on the same line");
}

TEST(WrapText, CompoundWordsSplitAfterTheirHyphens) {
  WrapOptions options;
  options.width = 20;
  const std::string text = "use a well-known-name here";
  EXPECT_EQ(wrap_text(text, options), "use a well-known-\nname here");
  options.split_rule = SplitRule::None;
  EXPECT_EQ(wrap_text(text, options), "use a\nwell-known-name here");
}

TEST(WrapText, WideCharactersTakeTwoColumns) {
  WrapOptions options;
  options.width = 8;
  options.initial_indent = "> ";
  options.subsequent_indent = "> ";
  // Six columns per line: three wide characters, never cut in half.
  EXPECT_EQ(wrap_text("\u540d\u524d\u540d\u524d\u540d\u524d\u540d", options),
            "> \u540d\u524d\u540d\n> \u524d\u540d\u524d\n> \u540d");
}

TEST(WrapText, WithoutBreakingWordsALongWordOverflows) {
  WrapOptions options;
  options.width = 10;
  options.break_words = false;
  EXPECT_EQ(wrap_text("ab abcdefghijkl cd", options), "ab\nabcdefghijkl\ncd");
  options.word_rule = WordRule::AsciiSpace;
  EXPECT_EQ(wrap_text("ab abcdefghijkl cd", options), "ab\nabcdefghijkl\ncd");
}

TEST(WrapText, AWidthBelowTheIndentLeavesOneColumn) {
  WrapOptions options;
  options.width = 0;
  options.initial_indent = "  x ";
  options.subsequent_indent = "  | ";
  EXPECT_EQ(wrap_text("ab c", options), "  x a\n  | b\n  | c");
}

TEST(WrapText, EscapeSequencesTakeNoColumns) {
  WrapOptions options;
  options.width = 78;
  options.initial_indent = "  \x1b[31mx\x1b[0m ";
  options.subsequent_indent = "  \x1b[31m|\x1b[0m ";
  const std::string text = "\x1b[31m" + std::string(74, 'a') + "\x1b[0m";
  EXPECT_EQ(wrap_text(text, options), std::string(options.initial_indent) + text);
}

TEST(WrapText, AVeryLongTextWrapsInLinearTime) {
  // One million columns of words: the search looks back only as far as a
  // line can usefully reach.
  const std::string text = words(200000, "abcd");
  const std::string wrapped = heading(text);
  EXPECT_EQ(wrapped.substr(0, 78), "  x " + words(15, "abcd"));
  EXPECT_EQ(std::count(wrapped.begin(), wrapped.end(), '\n'), 200000 / 15);
}

}  // namespace
}  // namespace zyf
