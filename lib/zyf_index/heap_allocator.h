// A standard-library allocator over the system's heap (mimalloc's explicit
// API, or the C heap under the sanitizers), for the semantic tables.
#pragma once

#include <cstddef>
#include <limits>

#include "zyf_data_structures/abort.h"
#include "zyf_data_structures/heap.h"

namespace zyf {

template <class T>
struct HeapAllocator {
  using value_type = T;

  HeapAllocator() noexcept = default;
  template <class U>
  HeapAllocator(const HeapAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) abort_allocation_failed(n);
    const std::size_t bytes = n * sizeof(T);
    void* p = heap_alloc_aligned(bytes == 0 ? 1 : bytes, alignof(T));
    if (p == nullptr) abort_allocation_failed(bytes);
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t) noexcept { heap_free(p); }

  template <class U>
  bool operator==(const HeapAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace zyf
