// The arena of one parse: a chain of chunks, each filled from its top end
// downward by a bump pointer, each ending in a 48-byte footer. The footer
// layout and the downward filling are part of the raw-transfer format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <new>
#include <type_traits>

namespace zyf {

struct ArenaChunkFooter {
  void* data_start;             // first byte of the chunk (what is freed)
  std::size_t align;            // 8 for EMPTY_CHUNK, 16 over a caller's buffer, >= 16 on the heap
  std::size_t chunk_size;       // footer included
  ArenaChunkFooter* prev;       // older chunk; the oldest points at EMPTY_CHUNK
  void* ptr;                    // bump pointer: lowest allocated address, moves down
  std::size_t allocated_bytes;  // usable bytes of this and all older heap chunks
};
static_assert(sizeof(void*) == 8);
static_assert(sizeof(ArenaChunkFooter) == 48);
static_assert(offsetof(ArenaChunkFooter, data_start) == 0);
static_assert(offsetof(ArenaChunkFooter, align) == 8);
static_assert(offsetof(ArenaChunkFooter, chunk_size) == 16);
static_assert(offsetof(ArenaChunkFooter, prev) == 24);
static_assert(offsetof(ArenaChunkFooter, ptr) == 32);
static_assert(offsetof(ArenaChunkFooter, allocated_bytes) == 40);

// The footer of every arena without memory. It has no room, so the first
// allocation always takes a new chunk; it is never written.
extern const ArenaChunkFooter EMPTY_CHUNK;

// What a full arena throws once throw_when_full() was called on it.
struct ArenaFull : std::exception {
  const char* what() const noexcept override { return "arena full"; }
};

class Allocator {
 public:
  // An empty arena: no limit, current chunk EMPTY_CHUNK.
  Allocator() noexcept;
  // An arena whose first heap chunk, taken now, holds at least `bytes`.
  static Allocator with_capacity(std::size_t bytes);
  // An arena laid over `size` bytes of caller memory; it never grows beyond
  // them. Requires size >= 48 and start, start + size aligned to 16.
  static Allocator from_raw_parts(void* start, std::size_t size) noexcept;
  ~Allocator();
  Allocator(const Allocator&) = delete;
  Allocator& operator=(const Allocator&) = delete;

  // n bytes at alignment `align` (a power of two). Aborts with "out of
  // memory" when no chunk can be had.
  void* alloc(std::size_t n, std::size_t align) {
    ArenaChunkFooter* f = current_;
    std::uintptr_t p = reinterpret_cast<std::uintptr_t>(f->ptr);
    std::uintptr_t start = reinterpret_cast<std::uintptr_t>(f->data_start);
    // A zero-sized request goes the slow way so that EMPTY_CHUNK is never stored to.
    if (p - start < n || n == 0) [[unlikely]]
      return alloc_slow(n, align);
    p = (p - n) & ~(align - 1);
    if (p < start) [[unlikely]]
      return alloc_slow(n, align);
    f->ptr = reinterpret_cast<void*>(p);
    return f->ptr;
  }

  // The same for a record: n and align are constants and small, so the
  // room left is tested once, for n bytes with the most padding align can
  // need; the slow way tries the current chunk exactly before it takes a
  // new one, so where the record lands does not change.
  template <std::size_t N, std::size_t Align>
  void* alloc_record() {
    static_assert(N > 0 && N < (std::size_t{1} << 32) && Align <= 4096);
    ArenaChunkFooter* f = current_;
    std::uintptr_t p = reinterpret_cast<std::uintptr_t>(f->ptr);
    std::uintptr_t start = reinterpret_cast<std::uintptr_t>(f->data_start);
    if (p - start < N + (Align - 1)) [[unlikely]]
      return alloc_slow(N, Align);
    p = (p - N) & ~(Align - 1);
    f->ptr = reinterpret_cast<void*>(p);
    return f->ptr;
  }

  template <class T>
  T* alloc() {
    static_assert(std::is_trivially_destructible_v<T>, "the arena runs no destructors");
    return static_cast<T*>(alloc_record<sizeof(T), alignof(T)>());
  }

  template <class T>
  T* alloc_array(std::size_t count) {
    static_assert(std::is_trivially_destructible_v<T>, "the arena runs no destructors");
    return static_cast<T*>(alloc(count * sizeof(T), alignof(T)));
  }

  // Places a copy of `value` in the arena.
  template <class T>
  T* alloc_value(const T& value) {
    T* p = alloc<T>();
    ::new (static_cast<void*>(p)) T(value);
    return p;
  }

  // Grows a block to `new_size` bytes, in place (downward) when it is the
  // most recent allocation and the alignment does not increase, else by
  // copying into a new block. Aborts with the allocation-failure report.
  void* grow_or_abort(void* ptr, std::size_t old_align, std::size_t old_size, std::size_t new_align,
                      std::size_t new_size);

  // Free bytes below the bump pointer of the current chunk, at alignment `align`.
  std::size_t free_room(std::size_t align) const;

  ArenaChunkFooter* current_chunk() const { return current_; }
  bool has_limit() const { return limit_present_ != 0; }
  std::size_t limit() const { return limit_; }
  void set_limit(std::size_t limit) {
    limit_present_ = 1;
    limit_ = limit;
  }
  // Bytes handed out so far (all chunks, padding included, footers excluded).
  std::size_t used_bytes() const;

  // From now on a request that finds no room throws ArenaFull instead of
  // ending the process. For an arena over a caller's buffer, whose size the
  // caller chose, a full arena is the failure of the one call that filled it.
  void throw_when_full() { throws_when_full_ = true; }

 private:
  struct CapacityTag {};
  struct RawPartsTag {};
  Allocator(CapacityTag, std::size_t bytes);
  Allocator(RawPartsTag, void* start, std::size_t size) noexcept;

  [[gnu::noinline]] void* alloc_slow(std::size_t n, std::size_t align);
  // An allocation from the current chunk only; nullptr when it has no room.
  void* try_alloc(std::size_t n, std::size_t align);
  // A new chunk able to hold n bytes at `align`, linked in front; nullptr
  // when the limit or the heap refuses it.
  ArenaChunkFooter* new_chunk(std::size_t n, std::size_t align);
  void release() noexcept;

  std::uint64_t limit_present_;
  std::uint64_t limit_;
  ArenaChunkFooter* current_;
  bool throws_when_full_ = false;
};

}  // namespace zyf
