// A heap-backed stack of fixed-size entries that is never empty: it is made
// with its first entry (the root) in place, and the root is never popped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "zyf_data_structures/abort.h"
#include "zyf_data_structures/heap.h"

namespace zyf {

// The size in bytes that a full stack of `current` bytes grows to: double,
// clamped to `max`. Aborts when the stack is already at `max`.
std::size_t stack_grow_bytes(std::size_t current, std::size_t max);

template <class T>
class Stack {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  // The largest entry count whose byte size stays within 2^63 - 1.
  static constexpr std::size_t MAX_CAPACITY = ((std::size_t{1} << 63) - 1) / sizeof(T);

  Stack(const T& root, std::size_t capacity = 4) {
    if (capacity == 0) capacity = 1;
    std::size_t bytes = capacity * sizeof(T);
    start_ = static_cast<T*>(heap_alloc_aligned(bytes, alignof(T)));
    if (start_ == nullptr) abort_allocation_failed(bytes);
    end_ = start_ + capacity;
    top_ = start_;
    *top_ = root;
  }
  ~Stack() { heap_free(start_); }
  Stack(const Stack&) = delete;
  Stack& operator=(const Stack&) = delete;

  void push(const T& entry) {
    if (top_ + 1 == end_) [[unlikely]] {
      push_slow(entry);
      return;
    }
    *++top_ = entry;
  }

  // Removes the top entry; the root stays.
  void pop() {
    ZYF_DEBUG_ASSERT(top_ != start_);
    --top_;
  }

  T& top() { return *top_; }
  const T& top() const { return *top_; }
  std::size_t size() const { return static_cast<std::size_t>(top_ - start_) + 1; }
  std::size_t capacity() const { return static_cast<std::size_t>(end_ - start_); }
  const T* begin() const { return start_; }
  const T* end() const { return top_ + 1; }
  const T& operator[](std::size_t i) const { return start_[i]; }

 private:
  [[gnu::noinline]] void push_slow(const T& entry) {
    T copy = entry;  // `entry` may live in the block that grow() moves
    grow();
    *top_ = copy;
  }

  // Reallocates to the next size; leaves top at the first new slot.
  void grow() {
    std::size_t current = capacity() * sizeof(T);
    std::size_t bytes = stack_grow_bytes(current, MAX_CAPACITY * sizeof(T));
    void* p = heap_realloc_aligned(start_, current, bytes, alignof(T));
    if (p == nullptr) abort_allocation_failed(bytes);
    start_ = static_cast<T*>(p);
    end_ = start_ + bytes / sizeof(T);
    top_ = start_ + current / sizeof(T);
  }

  T* top_;
  T* start_;
  T* end_;
};

}  // namespace zyf
