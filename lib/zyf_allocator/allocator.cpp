#include "zyf_allocator/allocator.h"

#include <cstring>

#include "zyf_data_structures/abort.h"
#include "zyf_data_structures/heap.h"

namespace zyf {

constinit const ArenaChunkFooter EMPTY_CHUNK{
    const_cast<void*>(static_cast<const void*>(&EMPTY_CHUNK)),
    8,
    sizeof(ArenaChunkFooter),
    const_cast<ArenaChunkFooter*>(&EMPTY_CHUNK),
    const_cast<void*>(static_cast<const void*>(&EMPTY_CHUNK)),
    0,
};

namespace {

constexpr std::size_t FOOTER_SIZE = sizeof(ArenaChunkFooter);
constexpr std::size_t MIN_CHUNK_ALIGN = 16;
// Usable size of the first heap chunk when no capacity was asked for.
constexpr std::size_t FIRST_CHUNK_USABLE = 16 * 1024 - FOOTER_SIZE;
// Chunks double up to this size and then stay at it (a larger request gets a
// chunk of its own size). Blocks of this size are recycled by the heap from
// one parse to the next; much larger ones go back to the system and come
// back as fresh pages that the kernel must clear, which cost a third of a
// large parse.
constexpr std::size_t MAX_DOUBLING = std::size_t{1} << 20;

ArenaChunkFooter* empty_chunk() { return const_cast<ArenaChunkFooter*>(&EMPTY_CHUNK); }

std::uintptr_t addr(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

bool add_overflows(std::size_t a, std::size_t b, std::size_t* out) {
  return __builtin_add_overflow(a, b, out);
}

}  // namespace

Allocator::Allocator() noexcept : limit_present_(0), limit_(0), current_(empty_chunk()) {}

Allocator Allocator::with_capacity(std::size_t bytes) { return Allocator(CapacityTag{}, bytes); }

Allocator::Allocator(CapacityTag, std::size_t bytes) : Allocator() {
  if (new_chunk(bytes, MIN_CHUNK_ALIGN) == nullptr) zyf_abort("out of memory");
}

Allocator::~Allocator() { release(); }

void Allocator::release() noexcept {
  ArenaChunkFooter* f = current_;
  // Heap chunks always count their usable bytes; EMPTY_CHUNK and a chunk laid
  // over a caller's buffer count none and are not ours to free.
  while (f->allocated_bytes != 0) {
    ArenaChunkFooter* prev = f->prev;
    heap_free(f->data_start);
    f = prev;
  }
  current_ = empty_chunk();
}

Allocator Allocator::from_raw_parts(void* start, std::size_t size) noexcept {
  return Allocator(RawPartsTag{}, start, size);
}

Allocator::Allocator(RawPartsTag, void* start, std::size_t size) noexcept {
  ZYF_DEBUG_ASSERT(size >= FOOTER_SIZE);
  ZYF_DEBUG_ASSERT(addr(start) % 16 == 0 && size % 16 == 0);
  auto* footer =
      reinterpret_cast<ArenaChunkFooter*>(static_cast<char*>(start) + size - FOOTER_SIZE);
  footer->data_start = start;
  footer->align = 16;
  footer->chunk_size = size;
  footer->prev = empty_chunk();
  footer->ptr = footer;
  footer->allocated_bytes = 0;
  limit_present_ = 1;
  limit_ = 0;
  current_ = footer;
}

ArenaChunkFooter* Allocator::new_chunk(std::size_t n, std::size_t align) {
  if (align < MIN_CHUNK_ALIGN) align = MIN_CHUNK_ALIGN;
  ArenaChunkFooter* prev = current_;
  std::size_t prev_usable = prev->allocated_bytes == 0 ? 0 : prev->chunk_size - FOOTER_SIZE;

  // Room for n bytes at `align` below a footer that sits at a 16-aligned top.
  std::size_t needed;
  if (add_overflows(n, align - 1, &needed)) return nullptr;
  needed &= ~(align - 1);

  std::size_t usable = FIRST_CHUNK_USABLE;
  if (prev_usable != 0) {
    std::size_t prev_size = prev_usable + FOOTER_SIZE;
    usable = (prev_size < MAX_DOUBLING ? prev_size * 2 : MAX_DOUBLING) - FOOTER_SIZE;
  }
  if (usable < needed) usable = needed;
  std::size_t chunk_size;
  if (add_overflows(usable, FOOTER_SIZE, &chunk_size)) return nullptr;
  // Keep the footer 16-aligned whatever the usable size.
  if (add_overflows(chunk_size, 15, &chunk_size)) return nullptr;
  chunk_size &= ~std::size_t{15};
  usable = chunk_size - FOOTER_SIZE;

  std::size_t total;
  if (add_overflows(prev->allocated_bytes, usable, &total)) return nullptr;
  if (limit_present_ != 0 && total > limit_) return nullptr;

  void* mem = heap_alloc_aligned(chunk_size, align);
  if (mem == nullptr) return nullptr;
  auto* footer = reinterpret_cast<ArenaChunkFooter*>(static_cast<char*>(mem) + usable);
  footer->data_start = mem;
  footer->align = align;
  footer->chunk_size = chunk_size;
  footer->prev = prev;
  footer->ptr = footer;
  footer->allocated_bytes = total;
  current_ = footer;
  return footer;
}

void* Allocator::alloc_slow(std::size_t n, std::size_t align) {
  if (n == 0) return reinterpret_cast<void*>(align);
  if (void* p = try_alloc(n, align)) return p;
  ArenaChunkFooter* f = new_chunk(n, align);
  if (f == nullptr) {
    if (throws_when_full_) throw ArenaFull();
    zyf_abort("out of memory");
  }
  f->ptr = reinterpret_cast<void*>((addr(f->ptr) - n) & ~(align - 1));
  return f->ptr;
}

void* Allocator::try_alloc(std::size_t n, std::size_t align) {
  ArenaChunkFooter* f = current_;
  std::uintptr_t p = addr(f->ptr);
  std::uintptr_t start = addr(f->data_start);
  if (p - start < n) return nullptr;
  p = (p - n) & ~(align - 1);
  if (p < start) return nullptr;
  f->ptr = reinterpret_cast<void*>(p);
  return f->ptr;
}

std::size_t Allocator::free_room(std::size_t align) const {
  std::uintptr_t p = addr(current_->ptr) & ~(align - 1);
  std::uintptr_t start = addr(current_->data_start);
  return p < start ? 0 : p - start;
}

void* Allocator::grow_or_abort(void* ptr, std::size_t old_align, std::size_t old_size,
                               std::size_t new_align, std::size_t new_size) {
  if (new_size <= old_size && new_align <= old_align) return ptr;
  if (ptr == current_->ptr && new_align <= old_align && new_size > old_size) {
    std::size_t growth = new_size - old_size;
    if (!add_overflows(growth, old_align - 1, &growth)) {
      growth &= ~(old_align - 1);
      if (free_room(old_align) >= growth) {
        void* dst = static_cast<char*>(ptr) - growth;
        std::memmove(dst, ptr, old_size);
        current_->ptr = dst;
        return dst;
      }
    }
  }
  void* dst = try_alloc(new_size, new_align);
  if (dst == nullptr) {
    ArenaChunkFooter* f = new_chunk(new_size, new_align);
    if (f == nullptr) {
      if (throws_when_full_) throw ArenaFull();
      abort_allocation_failed(new_size);
    }
    dst = f->ptr = reinterpret_cast<void*>((addr(f->ptr) - new_size) & ~(new_align - 1));
  }
  std::memcpy(dst, ptr, old_size);
  return dst;
}

std::size_t Allocator::used_bytes() const {
  std::size_t used = 0;
  for (const ArenaChunkFooter* f = current_; f != &EMPTY_CHUNK; f = f->prev) {
    used += addr(f) - addr(f->ptr);
    if (f->allocated_bytes == 0) break;  // a caller's region ends the chain
  }
  return used;
}

}  // namespace zyf
