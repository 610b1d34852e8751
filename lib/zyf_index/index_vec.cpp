// The aborts of the identifier columns, out of line and cold.
#include "zyf_index/index_vec.h"

#include <charconv>

namespace zyf {

void abort_index_limit() noexcept { zyf_abort("assertion failed: idx <= Self::MAX"); }

void abort_index_out_of_bounds(std::size_t index, std::size_t len) noexcept {
  // Built on the stack: this runs when an invariant is already broken.
  char buf[96];
  char* p = buf;
  auto put = [&](std::string_view text) {
    for (char c : text) *p++ = c;
  };
  put("index out of bounds: the len is ");
  p = std::to_chars(p, buf + sizeof buf, len).ptr;
  put(" but the index is ");
  p = std::to_chars(p, buf + sizeof buf, index).ptr;
  zyf_abort(std::string_view(buf, static_cast<std::size_t>(p - buf)));
}

}  // namespace zyf
