/*
 * Checks growth from both ends: small stacks are pushed through real reallocations, while sizes
 * near 2^63 bytes go straight to `stack_grow_bytes`, which only computes and so needs no such
 * block. The death tests run their statement in a child process, so the abort ends the child and
 * its message can be matched.
 */
#include "zyf_data_structures/stack.h"

#include <gtest/gtest.h>

namespace zyf {
namespace {

struct Entry {
  std::uint64_t a;
  std::uint64_t b;
};

TEST(Stack, StartsWithItsRootAndGrowsByDoubling) {
  Stack<Entry> stack(Entry{1, 1}, 4);
  EXPECT_EQ(stack.size(), 1u);
  EXPECT_EQ(stack.capacity(), 4u);
  // The first push stores the second entry, so index 3 is the capacity after the fifth; the
  // seventeenth takes 16 to 32.
  std::vector<std::size_t> capacities;
  for (std::uint64_t i = 2; i <= 17; ++i) {
    stack.push(Entry{i, i * 10});
    capacities.push_back(stack.capacity());
  }
  EXPECT_EQ(stack.size(), 17u);
  EXPECT_EQ(capacities.front(), 4u);
  EXPECT_EQ(capacities[3], 8u);  // the 5th entry doubled the block
  EXPECT_EQ(capacities.back(), 32u);
  for (std::uint64_t i = 0; i < 17; ++i) EXPECT_EQ(stack[i].a, i + 1);
  EXPECT_EQ(stack.top().b, 170u);
  stack.pop();
  EXPECT_EQ(stack.top().a, 16u);
  stack.top().b = 7;
  EXPECT_EQ(stack[15].b, 7u);
}

TEST(Stack, PushOfAnEntryThatLivesInTheStackSurvivesGrowth) {
  Stack<Entry> stack(Entry{5, 6}, 1);
  stack.push(stack.top());  // full: the argument points into the old block
  EXPECT_EQ(stack.size(), 2u);
  EXPECT_EQ(stack.top().a, 5u);
  EXPECT_EQ(stack.top().b, 6u);
}

TEST(Stack, MaxCapacityCountsWholeEntries) {
  // An entry takes 16 bytes, so the division drops the 15 bytes left over from 2^63 - 1.
  EXPECT_EQ(Stack<Entry>::MAX_CAPACITY, (std::size_t{1} << 59) - 1);
  EXPECT_EQ(Stack<Entry>::MAX_CAPACITY * sizeof(Entry), (std::size_t{1} << 63) - 16);
  EXPECT_EQ(Stack<std::uint8_t>::MAX_CAPACITY, (std::size_t{1} << 63) - 1);
}

TEST(Stack, GrowthDoublesThenClampsToTheMaximum) {
  struct Case {
    std::size_t current, max, expected;
  };
  // Half of 2^63 - 16 is 2^62 - 8: a size of 2^62 - 16 lies below it and doubles, while 2^62 lies
  // above it and is clamped.
  const Case cases[] = {
      {64, 1024, 128},
      {512, 1024, 1024},
      {1000, 1024, 1024},  // one step below the maximum grows to exactly it
      {(std::size_t{1} << 62) - 16, (std::size_t{1} << 63) - 16, (std::size_t{1} << 63) - 32},
      {(std::size_t{1} << 62), (std::size_t{1} << 63) - 16, (std::size_t{1} << 63) - 16},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stack_grow_bytes(c.current, c.max), c.expected) << c.current;
  }
}

TEST(StackDeathTest, GrowthAtTheMaximumAborts) {
  EXPECT_DEATH(stack_grow_bytes(1024, 1024), "^Cannot grow beyond `Self::MAX_CAPACITY`\n$");
  EXPECT_DEATH(stack_grow_bytes((std::size_t{1} << 63) - 16, (std::size_t{1} << 63) - 16),
               "Cannot grow beyond `Self::MAX_CAPACITY`");
}

TEST(AbortDeathTest, AllocationFailureNamesTheSize) {
  EXPECT_DEATH(abort_allocation_failed(123456), "^memory allocation of 123456 bytes failed\n$");
}

}  // namespace
}  // namespace zyf
