// A stack of our own for the recursive parse and the walks of its tree:
// their depth follows the source's nesting, and the thread that calls may
// be the JavaScript thread, a worker with a few MiB, a pool thread or a
// host's 1 MiB thread. Each thread keeps one region, reserved once and
// committed by the kernel only as deep as a call reaches.
#pragma once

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
