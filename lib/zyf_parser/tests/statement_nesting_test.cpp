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
    {"else", "if(a)b;else ", "c", ""},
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

// The fatal error of a whole-program parse, or "" when there is none.
std::string fatal_of(const std::string& text) {
  Allocator arena;
  ParserReturn result = Parser::parse(text, arena, ParsingOptions{}, SourceType::js());
  if (!result.panicked || result.errors.empty()) return "";
  return std::string(result.errors.back().message());
}

TEST(StatementNesting, DeepInputsEndWithTheFatalErrorOnASmallStack) {
  const std::size_t stack = LEAN_FRAMES ? MEBIBYTE : 64 * MEBIBYTE;
  auto check = [&](const NestedShape& shape) {
    const std::string text = shape.text(100'000);
    std::string fatal = "not run";
    run_on_stack(stack, [&] { fatal = fatal_of(text); });
    EXPECT_EQ(fatal, "Maximum nesting depth exceeded") << shape.name;
  };
  for (const NestedShape& shape : SHAPES) check(shape);
  check(ARROW_BODIES);
}

TEST(StatementNesting, TheDeepestAcceptedInputUsesAThirdOfAMebibyte) {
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
