// The links of a chain that a walk has gone down and not yet finished: a
// walk follows a record's spine (the schema's `spine` option: `left` of
// `a + b + c`, `object` of `a.b.c`, `alternate` of `else if`) in a loop, so
// that a chain of any length takes no stack frame per link.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zyf_data_structures/abort.h"
#include "zyf_data_structures/heap.h"

namespace zyf {

struct SpineLink {
  void* node;
  // The link's variant in the sum its spine holds.
  std::uint8_t tag;
};

// A walk pops down to the size it found. The block is taken at the first
// push, so that a walk of a tree without chains allocates nothing.
class SpineStack {
 public:
  SpineStack() = default;
  ~SpineStack() { heap_free(links_); }
  SpineStack(const SpineStack&) = delete;
  SpineStack& operator=(const SpineStack&) = delete;

  // Links a walk may follow by plain recursion at once, the frames of a few
  // short chains (generated code, chainCase in tools/ast_walk.mjs).
  static constexpr std::uint32_t RECURSED_LINKS = 32;
  std::uint32_t recursed = 0;

  std::size_t size() const { return size_; }
  void push(SpineLink link) {
    if (size_ == capacity_) [[unlikely]]
      grow();
    links_[size_++] = link;
  }
  const SpineLink& top() const { return links_[size_ - 1]; }
  void pop() { --size_; }

 private:
  [[gnu::noinline]] void grow() {
    const std::size_t capacity = capacity_ == 0 ? 64 : capacity_ * 2;
    void* p = heap_realloc_aligned(links_, capacity_ * sizeof(SpineLink),
                                   capacity * sizeof(SpineLink), alignof(SpineLink));
    if (p == nullptr) abort_allocation_failed(capacity * sizeof(SpineLink));
    links_ = static_cast<SpineLink*>(p);
    capacity_ = capacity;
  }

  SpineLink* links_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace zyf
