// The offset table and the converter, against a plain count of UTF-16 units
// over the bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "zyf_ast_visit/utf8_to_utf16.h"

namespace zyf {
namespace {

// The UTF-16 offset of every byte offset 0..size: a character counts once
// its last byte is passed; an offset inside one counts as if the character
// had not begun, each of its bytes so far as one unit.
std::vector<std::uint32_t> naive_offsets(std::string_view text) {
  std::vector<std::uint32_t> out(text.size() + 1);
  std::uint32_t units = 0;
  std::size_t i = 0;
  out[0] = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    const std::size_t len = b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    for (std::size_t k = 1; k < len && i + k <= text.size(); ++k) out[i + k] = units + k;
    units += len == 4 ? 2 : 1;
    i += len;
    if (i <= text.size()) out[i] = units;
  }
  return out;
}

std::uint32_t convert_one(Utf16OffsetConverter& c, std::uint32_t offset) {
  c.convert(offset);
  return offset;
}

// The text placed `shift` bytes after a 16-byte-aligned address, so that
// the block scan starts at a chosen place.
struct Placed {
  std::vector<char> storage;
  std::string_view text;
  Placed(std::string_view source, std::size_t shift) : storage(source.size() + 32) {
    auto base = reinterpret_cast<std::uintptr_t>(storage.data());
    std::size_t pad = (16 - base % 16) % 16 + shift;
    std::memcpy(storage.data() + pad, source.data(), source.size());
    text = std::string_view(storage.data() + pad, source.size());
  }
};

void expect_matches_naive(std::string_view text, const char* what) {
  const std::vector<std::uint32_t> expected = naive_offsets(text);
  Utf16OffsetTable table(text);
  if (table.is_empty()) {
    EXPECT_EQ(expected.back(), text.size()) << what;
    return;
  }
  Utf16OffsetConverter c(table);
  for (std::uint32_t o = 0; o <= text.size(); ++o) {
    ASSERT_EQ(convert_one(c, o), expected[o]) << what << " at byte " << o;
  }
}

TEST(Utf16OffsetTable, WorkedExample) {
  // a é € U+1F600 b
  const std::string text =
      "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"
      "b";
  Utf16OffsetTable table(text);
  const std::vector<std::pair<std::uint32_t, std::uint32_t>> entries = {
      {0, 0}, {3, 1}, {6, 3}, {10, 5}};
  ASSERT_EQ(table.entries().size(), entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(table.entries()[i].utf8_offset, entries[i].first);
    EXPECT_EQ(table.entries()[i].shortfall, entries[i].second);
  }
  Utf16OffsetConverter c(table);
  const std::uint32_t bytes[] = {0, 1, 3, 6, 10, 11};
  const std::uint32_t units[] = {0, 1, 2, 3, 5, 6};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(convert_one(c, bytes[i]), units[i]) << bytes[i];
}

TEST(Utf16OffsetTable, TextsWithoutLeadBytesGiveTheEmptyTable) {
  // Continuation bytes alone make no entry; no storage is taken.
  for (std::string text : {std::string(), std::string("let a = 1;"), std::string(100, 'x'),
                           std::string("\x80\xBF plain") + std::string(40, 'y')}) {
    Utf16OffsetTable table(text);
    EXPECT_TRUE(table.is_empty()) << text;
    EXPECT_EQ(table.entries().data(), nullptr) << text;
  }
}

TEST(Utf16OffsetTable, ShortfallPerCharacterLength) {
  struct Case {
    const char* text;
    std::uint32_t end_units;
  } cases[] = {
      {"\xC3\xA9", 1},          // 2 bytes, one unit
      {"\xE2\x82\xAC", 1},      // 3 bytes, one unit
      {"\xF0\x9F\x98\x80", 2},  // 4 bytes, a surrogate pair
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    Utf16OffsetTable table(text);
    ASSERT_EQ(table.entries().size(), 2u);
    EXPECT_EQ(table.entries()[1].utf8_offset, text.size());
    EXPECT_EQ(table.entries()[1].shortfall, text.size() - c.end_units);
  }
}

TEST(Utf16OffsetConverter, OffsetsInsideACharacterCountAsBeforeIt) {
  // é at offset 0: offset 1 stays 1, offset 2 becomes 1.
  Utf16OffsetTable table("\xC3\xA9x");
  Utf16OffsetConverter c(table);
  EXPECT_EQ(convert_one(c, 1), 1u);
  EXPECT_EQ(convert_one(c, 2), 1u);
  EXPECT_EQ(convert_one(c, 3), 2u);
}

TEST(Utf16OffsetTable, EveryPlacementOfTheBlocksGivesTheSameTable) {
  // Characters of every length at every position around the aligned start
  // of the blocks, a block boundary and the start of the tail, for texts of
  // 31 and 32 bytes and longer.
  const char* characters[] = {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"};
  for (std::size_t size : {31u, 32u, 33u, 64u, 95u, 100u}) {
    for (const char* ch : characters) {
      for (std::size_t at = 0; at + std::strlen(ch) <= size; ++at) {
        std::string text(size, 'a');
        text.replace(at, std::strlen(ch), ch);
        for (std::size_t shift = 0; shift < 16; shift += 5) {
          Placed placed(text, shift);
          expect_matches_naive(placed.text, "placed character");
        }
      }
    }
  }
}

std::string random_text(std::mt19937& rng, std::size_t chars, int non_ascii_percent) {
  const char* pool[] = {"\xC3\xA9",     "\xD0\x96",         "\xE2\x82\xAC",
                        "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\xF0\x90\x80\x80"};
  std::string text;
  for (std::size_t i = 0; i < chars; ++i) {
    if (static_cast<int>(rng() % 100) < non_ascii_percent) {
      text += pool[rng() % 6];
    } else {
      text += static_cast<char>('a' + rng() % 26);
    }
  }
  return text;
}

TEST(Utf16OffsetConverter, MatchesTheCountInAnyOrder) {
  // Many entries (past the first reservation), jumps far forward and back,
  // and offsets inside characters.
  std::mt19937 rng(7);
  for (int round = 0; round < 20; ++round) {
    const std::string text = random_text(rng, 1 + rng() % 600, static_cast<int>(rng() % 60));
    const std::vector<std::uint32_t> expected = naive_offsets(text);
    Utf16OffsetTable table(text);
    if (table.is_empty()) continue;
    std::vector<std::uint32_t> offsets(text.size() + 1);
    for (std::uint32_t i = 0; i <= text.size(); ++i) offsets[i] = i;

    Utf16OffsetConverter ascending(table);
    for (std::uint32_t o : offsets) ASSERT_EQ(convert_one(ascending, o), expected[o]);
    Utf16OffsetConverter descending(table);
    for (auto it = offsets.rbegin(); it != offsets.rend(); ++it) {
      ASSERT_EQ(convert_one(descending, *it), expected[*it]);
    }
    std::shuffle(offsets.begin(), offsets.end(), rng);
    Utf16OffsetConverter shuffled(table);
    for (std::uint32_t o : offsets) ASSERT_EQ(convert_one(shuffled, o), expected[o]);
  }
}

TEST(Utf16OffsetConverter, ASmallOffsetAfterAFarOne) {
  std::mt19937 rng(11);
  const std::string text = random_text(rng, 2000, 30);
  const std::vector<std::uint32_t> expected = naive_offsets(text);
  Utf16OffsetTable table(text);
  ASSERT_GT(table.entries().size(), 100u);
  for (std::uint32_t small : {1u, 2u, 5u, 40u}) {
    Utf16OffsetConverter c(table);
    EXPECT_EQ(convert_one(c, static_cast<std::uint32_t>(text.size())), expected.back());
    EXPECT_EQ(convert_one(c, small), expected[small]);
  }
}

TEST(Utf16OffsetConverter, ZeroIsLeftAloneAndKeepsTheRange) {
  Utf16OffsetTable table("\xC3\xA9\xC3\xA9\xC3\xA9 x");
  Utf16OffsetConverter c(table);
  EXPECT_EQ(convert_one(c, 8), 5u);
  EXPECT_EQ(convert_one(c, 0), 0u);
  EXPECT_EQ(convert_one(c, 7), 4u);
}

TEST(Utf16OffsetConverter, TheLargestOffsetSubtractsTheLastShortfall) {
  // Outside any source, but it must not read past the table.
  Utf16OffsetTable table("\xC3\xA9\xE2\x82\xAC");
  Utf16OffsetConverter c(table);
  EXPECT_EQ(convert_one(c, 0xFFFFFFFFu), 0xFFFFFFFFu - 3);
  EXPECT_EQ(convert_one(c, 0xFFFFFFFFu), 0xFFFFFFFFu - 3);
  EXPECT_EQ(convert_one(c, 5), 2u);
}

TEST(Utf16OffsetTable, GroupsOfOffsetsChangeNothingThroughTheEmptyTable) {
  Utf16OffsetTable table("plain ASCII text");
  CommentRecord comments[] = {{.start = 3,
                               .end = 9,
                               .attached_to = 12,
                               .kind = CommentKind::Line,
                               .position = CommentPosition::Leading,
                               .newlines = 0,
                               .annotation = CommentAnnotation::None}};
  table.convert_comments(comments);
  EXPECT_EQ(comments[0].start, 3u);
  EXPECT_EQ(comments[0].end, 9u);
}

TEST(Utf16OffsetTable, CommentsConvertTheirSpanButNotTheAttachedOffset) {
  // é, then a comment at 3..9 attached to the token at 10.
  Utf16OffsetTable table("\xC3\xA9 /*ab*/ x");
  CommentRecord comments[] = {{.start = 3,
                               .end = 9,
                               .attached_to = 10,
                               .kind = CommentKind::SingleLineBlock,
                               .position = CommentPosition::Leading,
                               .newlines = 0,
                               .annotation = CommentAnnotation::None}};
  table.convert_comments(comments);
  EXPECT_EQ(comments[0].start, 2u);
  EXPECT_EQ(comments[0].end, 8u);
  EXPECT_EQ(comments[0].attached_to, 10u);
}

}  // namespace
}  // namespace zyf
