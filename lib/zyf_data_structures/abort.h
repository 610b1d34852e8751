// Process termination for heap exhaustion and broken internal invariants.
// These are the only places where the system writes to standard error.
#pragma once

#include <string_view>

namespace zyf {

// Writes `message` and a newline to standard error, then aborts.
[[noreturn, gnu::cold]] void zyf_abort(std::string_view message) noexcept;

// The allocation-failure report: "memory allocation of {size} bytes failed".
[[noreturn, gnu::cold]] void abort_allocation_failed(std::size_t size) noexcept;

}  // namespace zyf

// Invariants that no input can break; checked in debug builds only.
#ifndef NDEBUG
#define ZYF_DEBUG_ASSERT(cond)                                 \
  do {                                                         \
    if (!(cond)) ::zyf::zyf_abort("assertion failed: " #cond); \
  } while (0)
#else
#define ZYF_DEBUG_ASSERT(cond) \
  do {                         \
  } while (0)
#endif
