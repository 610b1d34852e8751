// Growth of the byte buffer: amortised doubling on the system heap.
#include "zyf_estree/byte_buffer.h"

#include <cstdint>
#include <utility>

#include "zyf_data_structures/abort.h"
#include "zyf_data_structures/heap.h"

namespace zyf {

ByteBuffer::~ByteBuffer() { heap_free(data_); }

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      length_(std::exchange(other.length_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
  if (this != &other) {
    heap_free(data_);
    data_ = std::exchange(other.data_, nullptr);
    length_ = std::exchange(other.length_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  return *this;
}

char* ByteBuffer::release() noexcept {
  length_ = 0;
  capacity_ = 0;
  return std::exchange(data_, nullptr);
}

ByteBuffer ByteBuffer::adopt(char* data, std::size_t length, std::size_t capacity) noexcept {
  ByteBuffer buffer;
  if (data != nullptr) {
    buffer.data_ = data;
    buffer.length_ = length;
    buffer.capacity_ = capacity;
  }
  return buffer;
}

void ByteBuffer::grow(std::size_t additional) {
  constexpr std::size_t MAX = (std::size_t{1} << 63) - 1;
  if (additional > MAX - length_) zyf_abort("capacity overflow");
  std::size_t needed = length_ + additional;
  std::size_t next = capacity_ > MAX / 2 ? MAX : capacity_ * 2;
  if (next < needed) next = needed;
  if (next < 64) next = 64;
  void* p = heap_realloc_aligned(data_, capacity_, next, 1);
  if (p == nullptr) abort_allocation_failed(next);
  data_ = static_cast<char*>(p);
  capacity_ = next;
}

}  // namespace zyf
