/*
 * Holds the single abort that inline growth code reaches on overflow.
 */
#include "zyf_allocator/arena_vec.h"

namespace zyf {

void arena_vec_capacity_overflow() noexcept { zyf_abort("capacity overflow"); }

}  // namespace zyf
