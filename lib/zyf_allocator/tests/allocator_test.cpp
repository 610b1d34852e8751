/*
 * Pins down the arena's memory layout by comparing exact addresses and footer fields, over both
 * caller-supplied regions and heap chunks. A chunk ends in a 48-byte footer and allocation moves
 * downward from it, so an expected address is the chunk's end minus the footer, the bytes handed
 * out and the padding. Growth tests tell a block moved in place from one that was copied. The last
 * tests run out of room: the arena throws if it was asked to, and otherwise the process dies with
 * an exact message.
 */
#include "zyf_allocator/allocator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace zyf {
namespace {

std::uintptr_t addr(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// Reads the six footer words as a caller of the raw-transfer buffer would.
std::vector<std::uint64_t> footer_words(const void* region, std::size_t size) {
  std::vector<std::uint64_t> words(6);
  // The footer is the last 48 bytes of the region, six 8-byte words, and memcpy reads them without
  // aliasing trouble.
  std::memcpy(words.data(), static_cast<const char*>(region) + size - 48, 48);
  return words;
}

// The 16-byte alignment is what makes the exact offsets below hold, since padding depends on the
// address of the region's end.
struct alignas(16) Region {
  unsigned char bytes[4096];
};

// The data start and the bump position coincide, so no byte is free and a fresh arena must fetch a
// chunk on its first allocation.
TEST(Allocator, EmptyChunkIsSelfReferentialAndRoomless) {
  const void* self = &EMPTY_CHUNK;
  EXPECT_EQ(EMPTY_CHUNK.data_start, self);
  EXPECT_EQ(EMPTY_CHUNK.align, 8u);
  EXPECT_EQ(EMPTY_CHUNK.chunk_size, 48u);
  EXPECT_EQ(EMPTY_CHUNK.prev, &EMPTY_CHUNK);
  EXPECT_EQ(EMPTY_CHUNK.ptr, self);
  EXPECT_EQ(EMPTY_CHUNK.allocated_bytes, 0u);
}

TEST(Allocator, FromRawPartsWritesTheFooterAndBumpsDownward) {
  Region region;
  // Filling with a nonzero pattern proves that every footer word was written, including the one
  // expected to be 0.
  std::memset(region.bytes, 0xAB, sizeof region.bytes);
  const std::size_t size = sizeof region.bytes;
  Allocator arena = Allocator::from_raw_parts(region.bytes, size);
  const std::uint64_t start = addr(region.bytes);
  const std::uint64_t footer = start + size - 48;
  // In order: data start, alignment, chunk size, previous chunk, bump position, allocated bytes.
  // The bump position starts at the footer itself.
  EXPECT_EQ(footer_words(region.bytes, size),
            (std::vector<std::uint64_t>{start, 16, size, addr(&EMPTY_CHUNK), footer, 0}));
  EXPECT_TRUE(arena.has_limit());
  EXPECT_EQ(arena.limit(), 0u);
  EXPECT_EQ(addr(arena.current_chunk()), footer);

  void* first = arena.alloc(40, 8);
  // 88 is the 48-byte footer plus 40 bytes.
  EXPECT_EQ(addr(first), start + size - 88);
  EXPECT_EQ(footer_words(region.bytes, size)[4], start + size - 88);
  // Newer allocations lie below older ones; the bump aligns down first.
  void* second = arena.alloc(3, 1);
  EXPECT_EQ(addr(second), start + size - 91);
  void* third = arena.alloc(8, 8);
  // 91 + 8 = 99 is not a multiple of 8 below the aligned end, so the address drops to 104.
  EXPECT_EQ(addr(third), start + size - 104);
  // The 56 used bytes include 5 of padding: 40 + 3 + 8 is only 51.
  EXPECT_EQ(arena.used_bytes(), 104u - 48u);
}

TEST(Allocator, FirstAllocationOfAFreshArenaTakesAHeapChunk) {
  Allocator arena;
  EXPECT_EQ(arena.current_chunk(), &EMPTY_CHUNK);
  EXPECT_FALSE(arena.has_limit());
  void* p = arena.alloc(24, 8);
  ArenaChunkFooter* chunk = arena.current_chunk();
  ASSERT_NE(chunk, &EMPTY_CHUNK);
  EXPECT_EQ(chunk->prev, &EMPTY_CHUNK);
  EXPECT_GE(chunk->align, 16u);
  EXPECT_EQ(addr(chunk) + 48, addr(chunk->data_start) + chunk->chunk_size);
  // The count leaves out the footer, so it is the chunk's usable size.
  EXPECT_EQ(chunk->allocated_bytes, chunk->chunk_size - 48);
  EXPECT_EQ(addr(p), addr(chunk) - 24);
  EXPECT_EQ(chunk->ptr, p);
  // The shared empty footer was not written.
  EXPECT_EQ(EMPTY_CHUNK.ptr, static_cast<const void*>(&EMPTY_CHUNK));
  EXPECT_EQ(EMPTY_CHUNK.prev, &EMPTY_CHUNK);
}

TEST(Allocator, NewChunksChainAndCountTheirUsableBytes) {
  Allocator arena;
  arena.alloc(16, 8);
  ArenaChunkFooter* first = arena.current_chunk();
  // Larger than anything the first chunk can hold.
  void* big = arena.alloc(1 << 20, 16);
  ArenaChunkFooter* second = arena.current_chunk();
  ASSERT_NE(first, second);
  EXPECT_EQ(second->prev, first);
  EXPECT_EQ(addr(big) % 16, 0u);
  EXPECT_GE(second->chunk_size - 48, std::size_t{1} << 20);
  // The count is cumulative: the newest chunk carries the total for the whole chain.
  EXPECT_EQ(second->allocated_bytes, first->allocated_bytes + second->chunk_size - 48);
  EXPECT_EQ(arena.used_bytes(), 16u + (1u << 20));
}

TEST(Allocator, AlignmentsAreHonoured) {
  Allocator arena;
  for (std::size_t align : {1u, 2u, 4u, 8u, 16u, 64u}) {
    // One odd byte first knocks the bump position off alignment, so the next request really has to
    // round down.
    arena.alloc(1, 1);
    void* p = arena.alloc(5, align);
    EXPECT_EQ(addr(p) % align, 0u) << align;
  }
}

TEST(Allocator, WithCapacityTakesOneChunkUpFront) {
  Allocator arena = Allocator::with_capacity(100000);
  ArenaChunkFooter* chunk = arena.current_chunk();
  ASSERT_NE(chunk, &EMPTY_CHUNK);
  EXPECT_GE(chunk->chunk_size - 48, 100000u);
  // 100000 is a multiple of 8, so the request needs no padding to fit the reserved room.
  arena.alloc(100000, 8);
  EXPECT_EQ(arena.current_chunk(), chunk);
}

TEST(Allocator, GrowingTheMostRecentBlockMovesItDownInPlace) {
  Region region;
  Allocator arena = Allocator::from_raw_parts(region.bytes, sizeof region.bytes);
  auto* block = static_cast<unsigned char*>(arena.alloc(16, 8));
  for (int i = 0; i < 16; ++i) block[i] = static_cast<unsigned char>(i + 1);
  auto* grown = static_cast<unsigned char*>(arena.grow_or_abort(block, 8, 16, 8, 40));
  // Growing from 16 to 40 bytes lowers the start by the 24 added bytes, and the contents must move
  // with it.
  EXPECT_EQ(grown, block - 24);
  EXPECT_EQ(arena.current_chunk()->ptr, grown);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(grown[i], i + 1);
  // The growth is rounded up to the alignment: no byte is wasted otherwise.
  auto* again = static_cast<unsigned char*>(arena.grow_or_abort(grown, 8, 40, 8, 41));
  EXPECT_EQ(again, grown - 8);
}

TEST(Allocator, GrowingAnOlderBlockCopiesItAndLeavesAHole) {
  Region region;
  Allocator arena = Allocator::from_raw_parts(region.bytes, sizeof region.bytes);
  auto* older = static_cast<unsigned char*>(arena.alloc(16, 8));
  std::memset(older, 0x5A, 16);
  auto* newer = static_cast<unsigned char*>(arena.alloc(8, 8));
  auto* grown = static_cast<unsigned char*>(arena.grow_or_abort(older, 8, 16, 8, 40));
  // The copy takes 40 fresh bytes directly below the newer block, which is left untouched.
  EXPECT_EQ(grown, newer - 40);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(grown[i], 0x5A);
  EXPECT_EQ(older[0], 0x5A);  // the old block stays where it was
  // A larger alignment is never grown in place either.
  auto* aligned = static_cast<unsigned char*>(arena.grow_or_abort(grown, 8, 40, 16, 48));
  EXPECT_NE(aligned, grown - 8);
  // Growing in place would end at grown - 8, which is 120 bytes below the region's end and so not
  // a multiple of 16.
  EXPECT_EQ(addr(aligned) % 16, 0u);
}

TEST(Allocator, GrowingWithoutRoomInTheChunkTakesANewOne) {
  Allocator arena;
  void* p = arena.alloc(64, 8);
  std::memset(p, 7, 64);
  ArenaChunkFooter* chunk = arena.current_chunk();
  void* grown = arena.grow_or_abort(p, 8, 64, 8, 1 << 20);
  EXPECT_NE(arena.current_chunk(), chunk);
  // The last byte of the old 64 shows that the copy into the new chunk covered the whole block.
  EXPECT_EQ(static_cast<unsigned char*>(grown)[63], 7);
}

TEST(Allocator, AFullArenaThrowsWhenAskedTo) {
  Region region;
  Allocator arena = Allocator::from_raw_parts(region.bytes, sizeof region.bytes);
  arena.throw_when_full();
  void* p = arena.alloc(8, 8);
  EXPECT_THROW(arena.alloc(8192, 8), ArenaFull);
  // The arena stays usable for what still fits, and growing fails the same way.
  void* q = arena.alloc(8, 8);
  // q sits directly below p, so the failed request did not move the bump position.
  EXPECT_EQ(addr(q), addr(p) - 8);
  EXPECT_THROW(arena.grow_or_abort(p, 8, 8, 8, 5000), ArenaFull);
  // 1000 elements of 8 bytes need 8000, more than the 4096-byte region holds.
  EXPECT_THROW(arena.alloc_array<std::uint64_t>(1000), ArenaFull);
}

// All 48 bytes go to the footer, so even a one-byte request fails.
TEST(AllocatorDeathTest, ARegionOfOnlyAFooterHasNoRoom) {
  alignas(16) unsigned char region[48];
  EXPECT_DEATH(
      {
        Allocator arena = Allocator::from_raw_parts(region, sizeof region);
        arena.alloc(1, 1);
      },
      "^out of memory\n$");
}

TEST(AllocatorDeathTest, ARawRegionNeverGrows) {
  Region region;
  EXPECT_DEATH(
      {
        Allocator arena = Allocator::from_raw_parts(region.bytes, sizeof region.bytes);
        arena.alloc(8192, 8);
      },
      "^out of memory\n$");
  // A failed growth reports the requested size, unlike the plain allocation above. The second
  // allocation means p is no longer the newest block.
  EXPECT_DEATH(
      {
        Allocator arena = Allocator::from_raw_parts(region.bytes, sizeof region.bytes);
        void* p = arena.alloc(8, 8);
        arena.alloc(8, 8);
        arena.grow_or_abort(p, 8, 8, 8, 5000);
      },
      "^memory allocation of 5000 bytes failed\n$");
}

// The heap could serve 2 MiB, but the limit of 1 MiB refuses the chunk.
TEST(AllocatorDeathTest, TheLimitCapsTheUsableBytesOfAllChunks) {
  EXPECT_DEATH(
      {
        Allocator arena;
        arena.set_limit(1 << 20);
        arena.alloc(2 << 20, 8);
      },
      "^out of memory\n$");
}

}  // namespace
}  // namespace zyf
