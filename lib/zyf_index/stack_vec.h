// StackVec: a column of trivially copyable items, indexed by its own
// identifier type, that grows and shrinks at its end only. A push is a
// capacity test and a store; the growth is out of line, so the walks that
// push a record per node keep their registers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "zyf_data_structures/abort.h"
#include "zyf_data_structures/heap.h"
#include "zyf_index/index_vec.h"

namespace zyf {

template <class Id, class T>
class StackVec {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  StackVec() = default;
  StackVec(const StackVec& other) { copy_from(other); }
  StackVec(StackVec&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)),
        size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)) {}
  StackVec& operator=(const StackVec& other) {
    if (this != &other) {
      release();
      copy_from(other);
    }
    return *this;
  }
  StackVec& operator=(StackVec&& other) noexcept {
    if (this != &other) {
      release();
      data_ = std::exchange(other.data_, nullptr);
      size_ = std::exchange(other.size_, 0);
      capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
  }
  ~StackVec() { release(); }

  std::uint32_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // Room for `additional` more items without growing (as far as a 32-bit
  // identifier reaches).
  void reserve(std::size_t additional) {
    const std::size_t wanted = std::min<std::size_t>(size_ + additional, MAX_ITEMS);
    if (wanted > capacity_) reallocate(static_cast<std::uint32_t>(wanted));
  }

  // The identifier the next push returns.
  Id next_id() const {
    if (size_ > MAX_ID_INDEX) [[unlikely]]
      abort_index_limit();
    return Id::from_index(size_);
  }
  [[gnu::always_inline]] Id push(const T& value) {
    if (size_ == capacity_) [[unlikely]]
      grow();
    data_[size_] = value;
    return Id::from_index(size_++);
  }
  // Removes the last item; the column must not be empty.
  [[gnu::always_inline]] void pop() {
    if (size_ == 0) [[unlikely]]
      abort_index_out_of_bounds(0, 0);
    --size_;
  }

  [[gnu::always_inline]] T& operator[](Id id) { return data_[checked(id.index())]; }
  [[gnu::always_inline]] const T& operator[](Id id) const { return data_[checked(id.index())]; }
  T& back() { return data_[checked(size_ - 1)]; }

  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }

 private:
  // Every index up to MAX_ID_INDEX, and no more.
  static constexpr std::uint32_t MAX_ITEMS = MAX_ID_INDEX + 1;

  [[gnu::always_inline]] std::uint32_t checked(std::uint32_t index) const {
    if (index >= size_) [[unlikely]]
      abort_index_out_of_bounds(index, size_);
    return index;
  }

  [[gnu::noinline]] void grow() {
    if (capacity_ == MAX_ITEMS) abort_index_limit();
    const std::size_t doubled = capacity_ < 8 ? 16 : std::size_t{capacity_} * 2;
    reallocate(static_cast<std::uint32_t>(std::min<std::size_t>(doubled, MAX_ITEMS)));
  }

  void reallocate(std::uint32_t capacity) {
    // Only the items in use are kept.
    void* p = heap_realloc_aligned(data_, std::size_t{size_} * sizeof(T),
                                   std::size_t{capacity} * sizeof(T), alignof(T));
    if (p == nullptr) abort_allocation_failed(std::size_t{capacity} * sizeof(T));
    data_ = static_cast<T*>(p);
    capacity_ = capacity;
  }

  void copy_from(const StackVec& other) {
    data_ = nullptr;
    size_ = 0;
    capacity_ = 0;
    if (other.size_ == 0) return;
    reallocate(other.size_);
    std::memcpy(static_cast<void*>(data_), other.data_, std::size_t{other.size_} * sizeof(T));
    size_ = other.size_;
  }

  void release() {
    if (data_ != nullptr) heap_free(data_);
    data_ = nullptr;
    size_ = 0;
    capacity_ = 0;
  }

  T* data_ = nullptr;
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 0;
};

}  // namespace zyf
