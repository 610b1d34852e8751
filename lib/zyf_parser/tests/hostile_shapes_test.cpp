// Inputs made to bring a parser down: long runs that build a tree as deep
// as the run, runs of comments, and speculations nested in themselves. Each
// ends in a clean parse or an error (the nesting error for the deep ones) on
// a small stack, its tree walks on a small stack, and its work grows no
// faster than its length.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "zyf_ast/dump.h"
#include "zyf_parser/parser.h"
#include "zyf_parser/tests/deepest_trees.h"
#include "zyf_parser/tests/stack_harness.h"

namespace zyf {
namespace {

constexpr std::string_view NESTING_ERROR = "Maximum nesting depth exceeded";

enum Languages : unsigned { JS = 1, JSX = 2, TS = 4, TSX = 8, DTS = 16 };
constexpr unsigned TS_ALL = TS | TSX | DTS;
constexpr unsigned ALL = JS | JSX | TS_ALL;

std::vector<SourceType> languages(unsigned mask) {
  std::vector<SourceType> out;
  if (mask & JS) out.push_back(SourceType::js());
  if (mask & JSX) out.push_back(SourceType::jsx());
  if (mask & TS) out.push_back(SourceType::ts());
  if (mask & TSX) out.push_back(SourceType::tsx());
  if (mask & DTS) out.push_back(SourceType::dts());
  return out;
}

// `head`, `piece` n times, `middle`, `tail` n times and `suffix`. A
// program is one at every n; the other shapes are cut off or ill-formed,
// and only their error and their work are checked.
struct HostileShape {
  const char* name;
  std::string_view head, piece, middle, tail, suffix;
  unsigned languages;
  bool program;

