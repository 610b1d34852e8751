#include "zyf_data_structures/heap.h"

#include <cstdlib>
#include <cstring>

#ifdef ZYF_USE_MIMALLOC
#include <mimalloc.h>
#endif

namespace zyf {

#ifdef ZYF_USE_MIMALLOC

void* heap_alloc_aligned(std::size_t size, std::size_t align) noexcept {
  return mi_malloc_aligned(size, align);
}

void* heap_realloc_aligned(void* ptr, std::size_t, std::size_t new_size,
                           std::size_t align) noexcept {
  return mi_realloc_aligned(ptr, new_size, align);
}

void heap_free(void* ptr) noexcept { mi_free(ptr); }

#else

void* heap_alloc_aligned(std::size_t size, std::size_t align) noexcept {
  if (align < sizeof(void*)) align = sizeof(void*);
  void* p = nullptr;
  if (posix_memalign(&p, align, size == 0 ? 1 : size) != 0) return nullptr;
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
