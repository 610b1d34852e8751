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

// Tells the system that the whole pages of [ptr, ptr + size), a block kept
// for later use, hold nothing of value: it may take them back when memory
// runs short, and a later write finds them in place otherwise. Their
// contents are unspecified from here on.
void heap_advise_idle(void* ptr, std::size_t size) noexcept;

}  // namespace zyf
