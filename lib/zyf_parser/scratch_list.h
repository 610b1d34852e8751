// Lists built on a reusable stack: the elements of a list under
// construction are pushed onto a stack kept for their type, and the finished
// list is allocated in the arena once, at its exact length. Grown in place
// by doubling, a list left every outgrown block behind as dead arena space
// and copied its elements at each step. Lists nest (a call's arguments hold
// a function whose body holds statements): each uses the stack above the
// height where it began and leaves it at that height again.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "zyf_allocator/allocator.h"
#include "zyf_allocator/arena_vec.h"

namespace zyf {

template <class T>
class ScratchList {
 public:
  explicit ScratchList(std::vector<T>& stack) : stack_(stack), base_(stack.size()) {}
  ScratchList(const ScratchList&) = delete;
  ScratchList& operator=(const ScratchList&) = delete;
  ~ScratchList() { truncate(); }

  void push(const T& value) { stack_.push_back(value); }
  // Pushes the element that `make` returns, built straight in its slot on the
  // stack: a record built on the frame and then copied in wide moves stalls
  // on reading back its narrower stores. `make` must not use this stack.
  template <class Make>
  void build(Make make) {
    stack_.emplace_back(Built<Make>{make});
  }
  std::uint32_t size() const { return static_cast<std::uint32_t>(stack_.size() - base_); }
  bool empty() const { return stack_.size() == base_; }
  T& back() { return stack_.back(); }

  // The list in the arena, exactly as long as it is (an empty list takes no
  // memory); the stack is back at the height where the list began.
  ArenaVec<T> finish(Allocator& allocator) {
    const std::uint32_t length = size();
    ArenaVec<T> list = ArenaVec<T>::with_capacity(allocator, length);
    if (length != 0) {
      copy(list.ptr, stack_.data() + base_, length);
      list.len = length;
    }
    truncate();
    return list;
  }

 private:
  // Converts to the element by calling `make`, so that the element is
  // initialised in place from the returned value.
  template <class Make>
  struct Built {
    Make& make;
    operator T() const { return make(); }
  };

  // Most lists hold one to three elements: those are copied inline, not
  // through a call of memcpy sized at run time.
  static void copy(T* to, const T* from, std::uint32_t length) {
    switch (length) {
      case 3:
        std::memcpy(static_cast<void*>(to + 2), from + 2, sizeof(T));
        [[fallthrough]];
      case 2:
        std::memcpy(static_cast<void*>(to + 1), from + 1, sizeof(T));
        [[fallthrough]];
      case 1:
        std::memcpy(static_cast<void*>(to), from, sizeof(T));
        break;
      default:
        std::memcpy(static_cast<void*>(to), from, std::size_t{length} * sizeof(T));
        break;
    }
  }

  void truncate() {
    stack_.erase(stack_.begin() + static_cast<std::ptrdiff_t>(base_), stack_.end());
  }

  std::vector<T>& stack_;
  std::size_t base_;
};

}  // namespace zyf
