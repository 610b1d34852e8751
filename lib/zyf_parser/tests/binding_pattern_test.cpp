// Binding patterns driven directly on a Parser: nesting that would exhaust
// the stack stops with a fatal error instead, and the deepest pattern the
// limit accepts fits in a third of a 1 MiB thread stack.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "zyf_parser/parser.h"
#include "zyf_parser/tests/stack_harness.h"

namespace zyf {
namespace {

struct Fixture {
  explicit Fixture(std::string_view text, SourceType type = SourceType::js())
      : parser(std::make_unique<Parser>(text, text, arena, ParsingOptions{}, type)) {
    parser->token = parser->lexer.next_token();
  }
  Allocator arena;
  std::unique_ptr<Parser> parser;
};

TEST(BindingPatterns, DeepNestingIsAFatalErrorNotACrash) {
  std::string arrays(200000, '[');
  std::string objects;
  for (int i = 0; i < 100000; ++i) objects += "{a:";
  for (const std::string& text : {arrays, objects}) {
    Fixture f(text);
    Parser& p = *f.parser;
    p.parse_binding_pattern();
    ASSERT_TRUE(p.fatal);
    EXPECT_EQ(p.fatal->diagnostic.message(), "Maximum nesting depth exceeded");
    EXPECT_EQ(p.depth, 0u);
  }
}

// A pattern nested in itself, in the construct that holds it: nested
// patterns (with default values and rest elements), a default value holding
// the next pattern's array, and patterns in every place that binds one.
struct PatternShape {
  const char* name;
  std::string_view before, open, middle, close, after;

  std::string text(std::size_t n) const {
    return std::string(before) + nested(open, middle, close, n) + std::string(after);
  }
};

constexpr PatternShape SHAPES[] = {
    {"objects", "let ", "{a:", "b", "}", " = x"},
    {"arrays", "let ", "[", "b", "]", " = x"},
    {"elements with defaults", "let ", "[", "b", " = y]", " = x"},
    {"properties with defaults", "let ", "{a:", "b", " = y}", " = x"},
    {"defaults holding arrays", "let ", "[a = ", "b", "]", " = x"},
    {"rest elements", "let ", "[...", "b", "]", " = x"},
    {"object parameters", "function f(", "{a:", "b", "}", "){}"},
    {"array parameters", "function f(", "[", "b", "]", "){}"},
    {"arrow parameters", "(", "{a:", "b", "}", ")=>0"},
    {"object catch parameters", "try{}catch(", "{a:", "b", "}", "){}"},
    {"array catch parameters", "try{}catch(", "[", "b", "]", "){}"},
};

// The fatal error of a whole-program parse, or "" when there is none.
std::string fatal_of(const std::string& text, SourceType type) {
  Allocator arena;
  ParserReturn result = Parser::parse(text, arena, ParsingOptions{}, type);
  if (!result.panicked || result.errors.empty()) return "";
  return std::string(result.errors.back().message());
}

// TypeScript reads more after a pattern (`?`, annotations) in its frames.
constexpr SourceType TYPES[] = {SourceType::js(), SourceType::ts()};

TEST(BindingPatterns, DeepPatternsEndWithTheFatalErrorOnASmallStack) {
  const std::size_t stack = LEAN_FRAMES ? MEBIBYTE : 64 * MEBIBYTE;
  for (SourceType type : TYPES) {
    for (const PatternShape& shape : SHAPES) {
      const std::string text = shape.text(100'000);
      std::string fatal = "not run";
      run_on_stack(stack, [&] { fatal = fatal_of(text, type); });
      EXPECT_EQ(fatal, "Maximum nesting depth exceeded") << shape.name;
    }
  }
}

TEST(BindingPatterns, TheDeepestAcceptedPatternUsesAThirdOfAMebibyte) {
  if (!LEAN_FRAMES) GTEST_SKIP() << "frames of instrumented builds are larger";
  for (SourceType type : TYPES) {
    const char* language = type.is_typescript() ? " (ts)" : " (js)";
    for (const PatternShape& shape : SHAPES) {
      const std::size_t depth = deepest_accepted(
          [&](std::size_t n) { return fatal_of(shape.text(n), type).empty(); });
      // A shape that fails for another reason would be accepted at no depth.
      ASSERT_GE(depth, 100u) << shape.name << language;
      const std::string text = shape.text(depth);
      std::string fatal = "not run";
      const std::size_t used = run_on_stack(MEBIBYTE, [&] { fatal = fatal_of(text, type); });
      EXPECT_EQ(fatal, "") << shape.name << language;
      EXPECT_LE(used, STACK_BUDGET) << shape.name << language << " at depth " << depth;
    }
  }
}

}  // namespace
}  // namespace zyf
