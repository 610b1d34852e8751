/*
 * Reports a fatal error straight to file descriptor 2 with no heap use, then aborts; the
 * allocation report formats its text and ends in the general abort.
 */
#include "zyf_data_structures/abort.h"

#include <unistd.h>

#include <charconv>
#include <cstdlib>

namespace zyf {

namespace {
void write_all(std::string_view text) noexcept {
  while (!text.empty()) {
    ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
    // A short write loops for the rest; an error or zero gives up, so the abort still follows.
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}
}  // namespace

void zyf_abort(std::string_view message) noexcept {
  write_all(message);
  write_all("\n");
  std::abort();
}

void abort_allocation_failed(std::size_t size) noexcept {
  // Built on the stack: the heap is what just failed.
  char buf[96] = "memory allocation of ";
  // 21 is the prefix's length; with at most 20 digits and the 13-character tail, 54 of 96 bytes
  // are used.
  char* p = buf + 21;
  p = std::to_chars(p, buf + sizeof buf, size).ptr;
  constexpr std::string_view tail = " bytes failed";
  for (char c : tail) *p++ = c;
  zyf_abort(std::string_view(buf, static_cast<std::size_t>(p - buf)));
}

}  // namespace zyf
