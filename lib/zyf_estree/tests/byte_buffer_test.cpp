// The byte buffer's limit in UTF-16 units: counted in units, not bytes, and
// the writer stopped as the buffer grows past it.
#include <gtest/gtest.h>

#include <string>

#include "zyf_estree/byte_buffer.h"

namespace zyf {
namespace {

// Appends `piece` `count` times; whether the buffer threw.
bool appends_past_limit(ByteBuffer& buffer, std::string_view piece, int count) {
  try {
    for (int i = 0; i < count; ++i) buffer.append(piece);
  } catch (const TextPastLimit&) {
    return true;
  }
  return false;
}

TEST(ByteBufferLimit, CountsUnitsNotBytes) {
  struct Case {
    std::string_view piece;
    int count;
    bool past;  // more than 1,000 units when the buffer next grows
  };
  const Case cases[] = {
      {"a", 1000, false},
      {"a", 1200, true},
      {"\xC3\xA9", 1000, false},      // é: 2,000 bytes, 1,000 units
      {"\xE2\x82\xAC", 1000, false},  // €: 3,000 bytes, 1,000 units
      {"\xE2\x82\xAC", 1400, true},
      {"\xF0\x9F\x98\x80", 500, false},  // 😀: two units each
      {"\xF0\x9F\x98\x80", 560, true},
  };
  for (const Case& c : cases) {
    ByteBuffer buffer;
    buffer.limit_utf16_units(1000);
    EXPECT_EQ(appends_past_limit(buffer, c.piece, c.count), c.past) << c.piece << " x " << c.count;
  }
}

TEST(ByteBufferLimit, NoneWithoutOneAndClearedCountsAgain) {
  ByteBuffer plain;
  EXPECT_FALSE(appends_past_limit(plain, "a", 100000));
  ByteBuffer limited;
  limited.limit_utf16_units(1000);
  EXPECT_FALSE(appends_past_limit(limited, "a", 900));
  limited.clear();
  EXPECT_FALSE(appends_past_limit(limited, "a", 900));
  EXPECT_FALSE(ByteBuffer().over_limit());
  EXPECT_TRUE(ByteBuffer::past_limit().over_limit());
}

}  // namespace
}  // namespace zyf
