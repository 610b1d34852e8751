// The kept document buffers: what is kept, what is handed out again, the
// bounds, and that no buffer is ever in two hands.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "zyf_estree/buffer_pool.h"

namespace zyf {
namespace {

constexpr std::size_t MIB = std::size_t{1} << 20;

// A buffer of `capacity` bytes whose document took `used` of them.
ByteBuffer used_buffer(std::size_t capacity, std::size_t used) {
  ByteBuffer b;
  b.reserve(capacity);
  b.advance(used);
  return b;
}

struct BufferPool : ::testing::Test {
  void SetUp() override { release_document_buffers(); }
  void TearDown() override { release_document_buffers(); }
};

TEST_F(BufferPool, ALargeBufferComesBackForTheNextDocumentOfItsSize) {
  ByteBuffer first = used_buffer(64 * MIB, 40 * MIB);
  const char* room = first.data();
  keep_document_buffer(std::move(first));
  EXPECT_EQ(kept_document_bytes(), 64 * MIB);
  // A 4 MB source reserves 64 MiB.
  ByteBuffer next = take_document_buffer(4 * MIB);
  EXPECT_EQ(next.data(), room);
  EXPECT_EQ(next.size(), 0u);
  EXPECT_EQ(kept_document_bytes(), 0u);
  // Nothing is kept twice.
  EXPECT_EQ(take_document_buffer(4 * MIB).capacity(), 0u);
}

TEST_F(BufferPool, SmallMostlyIdleOrHugeBuffersAreFreed) {
  const struct {
    std::size_t capacity, used;
  } cases[] = {
      {MIB / 2, MIB / 2},                        // the heap recycles these itself
      {64 * MIB, 4 * MIB},                       // mostly idle room
      {KEPT_BYTES_MAX * 2, KEPT_BYTES_MAX * 2},  // beyond every bound
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(worth_keeping(c.capacity, c.used)) << c.capacity;
  }
  keep_document_buffer(used_buffer(MIB / 2, MIB / 2));
  keep_document_buffer(used_buffer(64 * MIB, 4 * MIB));
  EXPECT_EQ(kept_document_bytes(), 0u);
}

TEST_F(BufferPool, ASmallDocumentDoesNotTakeALargeBuffer) {
  keep_document_buffer(used_buffer(128 * MIB, 100 * MIB));
  // 256 KB of source reserves 4 MiB: an eighth of the room at most.
  EXPECT_EQ(take_document_buffer(256 << 10).capacity(), 0u);
  EXPECT_EQ(take_kept_buffer(200 * MIB).capacity(), 0u);  // too small for it
  EXPECT_EQ(kept_document_bytes(), 128 * MIB);
}

TEST_F(BufferPool, AtMostTwoAreKeptAndALargerOneDisplacesTheSmallest) {
  keep_document_buffer(used_buffer(8 * MIB, 8 * MIB));
  keep_document_buffer(used_buffer(16 * MIB, 16 * MIB));
  keep_document_buffer(used_buffer(4 * MIB, 4 * MIB));  // smaller than both: freed
  EXPECT_EQ(kept_document_bytes(), 24 * MIB);
  keep_document_buffer(used_buffer(32 * MIB, 32 * MIB));  // displaces the 8 MiB one
  EXPECT_EQ(kept_document_bytes(), 48 * MIB);
  // The smallest that fits is handed out.
  EXPECT_EQ(take_kept_buffer(10 * MIB).capacity(), 16 * MIB);
  EXPECT_EQ(kept_document_bytes(), 32 * MIB);
}

TEST_F(BufferPool, TheBytesKeptStayWithinTheirBound) {
  keep_document_buffer(used_buffer(KEPT_BYTES_MAX / 2 + MIB, KEPT_BYTES_MAX / 2));
  keep_document_buffer(used_buffer(KEPT_BYTES_MAX / 2 + MIB, KEPT_BYTES_MAX / 2));
  EXPECT_LE(kept_document_bytes(), KEPT_BYTES_MAX);
  EXPECT_EQ(kept_document_bytes(), KEPT_BYTES_MAX / 2 + MIB);
}

TEST_F(BufferPool, ThreadsNeverShareABuffer) {
  std::atomic<int> clashes{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &clashes] {
      for (int i = 0; i < 100; ++i) {
        ByteBuffer b = take_document_buffer(MIB / 8);
        b.reserve(2 * MIB);
        // Each holder marks its buffer and finds its own mark after the others had their turn.
        std::memset(b.cursor(), 'a' + t, 4096);
        std::this_thread::yield();
        const char* p = b.cursor();
        for (int k = 0; k < 4096; ++k) {
          if (p[k] != 'a' + t) {
            clashes++;
            break;
          }
        }
        b.advance(2 * MIB);
        keep_document_buffer(std::move(b));
      }
    });
  }
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(clashes.load(), 0);
  EXPECT_LE(kept_document_bytes(), KEPT_BUFFERS_MAX * 2 * MIB);
}

// Each thread keeps one room for its small documents, the largest it gave
// back within the bound, emptied; another thread never sees it.
TEST(ThreadBuffer, EachThreadKeepsItsLargestRoomWithinTheBound) {
  std::thread([] {
    EXPECT_EQ(take_thread_buffer().capacity(), 0u);
    keep_thread_buffer(used_buffer(64 << 10, 100));
    keep_thread_buffer(used_buffer(16 << 10, 100));  // smaller than the kept one: freed
    ByteBuffer room = take_thread_buffer();
    EXPECT_EQ(room.capacity(), std::size_t{64} << 10);
    EXPECT_EQ(room.size(), 0u);
    EXPECT_EQ(take_thread_buffer().capacity(), 0u);  // in use until given back
    keep_thread_buffer(std::move(room));
    std::thread([] { EXPECT_EQ(take_thread_buffer().capacity(), 0u); }).join();
    keep_thread_buffer(used_buffer(THREAD_BUFFER_MAX + 1, 100));  // past the bound: freed
    EXPECT_EQ(take_thread_buffer().capacity(), std::size_t{64} << 10);
  }).join();
}

}  // namespace
}  // namespace zyf