  std::string text(std::size_t n) const {
    return std::string(head) + nested(piece, middle, tail, n) + std::string(suffix);
  }
};

const HostileShape SHAPES[] = {
    // One node per link, built in a loop.
    {"array types", "type T = A", "", "", "[]", "", TS_ALL, true},
    {"indexed access types", "type T = A", "", "", "[0]", "", TS_ALL, true},
    {"non-null types", "type T = A", "", "", "!", "", TS_ALL, true},
    {"qualified names", "let x: A", "", "", ".B", "", TS_ALL, true},
    {"type query names", "let x: typeof A", "", "", ".B", "", TS_ALL, true},
    {"import type qualifiers", "let x: import('a').A", "", "", ".B", "", TS_ALL, true},
    {"import-equals names", "import x = A", "", "", ".B", "", TS | TSX, true},
    {"implements names", "class C implements A", "", "", ".B", " {}", TS | TSX, true},
    {"predicate types", "function f(x): x is A", "", "", "[]", " {}", TS | TSX, true},
    {"JSX member names", "<a", "", "", ".b", " />", JSX | TSX, true},
    {"non-null expressions", "a", "", "", "!", "", TS | TSX, true},
    // Comments, one after another.
    {"block comments", "", "/**/", "x", "", "", ALL, true},
    {"block comments on lines", "", "/*\n*/", "x", "", "", ALL, true},
    {"spaced block comments", "", "/**/ ", "x", "", "", ALL, true},
    {"line comments", "", "//\n", "x", "", "", ALL, true},
    {"annotation comments", "", "/*#__PURE__*/", "x", "", "", ALL, true},
    // Speculations nested in each other: type arguments holding default
    // values and keys, arrow heads, conditionals with arrow alternatives.
    {"type arguments with defaults", "", "f<(a=", "0", ")))", "", TS | TSX, false},
    {"unclosed type arguments with defaults", "", "a<(b=", "", "", "", TS | TSX, false},
    {"unclosed assignments in type arguments", "", "(b=a<", "", "", "", TS | TSX, false},
    {"unclosed array defaults", "", "a<([b=", "", "", "", TS | TSX, false},
    {"unclosed object defaults", "", "a<({b=", "", "", "", TS | TSX, false},
    {"unclosed second parameters", "", "a<(b,c=", "", "", "", TS | TSX, false},
    {"type literal keys", "", "a<{[b=a<", "", "", "", TS | TSX, false},
    {"type literal keys without defaults", "", "a<{[b<", "", "", "", TS | TSX, false},
    {"new with type arguments", "", "new a<(b=", "", "", "", TS | TSX, false},
    {"open generic calls", "f", "", "", "<a", "", ALL, true},
    {"conditional arrow alternatives", "x=", "a?(b):c=>", "0", "", "", TS | TSX, true},
    {"arrow heads in defaults", "", "(a=(b)=>", "0", ")", "", ALL, true},
    {"async arrow heads in defaults", "", "async(a=async(b)=>", "0", ")", "", ALL, true},
    {"async calls", "", "async(", "", ")", "", ALL, true},
    {"array and object covers", "", "[{a:[", "", "]}]", "=x", ALL, true},
    {"generic calls with arrows", "", "f<T>(a=>", "0", ")", "", TS | TSX, true},
    {"type assertions", "", "<T>", "x", "", "", TS, true},
    {"type parameters of arrows", "", "<T,>(a=", "0", ")=>0", "", TSX, true},
};

struct Outcome {
  bool ran = false;
  std::string fatal;  // the fatal error, or ""
  bool has_errors = false;
  std::size_t arena_used = 0;
  std::size_t dump_size = 0;
};

// Parses on a small stack and dumps the tree of an accepted parse there too.
Outcome parse_on_small_stack(const std::string& text, SourceType type) {
  Outcome outcome;
  run_on_stack(SMALL_STACK, [&] {
    Allocator arena;
    ParserReturn result = Parser::parse(text, arena, ParsingOptions{}, type);
    outcome.ran = true;
    outcome.has_errors = !result.errors.empty();
    if (result.panicked && !result.errors.empty()) {
      outcome.fatal = std::string(result.errors.back().message());
    }
    outcome.arena_used = arena.used_bytes();
    std::string out;
    dump_program(result.program, out);
    outcome.dump_size = out.size();
  });
  return outcome;
}

TEST(HostileShapes, LongRunsEndCleanlyOrAtTheLimitOnASmallStack) {
  // Instrumented builds run slower; a shorter run still passes the limit
  // hundreds of times over.
  const std::size_t bytes = LEAN_FRAMES ? 4 * MEBIBYTE : MEBIBYTE / 4;
  for (const HostileShape& shape : SHAPES) {
    const std::size_t n = bytes / (shape.piece.size() + shape.tail.size());
    const std::string text = shape.text(n);
    for (SourceType type : languages(shape.languages)) {
      const Outcome outcome = parse_on_small_stack(text, type);
      ASSERT_TRUE(outcome.ran) << shape.name;
      if (shape.program) {
        EXPECT_TRUE(!outcome.has_errors || outcome.fatal == NESTING_ERROR)
            << shape.name << ": " << outcome.fatal;
      }
    }
  }
}

// The arena bytes of a parse count its work: a speculation that is tried
// again, or whose text is parsed twice, leaves its nodes behind each time.
std::size_t work(const HostileShape& shape, std::size_t n, SourceType type) {
  Allocator arena;
  Parser::parse(shape.text(n), arena, ParsingOptions{}, type);
  return arena.used_bytes();
}

TEST(HostileShapes, WorkGrowsLinearlyWithTheNesting) {
  for (const HostileShape& shape : SHAPES) {
    for (SourceType type : languages(shape.languages)) {
      // Below the nesting limit, where every level is parsed; few levels
      // first, so that work that doubles with each level shows before it
      // takes long.
      std::size_t previous = work(shape, 4, type);
      for (std::size_t n = 8; n <= 128; n *= 2) {
        const std::size_t current = work(shape, n, type);
        if (current > previous * 5 / 2) {
          ADD_FAILURE() << shape.name << ": " << previous << " arena bytes at " << n / 2
                        << " levels, " << current << " at " << n;
          break;
        }
        previous = current;
      }
    }
  }
}

// Near the nesting limit the work stays linear. A unit's height counts only
// the levels its parse reached before any fatal error: the unwinding after
// one used to count levels past the limit, so that replays recorded
// shallower were refused level by level, and each level past the point where
// the deepest speculation met the limit multiplied the work by seven or more.
TEST(HostileShapes, WorkStaysLinearThroughTheNestingLimit) {
  for (const HostileShape& shape : SHAPES) {
    if (shape.program || !(shape.languages & TS)) continue;
    const std::size_t per_level = work(shape, 100, SourceType::ts()) / 100;
    for (std::size_t n = 101; n <= 400; ++n) {
      const std::size_t current = work(shape, n, SourceType::ts());
      if (current > 2 * n * per_level + 65536) {
        ADD_FAILURE() << shape.name << ": " << current << " arena bytes at " << n
                      << " levels, about " << per_level << " a level below";
        break;
      }
    }
  }
}

// Every walk of the tree recurses through it: the deepest tree the limit
// lets through, of every node family, is walked (here by the tree dump) on a
// 1 MiB thread.
TEST(HostileShapes, TheDeepestAcceptedTreesAreWalkedOnAMebibyteStack) {
  for (const ProgramShape& shape : PROGRAM_SHAPES) {
    const std::size_t depth = deepest_accepted(shape);
    ASSERT_GE(depth, LEAN_FRAMES ? 10'000u : INSTRUMENTED_DEPTH) << shape.name;
    const Outcome outcome = parse_on_small_stack(shape.text(depth), shape.type);
    EXPECT_FALSE(outcome.has_errors) << shape.name;
    EXPECT_GT(outcome.dump_size, 0u) << shape.name;
  }
}

}  // namespace
}  // namespace zyf
