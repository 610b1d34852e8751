/*
 * Checks UTF-8 decoding, grapheme clustering and column widths, with hand-picked cases first and
 * then against slower references. The reference for clusters is a plain loop that asks utf8proc
 * about each pair of neighbours; random strings go through it and through the fast walkers, and
 * the cluster ends must match. The one-pass walk is also held to the widths of
 * cluster_display_width, and the per-character tables to utf8proc's own properties.
 */
#include "zyf_report/unicode_text.h"

#include <gtest/gtest.h>
#include <utf8proc.h>

#include <random>
#include <string>
#include <vector>

namespace zyf {
namespace {

// Widths belong to clusters, not to code points: the family is three wide emoji held together by
// two joiners and takes 2 columns, not 6.
TEST(DisplayWidth, CountsTerminalColumns) {
  struct Case {
    std::string_view text;
    std::size_t width;
  };
  const Case cases[] = {
      {"", 0},
      {"let x", 5},
      {"\t\x1b\x7f", 3},                        // every code point up to U+00A0 counts 1
      {"\xc2\x85\xc2\xa0", 2},                  // U+0085, U+00A0
      {"\xe5\x90\x8d\xe5\x89\x8d", 4},          // 名前: wide
      {"\xef\xbc\xa1", 2},                      // Ａ fullwidth
      {"e\xcc\x81", 1},                         // e + combining acute
      {"\xc3\xa9", 1},                          // precomposed é
      {"\xf0\x9f\x98\x80", 2},                  // 😀
      {"\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd", 2},  // 👍 + skin tone
      {"\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7", 2},  // family
      {"\xf0\x9f\x87\xab\xf0\x9f\x87\xb7", 2},                                          // flag FR
      {"\xe2\x9d\xa4\xef\xb8\x8f", 2},              // ❤ + VS16
      {"\xe2\x9d\xa4", 1},                          // ❤ as text
      {"\xc2\xa9", 1},                              // ©
      {"\xe1\x84\x80\xe1\x85\xa1\xe1\x86\xa8", 2},  // a Hangul syllable from jamo
      {"\xe2\x80\x8b", 0},                          // zero-width space
  };
  for (const Case& c : cases) {
    EXPECT_EQ(display_width(c.text), c.width) << testing::PrintToString(std::string(c.text));
  }
}

TEST(DisplayWidth, EscapeSequencesCanTakeNoColumns) {
  EXPECT_EQ(display_width_skipping_escapes("\x1b[31;1mred\x1b[0m"), 3u);
  // An OSC sequence runs up to its terminator, here ESC and a backslash, so the link target counts
  // nothing and only the two letters of TS remain.
  EXPECT_EQ(display_width_skipping_escapes("\x1b]8;;https://x\x1b\\TS\x1b]8;;\x1b\\"), 2u);
  EXPECT_EQ(display_width_skipping_escapes("\x1b[3"), 0u);  // cut short at the end
  EXPECT_EQ(display_width_skipping_escapes("a\x1bz"), 3u);  // no sequence: ESC counts
}

// The two functions differ on controls: a tab is 0 columns in the first and 1 in
// char_display_width, which agrees with display_width. The combining acute is 0 because it adds no
// column to its base, not because it is a control.
TEST(CharDisplayWidth, OnItsOwnAControlCountsNothing) {
  EXPECT_EQ(char_display_width_no_controls(U'\t'), 0u);
  EXPECT_EQ(char_display_width_no_controls(0x9F), 0u);
  EXPECT_EQ(char_display_width_no_controls(U'a'), 1u);
  EXPECT_EQ(char_display_width_no_controls(0x4E00), 2u);
  EXPECT_EQ(char_display_width_no_controls(0x0301), 0u);
  EXPECT_EQ(char_display_width(U'\t'), 1u);
}

// The literal is split before the a because a hex escape takes in every hex digit after it: \xbda
// would be one value, too large for a char.
TEST(Graphemes, ClustersCoverTheText) {
  // e + acute, CR LF, 👍🏽, a, 🇫🇷
  const std::string_view text =
      "e\xcc\x81\r\n\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd"
      "a\xf0\x9f\x87\xab\xf0\x9f\x87\xb7";
  // Ends are byte offsets, each one past its cluster: 1 + 2 bytes give 3, CR LF 5, two four-byte
  // emoji 13, the letter 14, and two four-byte indicators 22.
  std::vector<std::size_t> ends;
  for_each_grapheme(text, [&](std::size_t, std::size_t end) { ends.push_back(end); });
  EXPECT_EQ(ends, (std::vector<std::size_t>{3, 5, 13, 14, 22}));
}

// The walker skips the cluster rules between ASCII characters; this model
// asks them at every character, as the walker once did.
std::vector<std::size_t> cluster_ends_by_the_rules(std::string_view text) {
  std::vector<std::size_t> ends;
  // The state must start at 0 and outlive the inner loop. Some rules need more than two
  // neighbours, such as the pairing of regional indicators, and utf8proc keeps what it has seen
  // here.
  std::int32_t state = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    DecodedChar previous = decode_utf8(text, pos);
    pos += previous.length;
    // Extends the cluster while the rules allow no break. On a break, pos stays at the character
    // that caused it, so the outer loop decodes that one again as the first of the next cluster.
    while (pos < text.size()) {
      const DecodedChar c = decode_utf8(text, pos);
      if (utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(previous.code_point),
                                           static_cast<utf8proc_int32_t>(c.code_point), &state)) {
        break;
      }
      // The rules compare direct neighbours, so the last character taken in, not the cluster's
      // first, is the left side of the next question.
      previous = c;
      pos += c.length;
    }
    ends.push_back(pos);
  }
  return ends;
}

