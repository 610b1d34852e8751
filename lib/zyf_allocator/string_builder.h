// A string built directly in the arena. Finishing yields an ArenaStr; the
// spare capacity stays allocated.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "zyf_allocator/allocator.h"
#include "zyf_allocator/arena_str.h"
#include "zyf_data_structures/utf8.h"

namespace zyf {

class StringBuilder {
 public:
  explicit StringBuilder(Allocator& arena)
      : start_(nullptr), pos_(nullptr), end_(nullptr), arena_(&arena) {}
  StringBuilder(Allocator& arena, std::size_t capacity) : StringBuilder(arena) {
    if (capacity != 0) reserve(capacity);
  }

  void write_str(std::string_view text) {
    if (static_cast<std::size_t>(end_ - pos_) < text.size()) reserve(text.size());
    if (!text.empty()) std::memcpy(pos_, text.data(), text.size());
    pos_ += text.size();
  }

  void write_byte(char c) {
    if (pos_ == end_) [[unlikely]]
      grow_one();
    *pos_++ = c;
  }

  // A Unicode scalar value (or a lone surrogate, encoded the generalised way)
  // as 1 to 4 bytes of UTF-8.
  void write_char(std::uint32_t c) {
    if (c < 0x80) {
      write_byte(static_cast<char>(c));
      return;
    }
    char buf[4];
    write_str(std::string_view(buf, encode_utf8(c, buf)));
  }

  // Makes room for n more bytes; called when the free room is smaller.
  void reserve(std::size_t n);
  void grow_one() { reserve(1); }

  std::size_t size() const { return static_cast<std::size_t>(pos_ - start_); }
  std::size_t capacity() const { return static_cast<std::size_t>(end_ - start_); }
  std::string_view view() const { return std::string_view(start_, size()); }
  void truncate(std::size_t n) {
    if (n < size()) pos_ = start_ + n;
  }

  ArenaStr finish() const {
    return size() == 0 ? ArenaStr::empty_string() : ArenaStr{start_, size()};
  }

 private:
  char* start_;
  char* pos_;
  char* end_;
  Allocator* arena_;
};

}  // namespace zyf
