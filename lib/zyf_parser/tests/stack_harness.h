// Runs a parse on a thread with a stack of a chosen size, and measures how
// much of the deep stack a parse or a walk uses: the nesting tests check
// that deep inputs end with the nesting error rather than an overflow on
// any thread, and that the deepest input the limit accepts takes a small
// part of the deep stack.
#pragma once

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "zyf_data_structures/deep_stack.h"
#include "zyf_parser/parser.h"

namespace zyf {

// Compilers that instrument or do not optimise use several times the stack,
// so only optimised, uninstrumented builds measure it.
#if defined(__SANITIZE_ADDRESS__) || !defined(__OPTIMIZE__)
inline constexpr bool LEAN_FRAMES = false;
#else
inline constexpr bool LEAN_FRAMES = true;
#endif

inline constexpr std::size_t MEBIBYTE = 1024 * 1024;

// The stack the deepest accepted input of any shape may take, in the parse
// or in any one walk of its tree: a quarter of the deep stack.
inline constexpr std::size_t STACK_BUDGET = DEEP_STACK_SIZE / 4;

// The stack of a worker thread a host may start, on which inputs past the
// limit must end with the nesting error; instrumented builds get more room.
inline constexpr std::size_t SMALL_STACK = LEAN_FRAMES ? MEBIBYTE : 64 * MEBIBYTE;

inline std::string repeat(std::string_view piece, std::size_t n) {
  std::string out;
  out.reserve(piece.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += piece;
  return out;
}

// `open` n times, then `middle`, then `close` n times.
inline std::string nested(std::string_view open, std::string_view middle, std::string_view close,
                          std::size_t n) {
  return repeat(open, n) + std::string(middle) + repeat(close, n);
}

// One construct nested in itself.
struct NestedShape {
  const char* name;
  std::string_view open, middle, close;

  std::string text(std::size_t n) const { return nested(open, middle, close, n); }
};

// Runs `job` on a thread whose stack is `size` bytes of our own, filled with
// a pattern first, above a guard page that turns an overflow into a crash;
// returns how many bytes of the stack the job used.
template <class Job>
std::size_t run_on_stack(std::size_t size, Job&& job) {
  using Callable = std::remove_reference_t<Job>;
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  void* mapping =
      mmap(nullptr, size + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) std::abort();
  mprotect(mapping, page, PROT_NONE);
  auto* memory = static_cast<unsigned char*>(mapping) + page;
  std::memset(memory, 0xA5, size);
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstack(&attr, memory, size);
  pthread_t thread;
  auto entry = [](void* arg) -> void* {
    (*static_cast<Callable*>(arg))();
    return nullptr;
  };
  EXPECT_EQ(pthread_create(&thread, &attr, entry, std::addressof(job)), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  std::size_t untouched = 0;
  while (untouched < size && memory[untouched] == 0xA5) ++untouched;
  munmap(mapping, size + page);
  return size - untouched;
}

// How many bytes of the deep stack `job` used, the parse and the walks of
// the library running there whatever thread calls them.
template <class Job>
std::size_t deep_stack_use(Job&& job) {
  std::size_t used = 0;
  with_deep_stack([&] {
    release_deep_stack_below_caller();
    const std::size_t before = deep_stack_reach();
    job();
    used = deep_stack_reach() - before;
  });
  return used;
}

// Runs `job` on a thread of SMALL_STACK and tells how much of the thread's
// deep stack it used.
template <class Job>
std::size_t deep_stack_use_on_small_thread(Job&& job) {
  std::size_t used = 0;
  run_on_stack(SMALL_STACK, [&] { used = deep_stack_use(job); });
  return used;
}

// Instrumented builds take several times the time and the stack a level:
// their searches for the deepest accepted input stop at this depth.
inline constexpr std::size_t INSTRUMENTED_DEPTH = 2'000;

// The deepest nesting n, from 1 up to the limit (INSTRUMENTED_DEPTH where
// frames are not lean), at which `accepted(n)` holds, for a shape accepted
// up to some depth and rejected past it.
template <class Accepted>
std::size_t deepest_accepted(Accepted&& accepted) {
  std::size_t low = 1;
  std::size_t high = (LEAN_FRAMES ? MAX_NESTING_DEPTH : INSTRUMENTED_DEPTH) + 1;
  while (high - low > 1) {
    const std::size_t mid = (low + high) / 2;
    (accepted(mid) ? low : high) = mid;
  }
  return low;
}

// Checks the deepest input of a shape that the limit accepts: it is at least
// 10,000 levels deep, and its parse, run again, accepts it within
// STACK_BUDGET of the deep stack. `shape.text(n)` is the shape nested n deep (`shape.name`
// names it); `accepted(source)` parses a source and tells whether it was
// taken without the nesting error.
template <class Shape, class Accepted>
void expect_deepest_within_budget(const Shape& shape, Accepted&& accepted) {
  const std::size_t depth =
      deepest_accepted([&](std::size_t n) { return accepted(shape.text(n)); });
  ASSERT_GE(depth, LEAN_FRAMES ? 10'000u : INSTRUMENTED_DEPTH) << shape.name;
  const std::string source = shape.text(depth);
  bool again = false;
  const std::size_t used = deep_stack_use([&] { again = accepted(source); });
  EXPECT_TRUE(again) << shape.name;
  EXPECT_LE(used, STACK_BUDGET) << shape.name << " at depth " << depth;
}

// The fatal error of a whole-program parse, or "" when there is none.
inline std::string fatal_of(const std::string& text, SourceType type) {
  Allocator arena;
  ParserReturn result = Parser::parse(text, arena, ParsingOptions{}, type);
  if (!result.panicked || result.errors.empty()) return "";
  return std::string(result.errors.back().message());
}

// The same, from a parse on SMALL_STACK.
inline std::string fatal_on_small_stack(const std::string& text, SourceType type) {
  std::string fatal = "not run";
  run_on_stack(SMALL_STACK, [&] { fatal = fatal_of(text, type); });
  return fatal;
}

}  // namespace zyf
