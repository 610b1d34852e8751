/*
 * Compares the packed identifier lookup with plain range lists over the whole code point space,
 * then samples the identifier rules built on it. The ranges are expanded to one flag per code
 * point, so the reference shares none of the lookup's index or bit arithmetic.
 */
#include <gtest/gtest.h>

#include <vector>

#include "zyf_unicode/identifier.h"

namespace zyf {
namespace {
#include "zyf_unicode/generated/unicode_id_ranges.inc"

// Both ends of a range are included, so a single code point is a range with equal ends.
std::vector<bool> expand(const std::uint32_t (*ranges)[2], std::size_t count) {
  std::vector<bool> set(0x110000, false);
  for (std::size_t i = 0; i < count; ++i) {
    for (std::uint32_t cp = ranges[i][0]; cp <= ranges[i][1]; ++cp) set[cp] = true;
  }
  return set;
}

TEST(UnicodeTables, MatchThePackageOnEveryCodePoint) {
  std::vector<bool> start = expand(ID_START_RANGES, std::size(ID_START_RANGES));
  std::vector<bool> cont = expand(ID_CONTINUE_RANGES, std::size(ID_CONTINUE_RANGES));
  std::size_t start_mismatches = 0;
  std::size_t continue_mismatches = 0;
  for (std::uint32_t cp = 0; cp < 0x110000; ++cp) {
    // A bool adds 0 or 1, so a broken table gives one total instead of a failure per code point.
    start_mismatches += is_unicode_id_start(cp) != start[cp];
    continue_mismatches += is_unicode_id_continue(cp) != cont[cp];
  }
  EXPECT_EQ(start_mismatches, 0u);
  EXPECT_EQ(continue_mismatches, 0u);
  // The first value past Unicode must return false before the index table is read.
  EXPECT_FALSE(is_unicode_id_start(0x110000));
}

TEST(UnicodeTables, IdentifierClasses) {
  struct Case {
    std::uint32_t cp;
    bool start;
    bool part;
  };
  // '0' and 0x00B7 may continue but not start an identifier; 0x33479 and 0x3347A straddle the end
  // of a range.
  const Case cases[] = {
      {'a', true, true},     {'$', true, true},     {'_', true, true},       {'0', false, true},
      {'-', false, false},   {0x00B7, false, true}, {0x30FB, false, true},   {0x2118, true, true},
      {0x323B0, true, true}, {0x33479, true, true}, {0x3347A, false, false}, {ZWNJ, false, true},
      {ZWJ, false, true},    {0x088F, true, true},  {0xE0100, false, true},  {0x2028, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_identifier_start(c.cp), c.start) << std::hex << c.cp;
    EXPECT_EQ(is_identifier_part(c.cp), c.part) << std::hex << c.cp;
  }
}

}  // namespace
}  // namespace zyf
