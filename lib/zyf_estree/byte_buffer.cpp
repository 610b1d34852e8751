// Growth of the byte buffer: amortised doubling on the system heap.
#include "zyf_estree/byte_buffer.h"

#include <cstdint>
#include <utility>

#include "zyf_data_structures/abort.h"
#include "zyf_data_structures/heap.h"

namespace zyf {

ByteBuffer::~ByteBuffer() { heap_free(data_); }

// The source ends up like a default-constructed buffer, so one owner is left to free the block.
// The pool counts on this: a slot moved from reads capacity 0 and is passed over as empty.
ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      length_(std::exchange(other.length_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      unit_limit_(std::exchange(other.unit_limit_, SIZE_MAX)),
      counted_bytes_(std::exchange(other.counted_bytes_, 0)),
      counted_units_(std::exchange(other.counted_units_, 0)),
      over_limit_(std::exchange(other.over_limit_, false)) {}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
  // A self-move would otherwise free the very block it then keeps.
  if (this != &other) {
    heap_free(data_);
    data_ = std::exchange(other.data_, nullptr);
    length_ = std::exchange(other.length_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    unit_limit_ = std::exchange(other.unit_limit_, SIZE_MAX);
    counted_bytes_ = std::exchange(other.counted_bytes_, 0);
    counted_units_ = std::exchange(other.counted_units_, 0);
    over_limit_ = std::exchange(other.over_limit_, false);
  }
  return *this;
}

char* ByteBuffer::release() noexcept {
  length_ = 0;
  capacity_ = 0;
  unit_limit_ = SIZE_MAX;
  counted_bytes_ = 0;
  counted_units_ = 0;
  over_limit_ = false;
  return std::exchange(data_, nullptr);
}

void ByteBuffer::shrink_to_fit() {
  if (length_ == capacity_ || data_ == nullptr) return;
  // With nothing written the block is freed outright, so a resize to zero bytes is never
  // requested.
  if (length_ == 0) {
    heap_free(std::exchange(data_, nullptr));
    capacity_ = 0;
    return;
  }
  void* p = heap_realloc_aligned(data_, capacity_, length_, 1);
  if (p == nullptr) return;  // the larger block stays
  data_ = static_cast<char*>(p);
  capacity_ = length_;
}

bool ByteBuffer::passes_limit() {
  if (length_ <= unit_limit_) return false;
  // One unit per character, two for the four-byte ones: every byte but a
  // continuation byte starts one, and a four-byte lead adds the second.
  std::size_t units = counted_units_;
  // Each byte is judged alone, so a count may stop inside a character and resume later. C3 A9 adds
  // 1 + 0 units, F0 9F 98 80 adds 2 + 0 + 0 + 0.
  for (std::size_t i = counted_bytes_; i < length_; ++i) {
    const auto byte = static_cast<unsigned char>(data_[i]);
    units += ((byte & 0xC0) != 0x80) + (byte >= 0xF0);
  }
  counted_bytes_ = length_;
  counted_units_ = units;
  return units > unit_limit_;
}

ByteBuffer ByteBuffer::adopt(char* data, std::size_t length, std::size_t capacity) noexcept {
  ByteBuffer buffer;
  // A null block yields a plain empty buffer, whatever length and capacity were passed.
  if (data != nullptr) {
    buffer.data_ = data;
    buffer.length_ = length;
    buffer.capacity_ = capacity;
  }
  return buffer;
}

void ByteBuffer::grow(std::size_t additional) {
  // Only bytes already written are judged, and only when room runs out: a text past its limit that
  // fits the capacity does not throw.
  if (unit_limit_ != SIZE_MAX && passes_limit()) throw TextPastLimit();
  constexpr std::size_t MAX = (std::size_t{1} << 63) - 1;
  // Compared by subtraction, since length_ + additional could wrap around.
  if (additional > MAX - length_) zyf_abort("capacity overflow");
  std::size_t needed = length_ + additional;
  // With capacity 100, length 90 and 200 more bytes, doubling gives 200, below the 290 needed, so
  // 290 is taken.
  std::size_t next = capacity_ > MAX / 2 ? MAX : capacity_ * 2;
  if (next < needed) next = needed;
  if (next < 64) next = 64;
  void* p = heap_realloc_aligned(data_, length_, next, 1);
  if (p == nullptr) abort_allocation_failed(next);
  data_ = static_cast<char*>(p);
  capacity_ = next;
}

}  // namespace zyf
