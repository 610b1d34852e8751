#include "zyf_data_structures/heap.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#ifdef ZYF_USE_MIMALLOC
#include <mimalloc.h>
#endif

namespace zyf {

namespace {

// A block this large is fresh memory from the system (the heap gives such
// blocks back on free), which costs a page fault every 4 KiB on its first
// write: the JSON text of a 9 MB source and its UTF-16 copy take 60,000 of
// them, more than the parse itself. Asked to back it with 2 MiB pages
// where the system does so on request, the first writes take one fault
// every 2 MiB.
constexpr std::size_t HUGE_PAGE = std::size_t{2} << 20;
constexpr std::size_t HUGE_BLOCK_MIN = 4 * HUGE_PAGE;

void advise_huge_pages(void* p, std::size_t size) noexcept {
#ifdef MADV_HUGEPAGE
  if (p == nullptr || size < HUGE_BLOCK_MIN) return;
  const auto start = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t from = (start + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
  const std::uintptr_t to = (start + size) & ~(HUGE_PAGE - 1);
  // Only advice: a system that refuses it backs the block as before.
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
  (void)p;
  (void)size;
#endif
}

}  // namespace

void heap_advise_idle(void* ptr, std::size_t size) noexcept {
#ifdef MADV_FREE
  constexpr std::uintptr_t PAGE = 4096;
  const auto start = reinterpret_cast<std::uintptr_t>(ptr);
  const std::uintptr_t from = (start + PAGE - 1) & ~(PAGE - 1);
  const std::uintptr_t to = (start + size) & ~(PAGE - 1);
  if (ptr != nullptr && to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_FREE);
#else
  (void)ptr;
  (void)size;
#endif
}

#ifdef ZYF_USE_MIMALLOC

// The arena's chunks and the small documents' room come from mimalloc's
// segments, which the system backs page by page: the first parse of a
// process took 31,000 faults on typescript.js, a third of its time. Asked
// for large pages, mimalloc advises each segment it maps (2 MiB pages where
// the system grants them on request): 2,900 faults. Set when the library
// loads, before the heap maps anything for us.
[[maybe_unused]] const bool LARGE_OS_PAGES = (mi_option_enable(mi_option_large_os_pages), true);

void* heap_alloc_aligned(std::size_t size, std::size_t align) noexcept {
  void* p = mi_malloc_aligned(size, align);
  advise_huge_pages(p, size);
  return p;
}

void* heap_realloc_aligned(void* ptr, std::size_t old_size, std::size_t new_size,
                           std::size_t align) noexcept {
  // A large block grows into a new block advised before the copy writes it.
  if (ptr == nullptr || new_size < HUGE_BLOCK_MIN || new_size <= old_size) {
    return mi_realloc_aligned(ptr, new_size, align);
  }
  void* p = heap_alloc_aligned(new_size, align);
  if (p == nullptr) return nullptr;
  std::memcpy(p, ptr, old_size);
  mi_free(ptr);
  return p;
}

void heap_free(void* ptr) noexcept { mi_free(ptr); }

#else

void* heap_alloc_aligned(std::size_t size, std::size_t align) noexcept {
  if (align < sizeof(void*)) align = sizeof(void*);
  void* p = nullptr;
  if (posix_memalign(&p, align, size == 0 ? 1 : size) != 0) return nullptr;
  advise_huge_pages(p, size);
  return p;
}

void* heap_realloc_aligned(void* ptr, std::size_t old_size, std::size_t new_size,
                           std::size_t align) noexcept {
  void* p = heap_alloc_aligned(new_size, align);
  if (p == nullptr) return nullptr;
  if (ptr != nullptr) {
    std::memcpy(p, ptr, old_size < new_size ? old_size : new_size);
    std::free(ptr);
  }
  return p;
}

void heap_free(void* ptr) noexcept { std::free(ptr); }

#endif

}  // namespace zyf
