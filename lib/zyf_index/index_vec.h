// Typed identifiers and the columns they index. A complemented identifier
// stores the bitwise complement of its index, so that the word 0 means
// "none" and needs no tag of its own (index 0 reads 0xFFFFFFFF); a plain
// identifier stores the index itself. An IndexVec is a growable column that
// only its own identifier type indexes, with every access bounds-checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "zyf_data_structures/abort.h"
#include "zyf_index/heap_allocator.h"

namespace zyf {

// The largest index a 32-bit identifier can hold (0xFFFFFFFF is taken by
// "none" in the complemented form).
inline constexpr std::uint32_t MAX_ID_INDEX = 0xFFFFFFFE;

// A column grown past MAX_ID_INDEX + 1 entries.
[[noreturn, gnu::cold]] void abort_index_limit() noexcept;
// "index out of bounds: the len is {len} but the index is {index}".
[[noreturn, gnu::cold]] void abort_index_out_of_bounds(std::size_t index, std::size_t len) noexcept;

template <class Tag>
class ComplementId {
 public:
  constexpr ComplementId() = default;

  static constexpr ComplementId none() { return ComplementId(); }
  static constexpr ComplementId from_index(std::uint32_t index) { return ComplementId(~index); }
  // The word as the tree's id cells hold it.
  static constexpr ComplementId from_raw(std::uint32_t raw) { return ComplementId(raw); }

  constexpr std::uint32_t raw() const { return raw_; }
  constexpr std::uint32_t index() const { return ~raw_; }
  constexpr bool is_none() const { return raw_ == 0; }
  constexpr bool is_some() const { return raw_ != 0; }

  constexpr bool operator==(const ComplementId&) const = default;
  template <class H>
  friend H AbslHashValue(H h, ComplementId id) {
    return H::combine(std::move(h), id.raw_);
  }

 private:
  constexpr explicit ComplementId(std::uint32_t raw) : raw_(raw) {}
  std::uint32_t raw_ = 0;
};

template <class Tag>
class PlainId {
 public:
  constexpr PlainId() = default;
  static constexpr PlainId from_index(std::uint32_t index) { return PlainId(index); }
  constexpr std::uint32_t index() const { return index_; }
  constexpr bool operator==(const PlainId&) const = default;
  template <class H>
  friend H AbslHashValue(H h, PlainId id) {
    return H::combine(std::move(h), id.index_);
  }

 private:
  constexpr explicit PlainId(std::uint32_t index) : index_(index) {}
  std::uint32_t index_ = 0;
};

template <class Id, class T>
class IndexVec {
 public:
  using Storage = std::vector<T, HeapAllocator<T>>;

  std::uint32_t size() const { return static_cast<std::uint32_t>(items_.size()); }
  bool empty() const { return items_.empty(); }
  void reserve(std::size_t additional) { items_.reserve(items_.size() + additional); }

  // The identifier the next push returns.
  Id next_id() const { return Id::from_index(checked_next_index()); }

  Id push(const T& value) {
    const Id id = next_id();
    items_.push_back(value);
    return id;
  }
  template <class... Args>
  Id emplace(Args&&... args) {
    const Id id = next_id();
    items_.emplace_back(std::forward<Args>(args)...);
    return id;
  }

  T& operator[](Id id) { return items_[checked(id.index())]; }
  const T& operator[](Id id) const { return items_[checked(id.index())]; }

  T& back() { return items_[checked(size() - 1)]; }
  // Removes the last item; the column must not be empty.
  void pop() {
    if (items_.empty()) [[unlikely]]
      abort_index_out_of_bounds(0, 0);
    items_.pop_back();
  }
  const Storage& raw() const { return items_; }
  typename Storage::const_iterator begin() const { return items_.begin(); }
  typename Storage::const_iterator end() const { return items_.end(); }

 private:
  std::uint32_t checked_next_index() const {
    if (items_.size() > MAX_ID_INDEX) [[unlikely]]
      abort_index_limit();
    return static_cast<std::uint32_t>(items_.size());
  }
  std::size_t checked(std::uint32_t index) const {
    if (index >= items_.size()) [[unlikely]]
      abort_index_out_of_bounds(index, items_.size());
    return index;
  }

  Storage items_;
};

}  // namespace zyf
