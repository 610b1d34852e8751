// An immutable UTF-8 slice into the arena or the source text. The empty
// string has data address 1 (never null: null is reserved for "absent").
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "zyf_allocator/allocator.h"

namespace zyf {

struct ArenaStr {
  const char* ptr;
  std::uint64_t len;

  static const char* empty_ptr() { return reinterpret_cast<const char*>(std::uintptr_t{1}); }

  // The absent value of an optional string (data address 0).
  static constexpr ArenaStr none() { return ArenaStr{nullptr, 0}; }
  static ArenaStr empty_string() { return ArenaStr{empty_ptr(), 0}; }
  // A slice of text that outlives the tree (the source text); no copy.
  static ArenaStr from_source(std::string_view text) {
    return text.empty() ? empty_string() : ArenaStr{text.data(), text.size()};
  }
  // A copy of `text` in the arena.
  static ArenaStr copy(Allocator& arena, std::string_view text) {
    if (text.empty()) return empty_string();
    char* p = static_cast<char*>(arena.alloc(text.size(), 1));
    std::memcpy(p, text.data(), text.size());
    return ArenaStr{p, text.size()};
  }

  bool is_absent() const { return ptr == nullptr; }
  bool empty() const { return len == 0; }
  std::size_t size() const { return len; }
  const char* data() const { return ptr; }
  std::string_view view() const {
    return len == 0 ? std::string_view() : std::string_view(ptr, len);
  }
  operator std::string_view() const { return view(); }
  bool operator==(std::string_view other) const { return view() == other; }
  bool operator==(const ArenaStr& other) const { return view() == other.view(); }
};
static_assert(sizeof(ArenaStr) == 16 && alignof(ArenaStr) == 8);
static_assert(offsetof(ArenaStr, ptr) == 0 && offsetof(ArenaStr, len) == 8);

}  // namespace zyf
