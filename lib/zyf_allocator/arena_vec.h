// A growable list in the arena: data address, 32-bit length and capacity,
// and the arena it grows in (24 bytes, part of the raw-transfer layout).
// While the capacity is 0 the data word holds the element alignment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <type_traits>

#include "zyf_allocator/allocator.h"
#include "zyf_data_structures/abort.h"

namespace zyf {

[[noreturn, gnu::cold]] void arena_vec_capacity_overflow() noexcept;

// The capacity that a list of `capacity` slots grows to when it must hold
// `length + additional` elements of `element_size` bytes; aborts with
// "capacity overflow" when that passes 64 bits or the 32-bit byte range.
inline std::uint32_t arena_vec_grown_capacity(std::uint32_t capacity, std::uint64_t length,
                                              std::uint64_t additional, std::size_t element_size) {
  std::uint64_t required;
  if (__builtin_add_overflow(length, additional, &required)) arena_vec_capacity_overflow();
  std::uint64_t doubled = std::uint64_t{capacity} * 2;
  std::uint64_t cap = doubled > required ? doubled : required;
  if (element_size != 0 && cap > std::uint64_t{UINT32_MAX} / element_size) {
    arena_vec_capacity_overflow();
  }
  return static_cast<std::uint32_t>(cap);
}

template <class T>
struct ArenaVec {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

  T* ptr;
  std::uint32_t len;
  std::uint32_t cap;
  Allocator* arena;

  static T* dangling() { return reinterpret_cast<T*>(std::uintptr_t{alignof(T)}); }

  static ArenaVec make(Allocator& a) { return ArenaVec{dangling(), 0, 0, &a}; }
  static ArenaVec with_capacity(Allocator& a, std::uint32_t capacity) {
    if (capacity == 0) return make(a);
    std::uint32_t c = arena_vec_grown_capacity(0, 0, capacity, sizeof(T));
    return ArenaVec{a.alloc_array<T>(c), 0, c, &a};
  }
  static ArenaVec from(Allocator& a, std::initializer_list<T> items) {
    ArenaVec v = with_capacity(a, static_cast<std::uint32_t>(items.size()));
    for (const T& item : items) v.push(item);
    return v;
  }
  // The absent value of an optional list (data address 0).
  static constexpr ArenaVec none() { return ArenaVec{nullptr, 0, 0, nullptr}; }

  bool is_absent() const { return ptr == nullptr; }
  std::uint32_t size() const { return len; }
  std::uint32_t capacity() const { return cap; }
  bool empty() const { return len == 0; }
  T* data() const { return ptr; }
  T* begin() const { return len == 0 ? nullptr : ptr; }
  T* end() const { return len == 0 ? nullptr : ptr + len; }
  T& operator[](std::uint32_t i) const {
    ZYF_DEBUG_ASSERT(i < len);
    return ptr[i];
  }
  T& front() const { return (*this)[0]; }
  T& back() const { return (*this)[len - 1]; }

  void push(const T& value) {
    if (len == cap) [[unlikely]]
      grow_one(value);
    else ptr[len] = value;
    ++len;
  }

  void reserve(std::uint64_t additional) {
    if (cap - len >= additional) return;
    grow_amortized(len, additional);
  }

  // Appends `count` items from `items`, reserving for the remaining count.
  void extend(const T* items, std::uint32_t count) {
    reserve(count);
    std::memcpy(static_cast<void*>(ptr + len), items, std::size_t{count} * sizeof(T));
    len += count;
  }

  T pop() {
    ZYF_DEBUG_ASSERT(len != 0);
    return ptr[--len];
  }

  void truncate(std::uint32_t new_len) {
    if (new_len < len) len = new_len;
  }

  T remove(std::uint32_t index) {
    if (index >= len) zyf_abort("assertion failed: index < len");
    T value = ptr[index];
    std::memmove(static_cast<void*>(ptr + index), ptr + index + 1,
                 std::size_t{len - index - 1} * sizeof(T));
    --len;
    return value;
  }
  T remove_first() { return remove(0); }

  void grow_amortized(std::uint64_t length, std::uint64_t additional) {
    std::uint32_t new_cap = arena_vec_grown_capacity(cap, length, additional, sizeof(T));
    std::size_t new_bytes = std::size_t{new_cap} * sizeof(T);
    if (cap == 0) {
      ptr = static_cast<T*>(arena->alloc(new_bytes, alignof(T)));
    } else {
      ptr = static_cast<T*>(arena->grow_or_abort(ptr, alignof(T), std::size_t{cap} * sizeof(T),
                                                 alignof(T), new_bytes));
    }
    cap = new_cap;
  }

 private:
  [[gnu::noinline]] void grow_one(const T& value) {
    T copy = value;  // `value` may live in the block that moves
    grow_amortized(len, 1);
    ptr[len] = copy;
  }
};

}  // namespace zyf
