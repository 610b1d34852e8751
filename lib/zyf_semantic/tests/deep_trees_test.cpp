// The deepest trees the parser accepts, of every node family, are analysed
// from a 1 MiB thread within a quarter of its deep stack.
#include <gtest/gtest.h>

#include "zyf_parser/tests/deepest_trees.h"
#include "zyf_semantic/builder.h"

namespace zyf {
namespace {

TEST(SemanticWalk, TheDeepestAcceptedTreesAreAnalysedOnAMebibyteStack) {
  for (const ProgramShape& shape : PROGRAM_SHAPES) {
    const std::size_t depth = deepest_accepted(shape);
    ASSERT_GE(depth, LEAN_FRAMES ? 10'000u : INSTRUMENTED_DEPTH) << shape.name;
    const std::string text = shape.text(depth);
    Allocator arena;
    ParserReturn parsed = Parser::parse(text, arena, ParsingOptions{}, shape.type);
    ASSERT_TRUE(parsed.errors.empty()) << shape.name;
    std::size_t nodes = 0;
    const std::size_t used = deep_stack_use_on_small_thread([&] {
      SemanticBuilder builder;
      builder.checks_enabled = true;
      SemanticResult result = std::move(builder).build(parsed.program);
      nodes = result.nodes.size();
    });
    EXPECT_GT(nodes, depth) << shape.name;
    if (LEAN_FRAMES) {
      EXPECT_LE(used, STACK_BUDGET) << shape.name << " at depth " << depth;
    }
  }
}

}  // namespace
}  // namespace zyf
