// The kept document buffers: a few slots behind one lock, taken and given
// back whole, so that no buffer is ever in two hands.
#include "zyf_estree/buffer_pool.h"

#include <algorithm>
#include <mutex>
#include <type_traits>
#include <utility>

#include "zyf_data_structures/heap.h"
#include "zyf_estree/serializer.h"

namespace zyf {

namespace {

struct Pool {
  std::mutex lock;
  ByteBuffer slots[KEPT_BUFFERS_MAX];
  std::size_t bytes = 0;
};

// Never destroyed: a buffer may come back from a JavaScript string's
// finaliser while the process exits.
Pool& pool() {
  static Pool* const instance = new Pool();
  return *instance;
}

std::size_t first_reservation(std::size_t source_length) {
  constexpr std::size_t MAX_LENGTH = JSON_FIRST_RESERVATION_MAX / 16;
  return source_length > MAX_LENGTH ? JSON_FIRST_RESERVATION_MAX : source_length * 16;
}

}  // namespace

bool worth_keeping(std::size_t capacity, std::size_t used) {
  return capacity >= KEPT_BUFFER_MIN && capacity <= KEPT_BYTES_MAX && used >= capacity / 8;
}

ByteBuffer take_document_buffer(std::size_t source_length) {
  return take_kept_buffer(first_reservation(source_length));
}

ByteBuffer take_kept_buffer(std::size_t want) {
  if (want < KEPT_BUFFER_MIN) return ByteBuffer();
  Pool& p = pool();
  std::lock_guard guard(p.lock);
  // The smallest that holds the reservation without lying mostly idle.
  ByteBuffer* best = nullptr;
  for (ByteBuffer& slot : p.slots) {
    const std::size_t room = slot.capacity();
    if (room == 0 || room < want || !worth_keeping(room, want)) continue;
    if (best == nullptr || room < best->capacity()) best = &slot;
  }
  if (best == nullptr) return ByteBuffer();
  p.bytes -= best->capacity();
  ByteBuffer taken = std::move(*best);
  taken.clear();
  return taken;
}

void keep_document_buffer(ByteBuffer&& buffer) {
  ByteBuffer given = std::move(buffer);
  if (!worth_keeping(given.capacity(), given.size())) return;  // freed on return
  // Kept, but the system may take its pages back while memory runs short:
  // the bound is what a process may keep, not what it holds idle. Told
  // before the lock is taken (it takes time on a large buffer); a buffer
  // that finds no place is freed anyway.
  given.clear();
  heap_advise_idle(given.cursor(), given.capacity());
  ByteBuffer dropped;  // freed after the lock is let go
  Pool& p = pool();
  std::lock_guard guard(p.lock);
  ByteBuffer* smallest = &p.slots[0];
  for (ByteBuffer& slot : p.slots) {
    if (slot.capacity() < smallest->capacity()) smallest = &slot;
  }
  const std::size_t room = given.capacity();
  if (smallest->capacity() >= room || p.bytes - smallest->capacity() + room > KEPT_BYTES_MAX)
    return;
  p.bytes = p.bytes - smallest->capacity() + room;
  dropped = std::exchange(*smallest, std::move(given));
}

namespace {

thread_local ByteBuffer thread_buffer;

}  // namespace

ByteBuffer take_thread_buffer() { return std::move(thread_buffer); }

void keep_thread_buffer(ByteBuffer&& buffer) {
  ByteBuffer given = std::move(buffer);
  if (given.capacity() > THREAD_BUFFER_MAX || given.capacity() <= thread_buffer.capacity()) return;
  given.clear();
  thread_buffer = std::move(given);
}

void release_document_buffers() {
  ByteBuffer dropped[KEPT_BUFFERS_MAX];
  Pool& p = pool();
  std::lock_guard guard(p.lock);
  for (std::size_t i = 0; i < KEPT_BUFFERS_MAX; ++i) dropped[i] = std::move(p.slots[i]);
  p.bytes = 0;
}

std::size_t kept_document_bytes() {
  Pool& p = pool();
  std::lock_guard guard(p.lock);
  return p.bytes;
}

}  // namespace zyf
