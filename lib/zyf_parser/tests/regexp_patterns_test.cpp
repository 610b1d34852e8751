// The parser's regex_patterns step: with the option each literal's pattern
// is parsed into the tree and its error joins the parser's; without it (the
// default, and what the binding uses) nothing of the pattern is read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stack_harness.h"
#include "zyf_regular_expression/regular_expression.h"

namespace zyf {
namespace {

struct Parsed {
  std::vector<std::string> errors;  // "message S..E"
  const RegExpLiteral* literal = nullptr;
};

Parsed parse_literal(Allocator& arena, const std::string& source, bool regex_patterns) {
  ParsingOptions options;
  options.regex_patterns = regex_patterns;
  ParserReturn r = Parser::parse(source, arena, options, SourceType::js());
  Parsed parsed;
  for (const ZyfDiagnostic& e : r.errors) {
    std::string text(e.message());
    if (e.label_list() && !e.label_list()->empty()) {
      const SourceSpan& s = e.label_list()->front().span;
      text += " " + std::to_string(s.offset) + ".." + std::to_string(s.offset + s.length);
    }
    parsed.errors.push_back(text);
  }
  if (!r.program.body.empty() && r.program.body[0].is_expression_statement()) {
    const Expression& e = r.program.body[0].as_expression_statement()->expression;
    if (e.is_regexp_literal()) parsed.literal = e.as_regexp_literal();
  }
  return parsed;
}

TEST(RegexPatterns, TheDefaultOptionsLeaveThePatternUnread) {
  EXPECT_FALSE(ParsingOptions{}.regex_patterns);
  Allocator arena;
  const Parsed p = parse_literal(arena, "/(/u;", false);
  EXPECT_TRUE(p.errors.empty());
  ASSERT_NE(p.literal, nullptr);
  EXPECT_EQ(p.literal->parsed_pattern.get(), nullptr);
}

TEST(RegexPatterns, APatternIsParsedIntoTheLiteral) {
  Allocator arena;
  const Parsed p = parse_literal(arena, "x;/a|b/g;", true);
  EXPECT_TRUE(p.errors.empty());
  const Parsed q = parse_literal(arena, "/a|\xC3\xA9/g;", true);
  ASSERT_NE(q.literal, nullptr);
  ASSERT_NE(q.literal->parsed_pattern.get(), nullptr);
  const Pattern& pattern = *q.literal->parsed_pattern;
  // Source offsets: the body runs from 1 to 5, past the two-byte character.
  EXPECT_EQ(pattern.span, (Span{1, 5}));
  ASSERT_EQ(pattern.body.body.size(), 2u);
  EXPECT_EQ(pattern.body.body[1].span, (Span{3, 5}));
}

TEST(RegexPatterns, PatternErrorsJoinTheParsersErrors) {
  struct Case {
    std::string source;
    std::vector<std::string> errors;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"a = /(b/;", {"Invalid regular expression: Unterminated capturing group 5..7"}},
           {"f(/\\p{Foo}/u, /[(]/v);",
            {"Invalid regular expression: Invalid unicode property name and/or value 6..9",
             "Invalid regular expression: Expected nonempty class set expression 16..16"}},
           // The pattern parser sees both flags first; the parser's own check follows.
           {"/a/uv;",
            {"Invalid regular expression: Invalid unicode flags combination `u` and `v` 4..5",
             "The 'u' and 'v' regular expression flags cannot be enabled at the same time 0..5"}},
           // Flags the lexer rejects never reach the pattern parser.
           {"/(/gg;",
            {"Flag g is mentioned twice in regular expression literal 4..5",
             "Unexpected token 0..5"}},
       }) {
    Allocator arena;
    const Parsed p = parse_literal(arena, c.source, true);
    EXPECT_EQ(p.errors, c.errors) << c.source;
    if (p.literal != nullptr) {
      EXPECT_EQ(p.literal->parsed_pattern.get(), nullptr) << c.source;
    }
  }
}

TEST(RegexPatterns, DeepPatternsEndInTheNestingErrorOnASmallStack) {
  const std::string source = "x = /" + std::string(1'000'000, '(') + "/;";
  std::vector<std::string> errors;
  run_on_stack(SMALL_STACK, [&] {
    Allocator arena;
    errors = parse_literal(arena, source, true).errors;
  });
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Maximum nesting depth exceeded 261..262");
}

TEST(RegexPatterns, TheDeepestPatternInTheDeepestExpressionFitsASmallStack) {
  if (!LEAN_FRAMES) GTEST_SKIP() << "stack use is measured in optimised builds only";
  // As deep as the expression limit allows around a literal as deep as the
  // pattern limit allows: the two budgets add up within the stack.
  const std::string pattern = nested("(", "a", ")", MAX_PATTERN_NESTING_DEPTH);
  const std::size_t deepest = deepest_accepted([&](std::size_t n) {
    Allocator arena;
    return parse_literal(arena, nested("(", "/" + pattern + "/", ")", n) + ";", true)
        .errors.empty();
  });
  ASSERT_GE(deepest, 100u);
  const std::string source = nested("(", "/" + pattern + "/", ")", deepest) + ";";
  bool clean = false;
  const std::size_t used = run_on_stack(MEBIBYTE, [&] {
    Allocator arena;
    clean = parse_literal(arena, source, true).errors.empty();
  });
  EXPECT_TRUE(clean);
  EXPECT_LE(used, MEBIBYTE / 2);
}

}  // namespace
}  // namespace zyf
