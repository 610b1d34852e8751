// Deeply nested statements and functions: the nesting limit ends them with
// one fatal error, and the deepest input the limit accepts fits in a third
// of a 1 MiB thread stack, leaving the rest to the walks of the tree.
#include <gtest/gtest.h>

#include <string>

#include "zyf_parser/parser.h"
#include "zyf_parser/tests/stack_harness.h"

namespace zyf {
namespace {

// One statement form nested in itself: every recursion of the statement,
// function and body parsers.
constexpr NestedShape SHAPES[] = {
    {"blocks", "{", "", "}"},
    {"if", "if(a)", "b", ""},
    {"labels", "a:", "b", ""},
    {"for", "for(;;)", "b", ""},
    {"for-of", "for(x of y)", "b", ""},
    {"while", "while(a)", "b", ""},
    {"do-while", "do ", "b;", " while(a)"},
    {"with", "with(a)", "b", ""},
    {"try", "try{", "", "}finally{}"},
    {"switch", "switch(a){case 1:", "", "}"},
    {"function declarations", "function f(){", "", "}"},
    {"function expressions", "(function(){", "", "})"},
};

// Arrow functions with block bodies: their frames are mostly the
// expression parser's; only the small-stack test runs them.
constexpr NestedShape ARROW_BODIES{"arrow bodies", "()=>{", "", "}"};

TEST(StatementNesting, DeepInputsEndWithTheFatalErrorOnASmallStack) {
  auto check = [&](const NestedShape& shape) {
    EXPECT_EQ(fatal_on_small_stack(shape.text(1'000'000), SourceType::js()),
              "Maximum nesting depth exceeded")
        << shape.name;
  };
  for (const NestedShape& shape : SHAPES) check(shape);
  check(ARROW_BODIES);
}

TEST(StatementNesting, TheDeepestAcceptedInputFitsTheDeepStack) {
  if (!LEAN_FRAMES) GTEST_SKIP() << "frames of instrumented builds are larger";
  for (const NestedShape& shape : SHAPES) {
    expect_deepest_within_budget(
        shape, [](const std::string& text) { return fatal_of(text, SourceType::js()).empty(); });
  }
}

}  // namespace
}  // namespace zyf
