/*
 * Gives the builder its first block and enlarges it later; the writers in the header call in when
 * room runs short.
 */
#include "zyf_allocator/string_builder.h"

#include "zyf_data_structures/abort.h"

namespace zyf {

void StringBuilder::reserve(std::size_t n) {
  std::size_t cap = capacity();
  if (cap == 0) {
    std::size_t size = n > 8 ? n : 8;
    start_ = pos_ = static_cast<char*>(arena_->alloc(size, 1));
    end_ = start_ + size;
    return;
  }
  // Capacity grows by max(cap, n, 8): 16 with n = 40 becomes 56.
  std::size_t step = cap;
  if (n > step) step = n;
  if (step < 8) step = 8;
  std::size_t new_cap;
  constexpr std::size_t ISIZE_MAX = (std::size_t{1} << 63) - 1;
  if (__builtin_add_overflow(cap, step, &new_cap) || new_cap > ISIZE_MAX) {
    zyf_abort("attempt to grow `StringBuilder` beyond `isize::MAX` bytes");
  }
  // Taken before start_ changes, because size() is pos_ minus start_.
  std::size_t used = size();
  // In place (downward) when this is the arena's newest block; else a copy.
  char* p = static_cast<char*>(arena_->grow_or_abort(start_, 1, cap, 1, new_cap));
  start_ = p;
  pos_ = p + used;
  end_ = p + new_cap;
}

}  // namespace zyf
