// The deepest trees the parser accepts, of every node family, are analysed
// from a 1 MiB thread within a quarter of its deep stack.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "zyf_parser/tests/deepest_trees.h"
#include "zyf_semantic/builder.h"
#include "zyf_semantic/dump.h"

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

// Scopes nest as deep as blocks do: the scope dump of the deepest nesting
// of blocks is written from a 1 MiB thread, its lines past 50 levels
// without indentation.
TEST(SemanticWalk, TheScopesOfTheDeepestBlocksAreDumpedLinearly) {
  const std::size_t depth = LEAN_FRAMES ? MAX_NESTING_DEPTH : INSTRUMENTED_DEPTH;
  const std::string text = nested("{", "", "}", depth);
  Allocator arena;
  ParserReturn parsed = Parser::parse(text, arena, ParsingOptions{}, SourceType::js());
  ASSERT_TRUE(parsed.errors.empty());
  std::string out;
  run_on_stack(SMALL_STACK, [&] {
    SemanticBuilder builder;
    SemanticResult result = std::move(builder).build(parsed.program);
    dump_scopes(result, out);
  });
  // One line a scope, the program's and each block's, of some tens of bytes.
  EXPECT_EQ(static_cast<std::size_t>(std::count(out.begin(), out.end(), '\n')), depth + 1);
  EXPECT_LT(out.size(), 64 * (depth + 1));
  EXPECT_NE(out.find("\n[51] scope #51 "), std::string::npos);
}

}  // namespace
}  // namespace zyf
