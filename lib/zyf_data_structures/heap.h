// The heap under every long-lived allocation of the system: mimalloc's
// explicit API (never an override of the host's malloc), or the C heap in
// sanitizer builds so that the sanitizer sees each block.
#pragma once

#include <cstddef>

namespace zyf {

// Aligned allocation; nullptr when the heap is exhausted.
void* heap_alloc_aligned(std::size_t size, std::size_t align) noexcept;

// Grows or shrinks a block from heap_alloc_aligned, keeping the first
// min(old_size, new_size) bytes; nullptr (the old block intact) on failure.
void* heap_realloc_aligned(void* ptr, std::size_t old_size, std::size_t new_size,
                           std::size_t align) noexcept;

void heap_free(void* ptr) noexcept;

}  // namespace zyf
