// A growable byte buffer on the system heap: the JSON text and the fix
// paths are appended to two of them, strictly front to back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace zyf {

// Thrown by a buffer whose text has passed its limit (limit_utf16_units).
struct TextPastLimit {};

class ByteBuffer {
 public:
  ByteBuffer() = default;
  ~ByteBuffer();
  ByteBuffer(ByteBuffer&& other) noexcept;
  ByteBuffer& operator=(ByteBuffer&& other) noexcept;
  ByteBuffer(const ByteBuffer&) = delete;
  ByteBuffer& operator=(const ByteBuffer&) = delete;

  // Makes room for `additional` more bytes.
  void reserve(std::size_t additional) {
    if (capacity_ - length_ < additional) [[unlikely]]
      grow(additional);
  }
  void append(const char* bytes, std::size_t count) {
    reserve(count);
    append_unchecked(bytes, count);
  }
  void append(std::string_view text) { append(text.data(), text.size()); }
  void push(char byte) {
    reserve(1);
    data_[length_++] = byte;
  }
  // After reserve().
  void append_unchecked(const char* bytes, std::size_t count) {
    std::memcpy(data_ + length_, bytes, count);
    length_ += count;
  }
  void push_unchecked(char byte) { data_[length_++] = byte; }
  // The next byte to write, for writers that fill reserved room themselves.
  char* cursor() { return data_ + length_; }
  void advance(std::size_t count) { length_ += count; }

  const char* data() const { return data_; }
  std::size_t size() const { return length_; }
  std::size_t capacity() const { return capacity_; }
  bool empty() const { return length_ == 0; }
  // Gives back the room past the bytes written.
  void shrink_to_fit();
  // Forgets the bytes, keeps the room (and the limit).
  void clear() {
    length_ = 0;
    counted_bytes_ = 0;
    counted_units_ = 0;
    over_limit_ = false;
  }
  std::string_view view() const { return std::string_view(data_, length_); }

  // Gives the block (capacity() bytes, null when there is none) to the
  // caller, who frees it with heap_free or hands it back through adopt();
  // the buffer is left empty.
  char* release() noexcept;
  // A buffer owning `data` (from heap_alloc_aligned or release()) of
  // `capacity` bytes, the first `length` of them written.
  static ByteBuffer adopt(char* data, std::size_t length, std::size_t capacity) noexcept;

  // A text that will have to become a string of at most `units` UTF-16
  // code units (the buffer holding UTF-8): once what is written is past
  // that, the buffer throws TextPastLimit as it would grow, so that its
  // writer stops at once instead of writing all of a text that has no use.
  void limit_utf16_units(std::size_t units) { unit_limit_ = units; }
  // The text went past the limit: the buffer holds none of it.
  bool over_limit() const { return over_limit_; }
  // An empty buffer that says so, for the writer that stopped.
  static ByteBuffer past_limit() {
    ByteBuffer buffer;
    buffer.over_limit_ = true;
    return buffer;
  }

 private:
  // Doubles (at least) until `additional` more bytes fit; aborts when the
  // heap cannot give them.
  [[gnu::noinline]] void grow(std::size_t additional);

  // Whether the limit is passed, counted only once the bytes are past it
  // (a UTF-8 text never has more units than bytes), from where the last
  // count stopped.
  bool passes_limit();

  char* data_ = nullptr;
  std::size_t length_ = 0;
  std::size_t capacity_ = 0;
  std::size_t unit_limit_ = SIZE_MAX;
  std::size_t counted_bytes_ = 0;
  std::size_t counted_units_ = 0;
  bool over_limit_ = false;
};

}  // namespace zyf