TEST(Graphemes, AsciiRunsEndClustersAsTheRulesDo) {
  // Pieces whose clusters reach across their neighbours: combining marks,
  // ZWJ sequences, regional indicators, Hangul jamo, CR LF, prepended marks.
  const std::string_view pieces[] = {"a",
                                     "xyz",
                                     "\r",
                                     "\n",
                                     "\r\n",
                                     "\xcc\x81",
                                     "\xe2\x80\x8d",
                                     "\xf0\x9f\x91\x8d",
                                     "\xf0\x9f\x8f\xbd",
                                     "\xf0\x9f\x87\xab",
                                     "\xe1\x84\x80",
                                     "\xe1\x85\xa1",
                                     "\xe0\xa4\x95",
                                     "\xe0\xa5\x8d",
                                     "\xd8\x80",
                                     "\xef\xb8\x8f",
                                     "\x80",
                                     "\xe2\x9d\xa4"};
  // A fixed seed and a plain remainder give the same strings on every platform; the standard fixes
  // the output of mt19937 but not that of its distributions.
  std::mt19937 random(31415);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    // Takes 0 to 11 pieces. Zero gives an empty text, for which both sides must report no ends.
    const int length = static_cast<int>(random() % 12);
    for (int k = 0; k < length; ++k) text += pieces[random() % std::size(pieces)];
    std::vector<std::size_t> ends;
    for_each_grapheme(text, [&](std::size_t, std::size_t end) { ends.push_back(end); });
    // ASSERT stops at the first differing string, and PrintToString shows its raw bytes in a
    // readable form.
    ASSERT_EQ(ends, cluster_ends_by_the_rules(text)) << testing::PrintToString(text);
  }
}

TEST(ClusterProps, AgreeWithTheTablesForEveryCodePoint) {
  // The range includes the surrogates, which are no characters but still need an answer that
  // agrees with the tables.
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    const ClusterProps props = cluster_props(c);
    ClusterRole role;
    switch (utf8proc_get_property(static_cast<utf8proc_int32_t>(c))->boundclass) {
      // Mind the names: OTHER in utf8proc means a character without a special break class, which
      // is Plain here. ClusterRole::Other is for the classes that do have break rules but no role
      // of their own, such as controls, extending marks and joiners.
      case UTF8PROC_BOUNDCLASS_OTHER:
        role = ClusterRole::Plain;
        break;
      case UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR:
        role = ClusterRole::RegionalIndicator;
        break;
      case UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC:
        role = ClusterRole::Pictograph;
        break;
      // Vowel and trailing jamo share one role; both can attach to the Hangul before them.
      case UTF8PROC_BOUNDCLASS_V:
      case UTF8PROC_BOUNDCLASS_T:
        role = ClusterRole::HangulJoined;
        break;
      default:
        role = ClusterRole::Other;
        break;
    }
    // The cast makes the stream print the code point as a number, in hex.
    ASSERT_EQ(props.role, role) << std::hex << static_cast<std::uint32_t>(c);
    ASSERT_EQ(props.width, char_display_width(c)) << std::hex << static_cast<std::uint32_t>(c);
    // ascii_cluster_props must give the same answers as the general lookup, and is asked only
    // about code points below 0x80.
    if (c < 0x80) {
      ASSERT_EQ(ascii_cluster_props(c).role, props.role) << static_cast<std::uint32_t>(c);
      ASSERT_EQ(ascii_cluster_props(c).width, props.width) << static_cast<std::uint32_t>(c);
    }
  }
}

