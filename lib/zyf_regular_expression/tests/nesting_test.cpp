// Deep patterns end in the nesting error, not in a stack overflow, on the
// small stack of a host's worker thread; the deepest accepted pattern leaves
// most of that stack to the parse around it.
#include <gtest/gtest.h>

#include "regex_harness.h"
#include "zyf_parser/tests/stack_harness.h"

namespace zyf {
namespace {

struct PatternShape {
  const char* name;
  std::string_view open, middle, close, flags;

  std::string text(std::size_t n) const { return nested(open, middle, close, n); }
};

constexpr PatternShape SHAPES[] = {
    {"capturing groups", "(", "a", ")", ""}, {"alternatives", "(a|", "b", ")", "u"},
    {"ignore groups", "(?i:", "a", ")", ""}, {"lookaheads", "(?=", "a", ")", "u"},
    {"lookbehinds", "(?<!", "a", ")", ""},   {"quantified groups", "(?:", "a", ")*", ""},
    {"nested classes", "[", "a", "]", "v"},  {"nested negated classes", "[^", "a", "]", "v"},
};

std::string message_of(const std::string& body, std::string_view flags) {
  Allocator arena;
  return run_regex(arena, body, flags).message;
}

TEST(RegexNesting, DeepPatternsEndInTheNestingError) {
  for (const PatternShape& shape : SHAPES) {
    std::string message = "not run";
    const std::string body = shape.text(100'000);
    run_on_stack(SMALL_STACK, [&] { message = message_of(body, shape.flags); });
    EXPECT_EQ(message, "Maximum nesting depth exceeded") << shape.name;
  }
  // A million unclosed openers; the label is the opener past the limit.
  RegexOutcome r;
  const std::string body(1'000'000, '(');
  run_on_stack(SMALL_STACK, [&] {
    Allocator arena;
    r = run_regex(arena, body, "");
  });
  EXPECT_EQ(r.message, "Maximum nesting depth exceeded");
  EXPECT_EQ(r.labels, std::to_string(MAX_PATTERN_NESTING_DEPTH + 1) + ".." +
                          std::to_string(MAX_PATTERN_NESTING_DEPTH + 2));
}

TEST(RegexNesting, TheDeepestAcceptedPatternFitsTheBudget) {
  if (!LEAN_FRAMES) GTEST_SKIP() << "stack use is measured in optimised builds only";
  for (const PatternShape& shape : SHAPES) {
    const std::string body = shape.text(MAX_PATTERN_NESTING_DEPTH);
    std::string message = "not run";
    const std::size_t used =
        run_on_stack(MEBIBYTE, [&] { message = message_of(body, shape.flags); });
    EXPECT_EQ(message, "") << shape.name;
    EXPECT_LE(used, MEBIBYTE / 4) << shape.name;
    EXPECT_EQ(message_of(shape.text(MAX_PATTERN_NESTING_DEPTH + 1), shape.flags),
              "Maximum nesting depth exceeded")
        << shape.name;
  }
}

}  // namespace
}  // namespace zyf
