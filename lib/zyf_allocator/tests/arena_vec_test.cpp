/*
 * Checks the arena list's raw layout, its growth arithmetic and its element operations, and the
 * string slice's two special values. Layout is fixed at compile time by assertions and at run time
 * by reading whole words. Growth is tested twice, through lists that fill up and by calling the
 * capacity function directly, which reaches the 32-bit byte limit without allocating gigabytes.
 */
#include "zyf_allocator/arena_vec.h"

#include <gtest/gtest.h>

#include <cstring>

#include "zyf_allocator/arena_box.h"
#include "zyf_allocator/arena_str.h"

namespace zyf {
namespace {

struct Cell {
  std::uint64_t tag;
  std::uint64_t payload;
};
struct Small {
  std::uint32_t value;
};
// An 80-byte element, so the byte limit is reached at a far smaller count than with Cell's 16
// bytes.
struct alignas(8) Wide {
  unsigned char bytes[80];
};

static_assert(sizeof(ArenaVec<Cell>) == 24 && alignof(ArenaVec<Cell>) == 8);
static_assert(offsetof(ArenaVec<Cell>, ptr) == 0);
static_assert(offsetof(ArenaVec<Cell>, len) == 8);
static_assert(offsetof(ArenaVec<Cell>, cap) == 12);
static_assert(offsetof(ArenaVec<Cell>, arena) == 16);
static_assert(sizeof(ArenaBox<Cell>) == 8);
// Standard layout is what makes the offsetof checks above well defined.
static_assert(std::is_trivially_copyable_v<ArenaVec<Cell>> &&
              std::is_standard_layout_v<ArenaVec<Cell>>);

// Reads 8 raw bytes at an offset, so a test sees the stored word and not what an accessor returns.
std::uint64_t word(const void* p, std::size_t offset) {
  std::uint64_t w;
  std::memcpy(&w, static_cast<const char*>(p) + offset, 8);
  return w;
}

TEST(ArenaVec, AnEmptyListHoldsTheElementAlignment) {
  Allocator arena;
  ArenaVec<Cell> cells = ArenaVec<Cell>::make(arena);
  ArenaVec<Small> smalls = ArenaVec<Small>::make(arena);
  EXPECT_EQ(word(&cells, 0), 8u);
  EXPECT_EQ(word(&smalls, 0), 4u);
  EXPECT_EQ(word(&cells, 8), 0u);  // length and capacity
  EXPECT_EQ(word(&cells, 16), reinterpret_cast<std::uintptr_t>(&arena));
  EXPECT_EQ(arena.current_chunk(), &EMPTY_CHUNK);  // nothing was allocated
  ArenaVec<Cell> absent = ArenaVec<Cell>::none();
  EXPECT_EQ(word(&absent, 0), 0u);
}

TEST(ArenaVec, PushDoublesFromOne) {
  Allocator arena;
  ArenaVec<Cell> v = ArenaVec<Cell>::make(arena);
  std::vector<std::uint32_t> caps;
  for (std::uint64_t i = 0; i < 5; ++i) {
    v.push(Cell{i, i * 2});
    caps.push_back(v.capacity());
  }
  // Each growth takes max(2 * cap, len + 1): 0 to 1, 1 to 2, 2 to 4, no growth for the fourth
  // push, then 4 to 8.
  EXPECT_EQ(caps, (std::vector<std::uint32_t>{1, 2, 4, 4, 8}));
  ASSERT_EQ(v.size(), 5u);
  for (std::uint32_t i = 0; i < 5; ++i) EXPECT_EQ(v[i].payload, i * 2u);
}

TEST(ArenaVec, ListsBuiltAloneGrowInPlace) {
  Allocator arena;
  ArenaVec<Cell> v = ArenaVec<Cell>::make(arena);
  v.push(Cell{1, 1});
  Cell* first = v.data();
  v.push(Cell{2, 2});
  // Growing the newest block moves it downward by the added bytes.
  EXPECT_EQ(v.data(), first - 1);
  EXPECT_EQ(v[0].tag, 1u);
  EXPECT_EQ(v[1].tag, 2u);
  arena.alloc(8, 8);  // no longer the newest block: the next growth copies
  Cell* before = v.data();
  v.push(Cell{3, 3});
  // Growing from 2 to 4 cells in place would have moved the data exactly two cells down.
  EXPECT_NE(v.data(), before - 2);
  EXPECT_EQ(v[2].tag, 3u);
  EXPECT_EQ(v[0].tag, 1u);
}

TEST(ArenaVec, ReserveFollowsTheAmortisedRule) {
  Allocator arena;
  ArenaVec<Cell> v = ArenaVec<Cell>::make(arena);
  v.reserve(10);
  EXPECT_EQ(v.capacity(), 10u);
  ArenaVec<Cell> w = ArenaVec<Cell>::make(arena);
  for (std::uint64_t i = 0; i < 4; ++i) w.push(Cell{i, i});
  ASSERT_EQ(w.capacity(), 4u);
  w.reserve(3);
  // Seven slots are needed, but doubling 4 gives 8, which is larger.
  EXPECT_EQ(w.capacity(), 8u);
  w.reserve(4);  // fits: nothing happens
  EXPECT_EQ(w.capacity(), 8u);
  w.reserve(20);
  // Here the request wins: 4 + 20 = 24 exceeds the doubled 16.
  EXPECT_EQ(w.capacity(), 24u);
}

TEST(ArenaVec, GrownCapacityStaysWithinTheByteRange) {
  struct Case {
    std::uint32_t cap;
    std::uint64_t len, additional;
    std::size_t size;
    std::uint32_t expected;
  };
  // The first four rows are the largest counts whose bytes still fit 32 bits, such as 268,435,455
  // * 16 = 4,294,967,280. In the fifth, doubling 100 beats the 101 needed.
  const Case cases[] = {
      {0, 0, 268'435'455, 16, 268'435'455},
      {0, 0, 178'956'970, 24, 178'956'970},
      {0, 0, 134'217'727, 32, 134'217'727},
      {0, 0, 53'687'091, 80, 53'687'091},
      {100, 100, 1, 16, 200},
      {0, 0, 1, 16, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(arena_vec_grown_capacity(c.cap, c.len, c.additional, c.size), c.expected);
  }
}

TEST(ArenaVecDeathTest, GrowingPastTheByteRangeAborts) {
  // One element more than the largest allowed count: 268,435,456 * 16 is exactly 2^32 bytes.
  EXPECT_DEATH(arena_vec_grown_capacity(0, 0, 268'435'456, 16), "^capacity overflow\n$");
  // Doubling can pass the range even where the request alone would fit.
  EXPECT_DEATH(arena_vec_grown_capacity(134'217'728, 134'217'728, 1, 16), "^capacity overflow\n$");
  // The sum would wrap to 0 and pass as a tiny request if the addition were not checked.
  EXPECT_DEATH(arena_vec_grown_capacity(0, UINT64_MAX, 1, 1), "^capacity overflow\n$");
  EXPECT_DEATH(
      {
        Allocator arena;
        ArenaVec<Wide> v = ArenaVec<Wide>::make(arena);
        v.reserve(53'687'092);
      },
      "^capacity overflow\n$");
}

TEST(ArenaVec, RemoveShiftsTheRest) {
  Allocator arena;
  ArenaVec<Cell> v = ArenaVec<Cell>::from(arena, {Cell{1, 0}, Cell{2, 0}, Cell{3, 0}});
  Cell removed = v.remove_first();
  EXPECT_EQ(removed.tag, 1u);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].tag, 2u);
  EXPECT_EQ(v[1].tag, 3u);
  // Removing the last item shifts nothing, as len - index - 1 is 0.
  EXPECT_EQ(v.remove(1).tag, 3u);
  EXPECT_EQ(v.size(), 1u);
}

// On an empty list, index 0 already equals the length. The check in remove is an ordinary one, not
// a debug assertion.
TEST(ArenaVecDeathTest, RemoveBeyondTheLengthAborts) {
  EXPECT_DEATH(
      {
        Allocator arena;
        ArenaVec<Cell> v = ArenaVec<Cell>::make(arena);
        v.remove_first();
      },
      "^assertion failed: index < len\n$");
}

TEST(ArenaVec, ExtendAndIterate) {
  Allocator arena;
  ArenaVec<Small> v = ArenaVec<Small>::make(arena);
  const Small items[] = {{1}, {2}, {3}};
  v.extend(items, 3);
  v.extend(items, 3);
  std::uint32_t sum = 0;
  for (const Small& s : v) sum += s.value;
  EXPECT_EQ(sum, 12u);
  // The first call reserves exactly 3; the second needs 6, which doubling also gives.
  EXPECT_EQ(v.capacity(), 6u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(v.data()) % alignof(Small), 0u);
}

// Both values have length 0, so only the address tells them apart: 1 for empty, null for absent.
TEST(ArenaStr, EmptyAndAbsentAreDistinct) {
  Allocator arena;
  ArenaStr empty = ArenaStr::copy(arena, "");
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(empty.ptr), 1u);
  EXPECT_EQ(empty.len, 0u);
  EXPECT_FALSE(empty.is_absent());
  EXPECT_TRUE(ArenaStr::none().is_absent());
  // A default string_view has a null data pointer, which must not leak through as the absent
  // value.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(ArenaStr::from_source(std::string_view()).ptr), 1u);
  ArenaStr copied = ArenaStr::copy(arena, "hello");
  EXPECT_EQ(copied, "hello");
  // Equality compares the text: one side lives in the arena, the other is the literal.
  EXPECT_EQ(copied, ArenaStr::from_source("hello"));
}

}  // namespace
}  // namespace zyf
