#include "zyf_data_structures/heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace zyf {
namespace {

// Blocks of 8 MiB and more take another path (advised for large pages,
// grown by a copy of their used bytes): each step keeps its first bytes
// and the alignment, on both sides of that size.
TEST(Heap, ReallocKeepsTheUsedBytesAcrossTheLargeBlockSize) {
  struct Step {
    std::size_t from;
    std::size_t used;
    std::size_t to;
  };
  constexpr std::size_t MiB = std::size_t{1} << 20;
  const Step steps[] = {
      {64, 64, 4096},                  // small to small
      {4 * MiB, 3 * MiB, 16 * MiB},    // small to large, part of it used
      {16 * MiB, 16 * MiB, 40 * MiB},  // large to larger, all of it used
      {40 * MiB, 9 * MiB, 12 * MiB},   // large to a smaller large block
      {12 * MiB, 100, 256},            // large to small
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << step.from << " -> " << step.to);
    auto* p = static_cast<unsigned char*>(heap_alloc_aligned(step.from, 64));
    ASSERT_NE(p, nullptr);
    for (std::size_t i = 0; i < step.used; i++)
      p[i] = static_cast<unsigned char>(i * 131 + (i >> 12));
    auto* q = static_cast<unsigned char*>(heap_realloc_aligned(p, step.used, step.to, 64));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(q) % 64, 0u);
    const std::size_t kept = step.used < step.to ? step.used : step.to;
    std::size_t first_bad = kept;
    for (std::size_t i = 0; i < kept; i++) {
      if (q[i] != static_cast<unsigned char>(i * 131 + (i >> 12))) {
        first_bad = i;
        break;
      }
    }
    EXPECT_EQ(first_bad, kept);
    std::memset(q, 0, step.to);  // the whole new size is writable
    heap_free(q);
  }
}

}  // namespace
}  // namespace zyf
