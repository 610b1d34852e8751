// Deeply nested JSX: the nesting limit ends it with one fatal error, and
// the deepest JSX the limit accepts fits in a third of a 1 MiB thread stack.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "zyf_parser/parser.h"

namespace zyf {
namespace {

// Compilers that instrument or do not optimise use several times the stack.
#if defined(__SANITIZE_ADDRESS__) || !defined(__OPTIMIZE__)
constexpr bool LEAN_FRAMES = false;
#else
constexpr bool LEAN_FRAMES = true;
#endif

std::string repeat(std::string_view piece, std::size_t n) {
  std::string out;
  out.reserve(piece.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += piece;
  return out;
}

struct Shape {
  const char* name;
  std::string_view open, middle, close;

  std::string text(std::size_t n) const {
    return repeat(open, n) + std::string(middle) + repeat(close, n);
  }
};

// One JSX form nested in itself: children, fragments, attribute values,
// expression containers and spread children.
constexpr Shape SHAPES[] = {
    {"elements", "<a>", "", "</a>"},
    {"fragments", "<>", "", "</>"},
    {"member names", "<a.b.c>", "", "</a.b.c>"},
    {"attribute values", "<a b=", "<c/>", " />"},
    {"containers", "<a>{", "x", "}</a>"},
    {"spread children", "<a>{...", "x", "}</a>"},
    {"spread attributes", "<a {...", "<b/>", "} />"},
};

std::string fatal_of(const std::string& text) {
  Allocator arena;
  ParserReturn result = Parser::parse(text, arena, ParsingOptions{}, SourceType::jsx());
  if (!result.panicked || result.errors.empty()) return "";
  return std::string(result.errors.back().message());
}

// Runs `job` on a thread whose stack is `size` bytes of our own, filled with
// a pattern first, above a guard page that turns an overflow into a crash;
// returns how many bytes of the stack the job used.
template <class Job>
std::size_t run_on_stack(std::size_t size, Job& job) {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  void* mapping = mmap(nullptr, size + page, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) std::abort();
  mprotect(mapping, page, PROT_NONE);
  auto* memory = static_cast<unsigned char*>(mapping) + page;
  std::memset(memory, 0xA5, size);
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstack(&attr, memory, size);
  pthread_t thread;
  auto entry = [](void* arg) -> void* {
    (*static_cast<Job*>(arg))();
    return nullptr;
  };
  EXPECT_EQ(pthread_create(&thread, &attr, entry, &job), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  std::size_t untouched = 0;
  while (untouched < size && memory[untouched] == 0xA5) ++untouched;
  munmap(mapping, size + page);
  return size - untouched;
}

TEST(JsxNesting, DeepInputsEndWithTheFatalErrorOnASmallStack) {
  const std::size_t stack = LEAN_FRAMES ? 1024 * 1024 : 64 * 1024 * 1024;
  for (const Shape& shape : SHAPES) {
    const std::string text = shape.text(100'000);
    std::string fatal = "not run";
    auto job = [&] { fatal = fatal_of(text); };
    run_on_stack(stack, job);
    EXPECT_EQ(fatal, "Maximum nesting depth exceeded") << shape.name;
  }
}

TEST(JsxNesting, TheDeepestAcceptedInputUsesAThirdOfAMebibyte) {
  if (!LEAN_FRAMES) GTEST_SKIP() << "frames of instrumented builds are larger";
  for (const Shape& shape : SHAPES) {
    std::size_t low = 1;
    std::size_t high = MAX_NESTING_DEPTH + 1;
    while (high - low > 1) {
      const std::size_t mid = (low + high) / 2;
      (fatal_of(shape.text(mid)).empty() ? low : high) = mid;
    }
    // A shape that fails for another reason would be accepted at no depth.
    ASSERT_GE(low, 100u) << shape.name;
    const std::string text = shape.text(low);
    std::string fatal = "not run";
    auto job = [&] { fatal = fatal_of(text); };
    const std::size_t used = run_on_stack(1024 * 1024, job);
    EXPECT_EQ(fatal, "") << shape.name;
    EXPECT_LE(used, 1024u * 1024u / 3u) << shape.name << " at depth " << low;
  }
}

}  // namespace
}  // namespace zyf
