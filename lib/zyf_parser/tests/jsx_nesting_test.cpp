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

TEST(JsxNesting, DeepInputsEndWithTheFatalErrorOnASmallStack) {
  for (const NestedShape& shape : SHAPES) {
    EXPECT_EQ(fatal_on_small_stack(shape.text(1'000'000), SourceType::jsx()),
              "Maximum nesting depth exceeded")
        << shape.name;
  }
}

TEST(JsxNesting, TheDeepestAcceptedInputFitsTheDeepStack) {
  if (!LEAN_FRAMES) GTEST_SKIP() << "frames of instrumented builds are larger";
  for (const NestedShape& shape : SHAPES) {
    expect_deepest_within_budget(
        shape, [](const std::string& text) { return fatal_of(text, SourceType::jsx()).empty(); });
  }
}

}  // namespace
}  // namespace zyf
