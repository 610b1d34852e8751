// Deeply nested JSX: the nesting limit ends it with one fatal error, and
// the deepest JSX the limit accepts fits in a third of a 1 MiB thread stack.
#include <gtest/gtest.h>

#include <string>

#include "zyf_parser/parser.h"
#include "zyf_parser/tests/stack_harness.h"

namespace zyf {
namespace {

// One JSX form nested in itself: children, fragments, attribute values,
// expression containers and spread children.
constexpr NestedShape SHAPES[] = {
    {"elements", "<a>", "", "</a>"},
    {"fragments", "<>", "", "</>"},
    {"member names", "<a.b.c>", "", "</a.b.c>"},
    {"attribute values", "<a b=", "<c/>", " />"},
    {"containers", "<a>{", "x", "}</a>"},
    {"spread children", "<a>{...", "x", "}</a>"},
    {"spread attributes", "<a {...", "<b/>", "} />"},
};

std::string fatal_of(const std::string& text) {
  Allocator arena;
  ParserReturn result = Parser::parse(text, arena, ParsingOptions{}, SourceType::jsx());
  if (!result.panicked || result.errors.empty()) return "";
  return std::string(result.errors.back().message());
}

TEST(JsxNesting, DeepInputsEndWithTheFatalErrorOnASmallStack) {
  const std::size_t stack = LEAN_FRAMES ? MEBIBYTE : 64 * MEBIBYTE;
  for (const NestedShape& shape : SHAPES) {
    const std::string text = shape.text(100'000);
    std::string fatal = "not run";
    run_on_stack(stack, [&] { fatal = fatal_of(text); });
    EXPECT_EQ(fatal, "Maximum nesting depth exceeded") << shape.name;
  }
}

TEST(JsxNesting, TheDeepestAcceptedInputUsesAThirdOfAMebibyte) {
  if (!LEAN_FRAMES) GTEST_SKIP() << "frames of instrumented builds are larger";
  for (const NestedShape& shape : SHAPES) {
    const std::size_t depth =
        deepest_accepted([&](std::size_t n) { return fatal_of(shape.text(n)).empty(); });
    // A shape that fails for another reason would be accepted at no depth.
    ASSERT_GE(depth, 100u) << shape.name;
    const std::string text = shape.text(depth);
    std::string fatal = "not run";
    const std::size_t used = run_on_stack(MEBIBYTE, [&] { fatal = fatal_of(text); });
    EXPECT_EQ(fatal, "") << shape.name;
    EXPECT_LE(used, STACK_BUDGET) << shape.name << " at depth " << depth;
  }
}

}  // namespace
}  // namespace zyf
