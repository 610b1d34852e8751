/*
 * Checks Span's merging, its packing into one word, and text slicing on multi-byte input,
 * including the ranges that abort.
 */
#include "zyf_span/span.h"

#include <gtest/gtest.h>

namespace zyf {
namespace {

TEST(Span, Merge) {
  struct Case {
    Span a, b, expected;
  };
  const Case cases[] = {
      {{5, 9}, {2, 7}, {2, 9}},
      {{5, 9}, {0, 0}, {0, 9}},  // the empty span pulls the start to 0
      {{2, 3}, {10, 20}, {2, 20}},
      {{0, 0xFFFFFFFF}, {7, 8}, {0, 0xFFFFFFFF}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Span::merge(c.a, c.b), c.expected);
    // The swapped call shows that argument order doesn't matter.
    EXPECT_EQ(Span::merge(c.b, c.a), c.expected);
  }
}

TEST(Span, TravelsAsOneWord) {
  Span s{0x11223344, 0xAABBCCDD};
  // The end fills the high 32 bits and the start the low 32, so swapped halves would show.
  EXPECT_EQ(s.to_u64(), 0xAABBCCDD11223344u);
  EXPECT_EQ(Span::from_u64(s.to_u64()), s);
  EXPECT_EQ(Span({4, 9}).size(), 5u);
}

TEST(Span, SourceText) {
  // The euro sign takes bytes 1 to 3, so "b" is at 4 and the length is 6. The literal is split
  // because "b" and "c" are hex digits and would extend the \xAC escape.
  std::string_view text =
      "a\xE2\x82\xAC"
      "bc";  // a, euro sign, b, c
  EXPECT_EQ(Span({1, 1}).source_text(text), "");
  EXPECT_EQ(Span({0, 1}).source_text(text), "a");
  EXPECT_EQ(Span({1, 4}).source_text(text), "\xE2\x82\xAC");
  EXPECT_EQ(Span({4, 6}).source_text(text), "bc");
  EXPECT_EQ(Span({6, 6}).source_text(text), "");
}

TEST(SpanDeathTest, SourceTextRefusesBadRanges) {
  std::string_view text =
      "\xE2\x82\xAC"
      "x";
  EXPECT_DEATH(Span({0, 2}).source_text(text), "byte index 2 is not a char boundary");
  EXPECT_DEATH(Span({1, 3}).source_text(text), "byte index 1 is not a char boundary");
  EXPECT_DEATH(Span({3, 9}).source_text(text), "byte index 9 is out of bounds");
  // A reversed range is reported before its bounds or boundaries are looked at. The parentheses
  // are escaped because the expected text is a regular expression.
  EXPECT_DEATH(Span({3, 2}).source_text(text), "begin <= end \\(3 <= 2\\)");
}

}  // namespace
}  // namespace zyf
