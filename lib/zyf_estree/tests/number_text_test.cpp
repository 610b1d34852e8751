// The number writer against Node's String(x) over the committed table of
// doubles (tools/gen_number_cases.mjs), and the values JSON cannot carry.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>

#include "zyf_estree/generated/estree_writers.h"
#include "zyf_estree/number_text.h"

namespace zyf {
namespace {

// The buffer is never null-terminated here; what number_text returns marks how much of it belongs
// to the string.
std::string text_of(double x) {
  char buffer[NUMBER_TEXT_MAX];
  return std::string(buffer, number_text(x, buffer));
}

TEST(NumberText, MatchesNodeOverTheTable) {
  std::ifstream file(ZYF_NUMBER_CASES);
  ASSERT_TRUE(file) << ZYF_NUMBER_CASES;
  std::string hex, expected;
  std::size_t count = 0, wrong = 0;
  while (file >> hex >> expected) {
    // The first column is the bit pattern of the double in hexadecimal, so no decimal parse can
    // round the input: 3ff0000000000000 is exactly 1.0.
    const double x = std::bit_cast<double>(std::stoull(hex, nullptr, 16));
    // The increment runs for each mismatch, but only the first ten are printed, so a broken writer
    // does not flood the log.
    if (text_of(x) != expected && ++wrong <= 10)
      ADD_FAILURE() << hex << ": " << text_of(x) << " != " << expected;
    ++count;
  }
  // An empty or cut-short table would pass the loop without a mismatch, so the number of rows is
  // checked too.
  EXPECT_GE(count, 100000u);
  EXPECT_EQ(wrong, 0u);
}

TEST(NumberText, LiteralValues) {
  // The pairs straddle the switches to exponent form: 0.000001 stays decimal where 1e-7 does not,
  // and 21 digits stay whole where 1e21 does not. Negative zero loses its sign.
  const std::pair<double, const char*> cases[] = {
      {16, "16"},
      {1e21, "1e+21"},
      {1e-7, "1e-7"},
      {0.000001, "0.000001"},
      {0.5, "0.5"},
      {0, "0"},
      {-0.0, "0"},
      {5e-324, "5e-324"},
      {1.5e300, "1.5e+300"},
      {123456789012345680000.0, "123456789012345680000"},
  };
  for (auto [x, text] : cases) EXPECT_EQ(text_of(x), text);
}

TEST(NumberText, ValuesJsonCannotCarry) {
  auto value = [](double x) {
    EstreeSerializer s(0, false);
    write_number_value(s, x);
    return std::string(s.output.view());
  };
  // 1e+400 is valid JSON but beyond the range of a double, so a reader such as JSON.parse gets
  // infinity back. NaN has no such spelling and becomes null.
  EXPECT_EQ(value(std::numeric_limits<double>::infinity()), "1e+400");
  EXPECT_EQ(value(-std::numeric_limits<double>::infinity()), "-1e+400");
  EXPECT_EQ(value(std::nan("")), "null");
}

}  // namespace
}  // namespace zyf
