// The links of a chain that a walk has gone down and not yet finished: a
// walk follows a record's spine (the schema's `spine` option: `left` of
// `a + b + c`, `object` of `a.b.c`, `alternate` of `else if`) in a loop, so
// that a chain of any length takes no stack frame per link.
#pragma once

#include <cstdint>

#include "zyf_data_structures/stack.h"

namespace zyf {

struct SpineLink {
  void* node;
  // The link's variant in the sum its spine holds.
  std::uint8_t tag;
};

// Its root entry is never a link: a walk pops down to the size it found.
class SpineStack : public Stack<SpineLink> {
 public:
  SpineStack() : Stack<SpineLink>(SpineLink{nullptr, 0}, 16) {}
};

}  // namespace zyf
