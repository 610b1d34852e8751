// The pattern parser over (body, flags): the tree it builds, or the one
// error with its label, for every construct and every message that a
// pattern can raise.
#include <gtest/gtest.h>

#include "regex_harness.h"

namespace zyf {
namespace {

struct TreeCase {
  std::string_view body;
  std::string_view flags;
  std::string_view tree;
};

void expect_trees(std::initializer_list<TreeCase> cases) {
  for (const TreeCase& c : cases) {
    Allocator arena;
    RegexOutcome r = run_regex(arena, c.body, c.flags);
    EXPECT_TRUE(r.ok) << "/" << c.body << "/" << c.flags << ": " << r.message << " " << r.labels;
    EXPECT_EQ(r.tree, c.tree) << "/" << c.body << "/" << c.flags;
  }
}

TEST(RegexPattern, Smoke) {
  expect_trees({
      {"a|b", "", "'a' | 'b'"},
  });
}

}  // namespace
}  // namespace zyf
