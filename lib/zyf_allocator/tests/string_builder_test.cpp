/*
 * Checks the string builder's growth steps, its moves within the arena, its UTF-8 output and its
 * empty result. Views are taken afresh after each write, because growth may move the text.
 */
#include "zyf_allocator/string_builder.h"

#include <gtest/gtest.h>

#include <string>

namespace zyf {
namespace {

TEST(StringBuilder, CapacityGrowsByTheRule) {
  Allocator arena;
  StringBuilder b(arena);
  EXPECT_EQ(b.capacity(), 0u);
  b.write_byte('a');
  EXPECT_EQ(b.capacity(), 8u);
  b.write_str("bcdefgh");
  EXPECT_EQ(b.capacity(), 8u);
  b.write_byte('i');  // the 9th byte
  EXPECT_EQ(b.capacity(), 16u);
  b.write_str(std::string(40, 'x'));  // 16 + max(16, 40, 8)
  EXPECT_EQ(b.capacity(), 56u);
  EXPECT_EQ(b.finish(), std::string("abcdefghi") + std::string(40, 'x'));

  StringBuilder c(arena);
  c.write_str(std::string(100, 'y'));
  // A first block is max(n, 8) bytes, with no doubling.
  EXPECT_EQ(c.capacity(), 100u);
}

TEST(StringBuilder, TheNewestBlockGrowsDownwardInPlace) {
  Allocator arena;
  StringBuilder b(arena);
  b.write_str("12345678");
  const char* first = b.view().data();
  b.write_byte('9');
  // Growing from 8 to 16 moves the start down by the 8 added bytes.
  EXPECT_EQ(b.view().data(), first - 8);
  EXPECT_EQ(b.view(), "123456789");
  arena.alloc(1, 1);
  b.write_str("abcdefgh");  // not the newest block: copied
  EXPECT_EQ(b.view(), "123456789abcdefgh");
}

TEST(StringBuilder, WriteCharEncodesUtf8) {
  struct Case {
    std::uint32_t c;
    std::string bytes;
  };
  // One case for each encoded length from 1 to 4, then a lone surrogate, which takes three bytes.
  const Case cases[] = {
      {0x41, "A"},
      {0xE9, "\xC3\xA9"},
      {0x20AC, "\xE2\x82\xAC"},
      {0x1F600, "\xF0\x9F\x98\x80"},
      {0xD800, "\xED\xA0\x80"},
  };
  Allocator arena;
  for (const Case& c : cases) {
    StringBuilder b(arena);
    b.write_char(c.c);
    EXPECT_EQ(b.view(), c.bytes) << c.c;
  }
}

TEST(StringBuilder, EmptyFinishIsThePresentEmptyString) {
  Allocator arena;
  // Nothing is written, so start_ is still null and finish must substitute address 1.
  StringBuilder b(arena);
  ArenaStr s = b.finish();
  EXPECT_FALSE(s.is_absent());
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(s.ptr), 1u);
}

}  // namespace
}  // namespace zyf
