/*
 * Picks a full stack's next byte size, comparing with `max / 2` so that the doubling cannot
 * overflow.
 */
#include "zyf_data_structures/stack.h"

namespace zyf {

std::size_t stack_grow_bytes(std::size_t current, std::size_t max) {
  if (current >= max) zyf_abort("Cannot grow beyond `Self::MAX_CAPACITY`");
  return current > max / 2 ? max : current * 2;
}

}  // namespace zyf
