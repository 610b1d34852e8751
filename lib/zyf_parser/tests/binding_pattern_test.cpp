// Binding patterns driven directly on a Parser: nesting that would exhaust
// the stack stops with a fatal error instead, and the deepest pattern the
// limit accepts fits in a third of a 1 MiB thread stack.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "zyf_data_structures/deep_stack.h"
#include "zyf_parser/parser.h"
#include "zyf_parser/tests/parser_fixture.h"
#include "zyf_parser/tests/stack_harness.h"

namespace zyf {
namespace {

TEST(BindingPatterns, DeepNestingIsAFatalErrorNotACrash) {
  std::string arrays(1'000'000, '[');
  std::string objects;
  for (int i = 0; i < 1'000'000; ++i) objects += "{a:";
  for (const std::string& text : {arrays, objects}) {
    ParserFixture f(text, SourceType::js());
    Parser& p = *f.parser;
    with_deep_stack([&] { p.parse_binding_pattern(); });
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

// TypeScript reads more after a pattern (`?`, annotations) in its frames.
constexpr SourceType TYPES[] = {SourceType::js(), SourceType::ts()};

TEST(BindingPatterns, DeepPatternsEndWithTheFatalErrorOnASmallStack) {
  for (SourceType type : TYPES) {
    SCOPED_TRACE(type.is_typescript() ? "ts" : "js");
    for (const PatternShape& shape : SHAPES) {
      EXPECT_EQ(fatal_on_small_stack(shape.text(1'000'000), type), "Maximum nesting depth exceeded")
          << shape.name;
    }
  }
}

TEST(BindingPatterns, TheDeepestAcceptedPatternFitsTheDeepStack) {
  if (!LEAN_FRAMES) GTEST_SKIP() << "frames of instrumented builds are larger";
  for (SourceType type : TYPES) {
    SCOPED_TRACE(type.is_typescript() ? "ts" : "js");
    for (const PatternShape& shape : SHAPES) {
      expect_deepest_within_budget(
          shape, [&](const std::string& text) { return fatal_of(text, type).empty(); });
    }
  }
}

}  // namespace
}  // namespace zyf
