// An owning pointer to one value in the arena. The arena never runs
// destructors, so a box is a plain address; null means absent where a child
// is optional.
#pragma once

#include <cstddef>

namespace zyf {

template <class T>
struct ArenaBox {
  T* ptr;

  static constexpr ArenaBox none() { return ArenaBox{nullptr}; }

  T* get() const { return ptr; }
  T* operator->() const { return ptr; }
  T& operator*() const { return *ptr; }
  explicit operator bool() const { return ptr != nullptr; }
};

}  // namespace zyf
