// The strict JSON check the pipeline target applies to the writers' text.
#include "json_check.h"

#include <gtest/gtest.h>

#include <string>

namespace zyf::fuzz {
namespace {

// Each rejected text breaks one rule of the grammar, so a checker that grows lenient fails on the
// row that names the leniency.
TEST(CheckJson, AcceptsStrictJsonOnly) {
  struct Case {
    std::string text;
    bool sound;
  };
  const Case cases[] = {
      {R"({"node":{"type":"Program","start":0,"end":3,"body":[]},"fixes":[]})", true},
      {R"([1,-0.5,2e10,1E-3,true,false,null,"a\"\\\/\b\f\n\r\t\u00e9\uD800"])", true},
      {" { } ", true},
      {"\"\xC3\xA9\"", true},
      {"[[[[[[]]]]]]", true},
      {"", false},
      {"[1,2,]", false},
      {"{\"a\":1,}", false},
      {"{\"a\" 1}", false},
      {"{1:2}", false},
      {"[01]", false},
      {"[1.]", false},
      {"[.5]", false},
      {"[1e]", false},
      {"[+1]", false},
      {"[NaN]", false},
      {"[tru]", false},
      {"['a']", false},
      {"[\"a\nb\"]", false},
      {"[\"\\x41\"]", false},
      {"[\"\\u12G4\"]", false},
      {"[\"\xC3\"]", false},
      {"[\"\xED\xA0\x80\"]", false},  // a surrogate in UTF-8
      {"[\"open]", false},
      {"[1] [2]", false},
      {"[[]", false},
      {"[]]", false},
  };
  for (const Case& c : cases) {
    // The result holds a fault, so an empty one means sound. A source length of 100 keeps the
    // first row's span 0 to 3 in range, leaving syntax alone to decide.
    EXPECT_EQ(!check_json(c.text, 100).has_value(), c.sound) << c.text;
  }
}

TEST(CheckJson, SpansInOrderAndWithinTheSource) {
  // An end equal to the source length, 5, is accepted; 6 is the first refused.
  EXPECT_FALSE(check_json(R"({"start":2,"end":5})", 5).has_value());
  EXPECT_TRUE(check_json(R"({"start":2,"end":6})", 5).has_value());
  // Both offsets lie within 5, so only their order can be at fault.
  EXPECT_TRUE(check_json(R"({"start":3,"end":2})", 5).has_value());
  // Nested objects keep their own spans; only an object's own keys count.
  EXPECT_FALSE(check_json(R"({"start":0,"a":{"start":4,"end":4},"end":1})", 5).has_value());
  // The outer span 0 to 5 is valid; the fault must come from the object inside the array.
  EXPECT_TRUE(check_json(R"({"start":0,"a":[{"start":4,"end":3}],"end":5})", 5).has_value());
  // This end does not fit in 32 bits and must still count as out of range.
  EXPECT_TRUE(check_json(R"({"start":0,"end":99999999999})", 5).has_value());
}

TEST(CheckJson, DeepNestingTakesNoStack) {
  const std::size_t depth = 1'000'000;
  // One call per level would need a million nested frames here. With no spans in the text, a
  // source length of 0 is enough.
  const std::string text = std::string(depth, '[') + std::string(depth, ']');
  EXPECT_FALSE(check_json(text, 0).has_value());
}

}  // namespace
}  // namespace zyf::fuzz