// The one-pass walk skips the rules between plain characters and counts
// widths as it goes; its clusters must be the rules' and each character's
// width that of its cluster cut after it, as cluster_display_width counts.
TEST(ForEachClusterChar, ClustersAndWidthsAreThoseOfTheSlowPath) {
  // Pieces can also join into new characters: the cut-off \xe2\x82 followed by the lone \x80 is a
  // valid U+2080. The expected ends are therefore computed from the finished text, never from the
  // pieces.
  const std::string_view pieces[] = {"a",
                                     "xyz",
                                     "\r",
                                     "\n",
                                     "\r\n",
                                     "\t",
                                     "\x1b",
                                     "\xcc\x81",
                                     "\xe2\x80\x8d",
                                     "\xf0\x9f\x91\x8d",
                                     "\xf0\x9f\x8f\xbd",
                                     "\xf0\x9f\x87\xab",
                                     "\xe1\x84\x80",
                                     "\xe1\x85\xa1",
                                     "\xe1\x86\xa8",
                                     "\xea\xb0\x80",
                                     "\xe0\xa4\x95",
                                     "\xe0\xa5\x8d",
                                     "\xe0\xa4\xb7",
                                     "\xd8\x80",
                                     "\xef\xb8\x8f",
                                     "\x80",
                                     "\xe2\x9d\xa4",
                                     "\xc3\xa9",
                                     "\xe5\x90\x8d",
                                     "\xef\xbf\xbd",
                                     "\xef\xbc\xa1",
                                     "\xe2\x80\x8b",
                                     "\xc2\x85",
                                     "\xf0\xb3\x82\xb5",
                                     "\xe0\xb8\xb3",
                                     "\xe2\x82"};
  std::mt19937 random(14142);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 12);
    for (int k = 0; k < length; ++k) text += pieces[random() % std::size(pieces)];
    // Adds the text to every failure below, including those in the callback, whose ASSERTs carry
    // no message and return from the lambda only.
    SCOPED_TRACE(testing::PrintToString(text));
    const std::vector<std::size_t> ends = cluster_ends_by_the_rules(text);
    std::vector<std::size_t> got_ends;
    std::size_t cluster_begin = 0;
    std::size_t expected_offset = 0;
    for_each_cluster_char(text, [&](std::size_t offset, char32_t, std::size_t length, bool starts,
                                    std::size_t width) {
      // Each character must begin where the one before it ended, so the walk can neither skip nor
      // repeat bytes.
      ASSERT_EQ(offset, expected_offset);
      expected_offset = offset + length;
      if (starts) {
        // A start closes the cluster before it. The character at offset 0 has none before it, and
        // the last cluster has no start after it, so its end is added once the walk is over.
        if (offset > 0) got_ends.push_back(offset);
        cluster_begin = offset;
      }
      // The reported width is a running value for the cluster so far, not the character's own
      // share: ❤ followed by VS16 reports 1 and then 2. Adding these values up would count columns
      // twice.
      ASSERT_EQ(width, cluster_display_width(std::string_view(text).substr(
                           cluster_begin, offset + length - cluster_begin)));
    });
    // An empty text has no clusters, and pushing its size would add an end at 0 that the reference
    // does not have.
    if (!text.empty()) got_ends.push_back(text.size());
    ASSERT_EQ(got_ends, ends);
    // display_width must equal the sum over whole clusters. Escape sequences get no special
    // treatment here, so an ESC piece counts as a control.
    std::size_t width = 0;
    for_each_grapheme(text, [&](std::size_t begin, std::size_t end) {
      width += cluster_display_width(std::string_view(text).substr(begin, end - begin));
    });
    ASSERT_EQ(display_width(text), width);
  }
}

TEST(Utf8, BadBytesReadAsReplacementCharacters) {
  EXPECT_TRUE(is_valid_utf8("a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"));
  // In order: a continuation byte alone, a lead byte cut short, an overlong form of the slash, the
  // surrogate U+D800, and U+110000, one past the last code point.
  for (std::string_view bad : {"\x80", "\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80"}) {
    EXPECT_FALSE(is_valid_utf8(bad)) << testing::PrintToString(std::string(bad));
    const DecodedChar c = decode_utf8(bad, 0);
    EXPECT_EQ(c.code_point, 0xFFFDu);
    // A bad sequence uses up one byte whatever its lead byte promised, so decoding resumes at the
    // very next byte and a loop over the text always moves on.
    EXPECT_EQ(c.length, 1u);
  }
  EXPECT_TRUE(is_char_boundary("\xc3\xa9", 0));
  EXPECT_FALSE(is_char_boundary("\xc3\xa9", 1));
  EXPECT_TRUE(is_char_boundary("\xc3\xa9", 2));
  // Offsets at the end or past it count as boundaries; only the inside of a character does not.
  EXPECT_TRUE(is_char_boundary("\xc3\xa9", 5));
}

}  // namespace
}  // namespace zyf
