// A stack of our own for the recursive parse and the walks of its tree:
// their depth follows the source's nesting, and the thread that calls may
// be the JavaScript thread, a worker with a few MiB, a pool thread or a
// host's 1 MiB thread. Each thread keeps one region, reserved once and
// committed by the kernel only as deep as a call reaches.
#pragma once

#include <chrono>
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace zyf {

// The region's size. The nesting limit is chosen from measured stack use so
// that the deepest parse, and each walk of its tree, takes a quarter of it
// at most (the nesting tests of each component measure it).
// Instrumented builds take several times the stack a level.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr std::size_t DEEP_STACK_SIZE = std::size_t{1} << 30;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr std::size_t DEEP_STACK_SIZE = std::size_t{1} << 30;
#else
inline constexpr std::size_t DEEP_STACK_SIZE = std::size_t{256} << 20;
#endif
#else
inline constexpr std::size_t DEEP_STACK_SIZE = std::size_t{256} << 20;
#endif

// Whether the calling code runs on its thread's deep stack.
bool on_deep_stack();

// Runs `run(context)` on the calling thread's deep stack and returns when
// it has; a call made on the deep stack already runs in place. An exception
// is carried back and rethrown on the caller's stack.
void run_on_deep_stack(void (*run)(void*), void* context);

// For measuring stack use, on the deep stack only: drops the pages below
// the caller's frame, and tells how far below the region's top the deepest
// page in use lies.
void release_deep_stack_below_caller();
std::size_t deep_stack_reach();

// When the pages that a call reached below the depth a thread always keeps
// go back to the kernel. Deep calls that keep coming, even with shallow ones
// between them (a parse, then a walk of its tree, then the next parse),
// keep them: offering them back after each deep call made the walk after it
// pay for the madvise of all the pages the parse had reached, a third of
// the walk's time at 65,536 levels, and dropping them made every page of
// the next deep parse a fault. They go back after SHALLOW_CALLS calls in a
// row that stayed above that depth, or at the first such call SHALLOW_TIME
// or more after the last deep one, so that a thread that once went deep
// does not hold them while it parses small sources.
class DeepPagesPolicy {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr unsigned SHALLOW_CALLS = 64;
  static constexpr Clock::duration SHALLOW_TIME = std::chrono::seconds(1);

  // After each call, `deep` when it went below the kept depth: whether to
  // offer the pages below it now. `now` is read only while pages are held.
  bool offer_after(bool deep, Clock::time_point (*now)());

 private:
  bool holding_ = false;
  unsigned shallow_calls_ = 0;
  Clock::time_point last_deep_{};
};

// `job()` on the deep stack, its result handed back.
template <class Job>
decltype(auto) with_deep_stack(Job&& job) {
  using Result = decltype(job());
  if (on_deep_stack()) return job();
  if constexpr (std::is_void_v<Result>) {
    run_on_deep_stack([](void* j) { (*static_cast<std::remove_reference_t<Job>*>(j))(); }, &job);
  } else {
    struct Frame {
      std::remove_reference_t<Job>* job;
      alignas(Result) unsigned char storage[sizeof(Result)];
      bool done = false;
      ~Frame() {
        if (done) std::launder(reinterpret_cast<Result*>(storage))->~Result();
      }
    } frame{&job, {}, false};
    run_on_deep_stack(
        [](void* f) {
          Frame& self = *static_cast<Frame*>(f);
          ::new (static_cast<void*>(self.storage)) Result((*self.job)());
          self.done = true;
        },
        &frame);
    return Result(std::move(*std::launder(reinterpret_cast<Result*>(frame.storage))));
  }
}

}  // namespace zyf
