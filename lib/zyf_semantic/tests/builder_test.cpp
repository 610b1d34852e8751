// The builder's tables for small programs.
#include <gtest/gtest.h>

#include "zyf_semantic/tests/semantic_fixture.h"

namespace zyf {
namespace {

TEST(SemanticBuilder, AnEmptyProgramHasOneNodeAndOneScope) {
  Analysed a("", SourceType::cjs());
  EXPECT_EQ(a.result.nodes.size(), 1u);
  EXPECT_EQ(a.result.scoping.scopes_len(), 1u);
  EXPECT_EQ(a.result.scoping.scope_flags[ScopeId::from_index(0)], ScopeFlags::Root);
  EXPECT_TRUE(a.result.errors.empty());
}

}  // namespace
}  // namespace zyf
