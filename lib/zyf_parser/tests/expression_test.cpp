// The expression grammar where golden trees cannot show it: the nesting
// limit on deep and long inputs and on small stacks, the work that arrow-head
// speculation does, and the rules decided on faults of the grammar.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "zyf_parser/parser.h"
#include "zyf_parser/tests/stack_harness.h"

namespace zyf {
namespace {

// One expression parsed on its own, as a statement would parse it.
struct ParsedExpression {
  explicit ParsedExpression(std::string text_in, SourceType type = SourceType::js(),
                            ParsingOptions options = ParsingOptions{})
      : text(std::move(text_in)),
        parser(std::make_unique<Parser>(text, text, arena, options, type)) {
    // On the deep stack, as Parser::parse runs.
    with_deep_stack([&] {
      parser->token = parser->lexer.next_token();
      expression = parser->parse_expression();
    });
  }

  // The lexer's errors, the parser's, then the fatal one.
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const ZyfDiagnostic& e : parser->lexer.errors) out.emplace_back(e.message());
    for (const ZyfDiagnostic& e : parser->errors) out.emplace_back(e.message());
    if (parser->fatal) out.emplace_back(parser->fatal->diagnostic.message());
    return out;
  }
  std::string fatal() const {
    return parser->fatal ? std::string(parser->fatal->diagnostic.message()) : std::string();
  }

  std::string text;
  Allocator arena;
  std::unique_ptr<Parser> parser;
  Expression expression;
};

// ---- Nesting limit ---------------------------------------------------------

struct DeepShape {
  const char* name;
  std::string text;
};

// Every shape a million levels deep: recursion in the parser.
std::vector<DeepShape> deep_shapes() {
  constexpr std::size_t N = 1'000'000;
  return {
      {"arrays", repeat("[", N)},
      {"parentheses", repeat("(", N)},
      {"unary operators", repeat("!", N) + "x"},
      {"assignments", repeat("a=", N) + "a"},
      {"calls in arguments", repeat("f(", N)},
      {"templates", repeat("`${", N)},
      {"exponents", repeat("a**", N) + "a"},
      {"conditionals in the consequent", repeat("a?", N) + "b" + repeat(":c", N)},
      {"arrows", repeat("x=>", N) + "x"},
      {"new", repeat("new ", N) + "A"},
      {"decorators", repeat("@", N)},
      {"awaits", repeat("await ", N) + "x"},
      {"objects", repeat("{a:", N)},
      {"spreads", repeat("[...", N)},
      {"function expressions", repeat("(function(){return ", N)},
      {"class expressions", repeat("(class{[", N)},
      {"arrows with blocks", repeat("x=>{return ", N)},
      {"private-in chain", "class C { #a; m() { " + repeat("#a in ", N) + "x } }"},
  };
}

// Chains that the parser reads in a loop, a million links long: no nesting.
std::vector<DeepShape> long_chains() {
  constexpr std::size_t N = 1'000'000;
  return {
      {"conditionals in the alternate", repeat("a?b:", N) + "c"},
      {"call chain", "f" + repeat("()", N)},
      {"member chain", "a" + repeat(".b", N)},
      {"computed member chain", "a" + repeat("[0]", N)},
      {"operator chain", "a" + repeat("+a", N)},
      {"as chain", "a" + repeat(" as T", N)},
      {"non-null chain", "a" + repeat("!", N)},
  };
}

TEST(NestingLimit, LongChainsCostNoNesting) {
  for (const DeepShape& shape : long_chains()) {
    ParsedExpression e(shape.text, SourceType::ts());
    EXPECT_EQ(e.messages(), std::vector<std::string>{}) << shape.name;
    EXPECT_EQ(e.expression.span().end, shape.text.size()) << shape.name;
  }
}

TEST(NestingLimit, DeepInputsEndWithTheFatalError) {
  for (const DeepShape& shape : deep_shapes()) {
    ParsedExpression e(shape.text, SourceType::ts());
    EXPECT_EQ(e.fatal(), "Maximum nesting depth exceeded") << shape.name;
  }
}

TEST(NestingLimit, DeepInputsEndWithTheFatalErrorOnASmallStack) {
  // A worker thread of the host may have little stack; the parse of the
  // deepest accepted input must fit with room to spare.
  const std::size_t stack = LEAN_FRAMES ? MEBIBYTE / 2 : 64 * MEBIBYTE;
  for (const DeepShape& shape : deep_shapes()) {
    std::string fatal;
    run_on_stack(stack, [&] { fatal = ParsedExpression(shape.text, SourceType::ts()).fatal(); });
    EXPECT_EQ(fatal, "Maximum nesting depth exceeded") << shape.name;
  }
}

TEST(NestingLimit, NestingFarBelowTheLimitIsAccepted) {
  const std::string texts[] = {
      nested("(", "x", ")", 300),    nested("[", "x", "]", 300), nested("f(", "x", ")", 200),
      nested("`${", "x", "}`", 200), repeat("!", 900) + "x",     "a" + repeat("+a", 900),
      "a" + repeat(".b", 900),       repeat("a?b:", 900) + "c",
  };
  for (const std::string& text : texts) {
    ParsedExpression e(text);
    EXPECT_TRUE(e.messages().empty()) << text.substr(0, 20);
  }
}

// The stack the parse of the deepest accepted input of each shape takes: at
// most a quarter of the deep stack.
TEST(NestingLimit, TheDeepestAcceptedInputFitsTheDeepStack) {
  if (!LEAN_FRAMES) GTEST_SKIP() << "frames of instrumented builds are larger";
  const NestedShape shapes[] = {
      {"parentheses", "(", "x", ")"},
      {"arrays", "[", "x", "]"},
      {"unary", "!", "x", ""},
      {"calls", "f(", "x", ")"},
      {"templates", "`${", "x", "}`"},
      {"computed members", "a[", "x", "]"},
      {"assignments", "a=", "x", ""},
      {"conditionals", "a?b:", "x", ""},
      {"exponents", "a**", "x", ""},
      {"operands", "a+(", "x", ")"},
      {"new", "new ", "A", ""},
      {"arrows", "x=>", "x", ""},
      {"objects", "({a:", "x", "})"},
      {"spreads", "[...", "x", "]"},
      {"function expressions", "(function(){return ", "x", "})"},
      {"class expressions", "(class{[", "x", "](){}})"},
      {"arrows with blocks", "x=>{return ", "x", "}"},
  };
  for (const NestedShape& shape : shapes) {
    expect_deepest_within_budget(
        shape, [](const std::string& text) { return ParsedExpression(text).fatal().empty(); });
  }
}

// ---- Arrow heads -----------------------------------------------------------

// The arena bytes a parse takes: speculative work that is rewound leaves its
// nodes behind, so they count the work done.
std::size_t parse_work(const std::string& text) {
  ParsedExpression e(text);
  EXPECT_TRUE(e.fatal().empty()) << text.substr(0, 30);
  return e.arena.used_bytes();
}

// The shape nested 2n deep takes at most two and a half times the work of
// n levels.
void expect_linear_work(const NestedShape& shape, std::size_t n) {
  const std::size_t single = parse_work(shape.text(n));
  const std::size_t twice = parse_work(shape.text(2 * n));
  EXPECT_LE(twice, single * 5 / 2) << shape.name;
}

TEST(ArrowHeads, DeepParenthesesAndArrowLikeHeadsTakeLinearWork) {
  const NestedShape shapes[] = {
      {"parentheses", "(", "x", ")"},
      {"sequences with parenthesised tails", "(a, ", "x", ")"},
      {"arrays with parenthesised tails", "([a], ", "x", ")"},
  };
  for (const NestedShape& shape : shapes) expect_linear_work(shape, 200);
}

TEST(ArrowHeads, HeadsNestedInDefaultValuesTakeLinearWork) {
  // Each `(` or `async (` below is tried as an arrow head, and each head
  // holds the next in a default value; a failed head is not tried again,
  // and the parentheses it parsed are taken over by the parse that follows
  // the rewind rather than parsed once more.
  const NestedShape shapes[] = {
      {"parentheses", "(a = ", "x", ")"},
      {"arrays", "([a = ", "x", "])"},
      {"async calls", "async (a = ", "x", ")"},
      {"arrows", "(a = (b) => ", "x", ")"},
  };
  for (const NestedShape& shape : shapes) expect_linear_work(shape, 40);
}

// ---- Regular expressions ---------------------------------------------------

TEST(RegularExpressions, OnlyTheLiteralsOwnLexicalErrorsAreFatal) {
  // An invalid escape earlier in the source does not make `/a/` fatal.
  ParsedExpression earlier("'\\x4', /a/g");
  EXPECT_EQ(earlier.messages(), (std::vector<std::string>{"Invalid escape sequence"}));
  ASSERT_TRUE(earlier.expression.is_sequence_expression());
  const Expression literal = earlier.expression.as_sequence_expression()->expressions[1];
  ASSERT_TRUE(literal.is_regexp_literal());
  EXPECT_EQ(literal.as_regexp_literal()->pattern.view(), "a");

  ParsedExpression own("/a/gg");
  EXPECT_EQ(own.messages(),
            (std::vector<std::string>{"Flag g is mentioned twice in regular expression literal",
                                      "Unexpected token"}));
}

// ---- Numbers ---------------------------------------------------------------

TEST(NumericLiterals, DecimalIntegersOfEveryLengthHaveTheirValueWhereverTheyEnd) {
  // Short integers are valued from a word read at the token, which must
  // not reach past the source; every length, with digits of every value,
  // at the very end of the source and with text after it.
  const std::string digits = "9081726354453627189";
  for (std::size_t length = 1; length <= digits.size() + 2; ++length) {
    std::string number;
    for (std::size_t i = 0; i < length; ++i) number += digits[(i * 7 + length) % digits.size()];
    if (length > 1 && number[0] == '0') number[0] = '5';
    for (const std::string& text : {number, number + " + 1234567", "x, " + number}) {
      ParsedExpression parsed(text);
      ASSERT_TRUE(parsed.messages().empty()) << text;
      Expression literal = parsed.expression;
      if (literal.is_binary_expression()) literal = literal.as_binary_expression()->left;
      if (literal.is_sequence_expression()) {
        literal = literal.as_sequence_expression()->expressions[1];
      }
      ASSERT_TRUE(literal.is_numeric_literal()) << text;
      EXPECT_EQ(literal.as_numeric_literal()->value, std::strtod(number.c_str(), nullptr)) << text;
      EXPECT_EQ(literal.as_numeric_literal()->raw.view(), number) << text;
    }
  }
}

// ---- Mixing ?? with || and && ----------------------------------------------

TEST(Coalesce, MixingNeedsParenthesesWhetherOrNotTheyArePreserved) {
  struct Case {
    std::string_view text;
    bool error;
  };
  const Case cases[] = {
      {"a ?? b || c", true},
      {"a || b ?? c", true},
      {"a && b ?? c", true},
      {"a ?? b && c", true},
      // A parenthesised first operand is no parenthesised `||`.
      {"(a) || b ?? c", true},
      {"a ?? (b) || c", true},
      {"a || b ?? (c || d)", true},
      {"(a || b) ?? c", false},
      {"a ?? (b || c)", false},
      {"a ?? b ?? c", false},
      {"((a || b)) ?? c", false},
      {"(a, b || c) ?? d", false},
  };
  for (bool preserve : {true, false}) {
    ParsingOptions options;
    options.preserve_parens = preserve;
    for (const Case& c : cases) {
      ParsedExpression e(std::string(c.text), SourceType::js(), options);
      const std::vector<std::string> expected =
          c.error ? std::vector<
                        std::string>{"Logical expressions and coalesce expressions cannot be mixed"}
                  : std::vector<std::string>{};
      EXPECT_EQ(e.messages(), expected) << c.text << (preserve ? "" : " (parentheses dropped)");
    }
  }
}

TEST(Exponentiation, AParenthesisedUnaryOperandIsAccepted) {
  for (bool preserve : {true, false}) {
    ParsingOptions options;
    options.preserve_parens = preserve;
    EXPECT_EQ(ParsedExpression("-a ** 2", SourceType::js(), options).messages(),
              (std::vector<std::string>{"Unexpected exponentiation expression"}));
    EXPECT_TRUE(ParsedExpression("(-a) ** 2", SourceType::js(), options).messages().empty());
    EXPECT_TRUE(ParsedExpression("2 ** -a", SourceType::js(), options).messages().empty());
  }
}

// ---- Fatal errors ----------------------------------------------------------

struct FatalCase {
  std::string_view text;
  std::string_view message;
  Span label;
  SourceType type = SourceType::js();
  bool preserve_parens = true;
};

// Each source stops the parse; the error is the last one reported.
TEST(ExpressionErrors, FatalErrorsAndWhereTheyPoint) {
  const FatalCase cases[] = {
      {"++a++;", "Cannot assign to this expression", {2, 5}},
      {"++ ++x;", "Cannot assign to this expression", {3, 6}},
      {"f() = 1;", "Cannot assign to this expression", {0, 3}},
      {"a?.b = 1;", "Cannot assign to this expression", {0, 4}},
      {"([a]) = 1;", "Cannot assign to this expression", {0, 5}},
      {"[...a, b] = c;", "Spread must be last element", {1, 5}},
      {"({...a, b} = c);", "Spread must be last element", {2, 6}},
      {"import.foo;", "The only valid meta property for import is import.meta", {0, 10}},
      {"new.foo;", "The only valid meta property for new is new.target", {0, 7}},
      {"new A?.b();", "Invalid optional chain from new expression.", {5, 7}},
      {"a?.);", "Identifier expected after '?.'", {1, 3}},
      {"a?. 1;", "Unexpected token", {4, 5}},
      {"();", "Empty parenthesized expression", {0, 2}},
      {"(a,);", "Parenthesized expressions may not have a trailing comma.", {2, 3}},
      {"(a b);", "Expected `,` or `)` but found `Identifier`", {3, 4}},
      {"[a b];", "Expected `,` or `]` but found `Identifier`", {3, 4}},
      {"f(a b);", "Expected `,` or `)` but found `Identifier`", {4, 5}},
      {"a[b;", "Expected `]` but found `;`", {3, 4}},
      {"a ? b;", "Expected `:` but found `;`", {5, 6}},
      {"`a${b;", "Expected `}` but found `;`", {5, 6}},
      {"/a/gg;", "Unexpected token", {0, 5}},
      {"/a/x;", "Unexpected token", {0, 4}},
      {"a.;", "Unexpected token", {2, 3}},
      {"var if = 1;",
       "Identifier expected. 'if' is a reserved word that cannot be used here.",
       {4, 6}},
      {"async function f() { await; }", "Unexpected token", {26, 27}},
      {"await;", "Unexpected token", {5, 6}},
      {"function* g() { yield*; }", "Unexpected token", {22, 23}},
      {"class C { m() { #x in #y in a; } }",
       "Unexpected right-hand side of private-in expression",
       {22, 29}},
      {"class C { #x; m() { 1 + #x in a; } }", "Unexpected token", {24, 26}},
      {"class C { #x; m() { a < #x in b; } }", "Unexpected token", {24, 26}},
      {"<div/>;", "Unexpected JSX expression", {0, 6}},
      {"<;", "Unexpected token", {0, 1}},
      {"%F(x);", "Unexpected token", {0, 1}},
      {"x = (a) ? : b;", "Unexpected token", {10, 11}},
      {"a<T> = 1;",
       "The left-hand side of an assignment expression must be a variable or a property access.",
       {0, 4},
       SourceType::ts()},
      {"(f() as any) = 1;", "Cannot assign to this expression", {1, 11}, SourceType::ts()},
      {"if (a {}", "Expected `)` but found `{`", {6, 7}},
      // `new` keeps the decorator context in its arguments: `[` ends `b`.
      {"@new A(b[0]) class C {}", "Expected `,` or `)` but found `[`", {8, 9}},
      // Parentheses that were dropped still bar nested patterns and arrows.
      {"[(a = 1)] = t;", "Cannot assign to this expression", {2, 7}, SourceType::js(), false},
      {"[([x])] = t;", "Cannot assign to this expression", {2, 5}, SourceType::js(), false},
      {"({a: (b = 1)} = t);", "Cannot assign to this expression", {6, 11}, SourceType::js(), false},
      {"[...([a])] = t;", "Cannot assign to this expression", {5, 8}, SourceType::js(), false},
      {"((a)) => 0;",
       "Expected a semicolon or an implicit semicolon after a statement, but found none",
       {5, 5},
       SourceType::js(),
       false},
  };
  for (const FatalCase& c : cases) {
    Allocator arena;
    ParsingOptions options;
    options.preserve_parens = c.preserve_parens;
    ParserReturn r = Parser::parse(c.text, arena, options, c.type);
    ASSERT_TRUE(r.panicked) << c.text;
    ASSERT_FALSE(r.errors.empty()) << c.text;
    const ZyfDiagnostic& e = r.errors.back();
    EXPECT_EQ(e.message(), c.message) << c.text;
    ASSERT_TRUE(e.label_list().has_value() && !e.label_list()->empty()) << c.text;
    const SourceSpan label = e.label_list()->front().span;
    EXPECT_EQ(label.offset, c.label.start) << c.text;
    EXPECT_EQ(label.offset + label.length, c.label.end) << c.text;
  }
}

// A plain call is a target of `=`, compound assignments, `++`/`--` and
// for-in/of heads in scripts, where browsers run it and throw; the
// analysis rejects it in strict functions and classes.
TEST(CallTargets, ScriptsTakeAPlainCallWhereBrowsersDo) {
  const SourceType script = SourceType::js().with_module_kind(ModuleKind::Script);
  for (std::string_view text :
       {"f() = 1;", "f() += 1;", "a.b(c) **= 1;", "f()++;", "--f();", "(f()) = 1;", "((f())) -= 1;",
        "for (f() in o);", "for (f() of o);", "async function g() { for await (f() of o); }",
        "async() = 1;", "async()++;", "for (async() of o);", "f()() = 1;"}) {
    Allocator arena;
    ParserReturn r = Parser::parse(text, arena, ParsingOptions{}, script);
    EXPECT_TRUE(r.errors.empty()) << text;
    EXPECT_FALSE(r.panicked) << text;
  }
  const struct {
    std::string_view text;
    Span label;
    SourceType type;
  } rejected[] = {
      // Never in a logical assignment or a pattern, nor for calls of other kinds.
      {"f() &&= 1;", {0, 3}, script},
      {"f() ?\?= 1;", {0, 3}, script},
      {"(f()) ||= 1;", {1, 4}, script},
      {"[f()] = a;", {1, 4}, script},
      {"({a: f()} = a);", {5, 8}, script},
      {"[...f()] = a;", {4, 7}, script},
      {"for ([f()] of o);", {6, 9}, script},
      {"f?.() = 1;", {0, 5}, script},
      {"a?.b() = 1;", {0, 6}, script},
      {"new f() = 1;", {0, 7}, script},
      {"f`` = 1;", {0, 3}, script},
      {"import('m') = 1;", {0, 11}, script},
      {"class A extends B { constructor() { super() = 1; } }", {36, 43}, script},
      // Modules are strict; TypeScript keeps the error as its compiler does.
      {"f() = 1;", {0, 3}, SourceType::js()},
      {"f()++;", {0, 3}, SourceType::js()},
      {"f() = 1;", {0, 3}, SourceType::ts().with_module_kind(ModuleKind::Script)},
      {"for (f() in o);", {5, 8}, SourceType::ts().with_module_kind(ModuleKind::Script)},
  };
  for (const auto& c : rejected) {
    Allocator arena;
    ParserReturn r = Parser::parse(c.text, arena, ParsingOptions{}, c.type);
    ASSERT_FALSE(r.errors.empty()) << c.text;
    const ZyfDiagnostic& e = r.errors.back();
    EXPECT_EQ(e.message(), "Cannot assign to this expression") << c.text;
    const SourceSpan label = e.label_list()->front().span;
    EXPECT_EQ(label.offset, c.label.start) << c.text;
    EXPECT_EQ(label.offset + label.length, c.label.end) << c.text;
  }
}

// Parenthesised patterns and assignments nested in a target stand as they
// would with the parentheses kept; names and members in parentheses do not.
TEST(ExpressionErrors, NestedTargetsInDroppedParentheses) {
  ParsingOptions options;
  options.preserve_parens = false;
  for (std::string_view text : {"[(a)] = t;", "[(a.b)] = t;", "({a: (b)} = t);", "(a) = 1;"}) {
    Allocator arena;
    ParserReturn r = Parser::parse(text, arena, options, SourceType::js());
    EXPECT_TRUE(r.errors.empty()) << text;
  }
}

// ---- Robustness ------------------------------------------------------------

// Random runs of expression pieces, in every language: whatever they make,
// the parse ends, and a program it keeps spans its source.
TEST(ExpressionRobustness, RandomPiecesParse) {
  const char* pieces[] = {
      "(",       ")",      "[",      "]",           "{",    "}",      "a",         "b",  "=>",
      "async ",  "await ", "yield ", "?.",          ".",    "`",      "`${",       "}`", "${",
      "/",       "/=",     "**",     "??",          "||",   "&&",     "=",         "+=", ",",
      "...",     "new ",   "import", "super",       "this", "#x",     " in ",      "<",  ">",
      "!",       "++",     "--",     ":",           "?",    "class ", "function ", "@",  "%",
      "1",       "'s'",    " as ",   " satisfies ", "<T>",  ";",      "\n",        " ",  "x:",
      "of ",     "let ",   "get ",   "-",           "+",    "0n",     "/a/g",      "=",  "typeof ",
      "delete ", "()",     "=>{}",
  };
  const SourceType types[] = {SourceType::js(), SourceType::cjs(), SourceType::jsx(),
                              SourceType::ts(), SourceType::tsx()};
  std::mt19937 rng(20260101);
  for (int round = 0; round < 4000; ++round) {
    std::string text;
    const int n = 1 + static_cast<int>(rng() % 28);
    for (int i = 0; i < n; ++i) text += pieces[rng() % std::size(pieces)];
    // Exactly the text's bytes on the heap, so an over-read is caught.
    auto bytes = std::make_unique<char[]>(text.size());
    std::memcpy(bytes.get(), text.data(), text.size());
    const std::string_view source(bytes.get(), text.size());
    for (SourceType type : types) {
      for (bool preserve : {true, false}) {
        Allocator arena;
        ParsingOptions options;
        options.preserve_parens = preserve;
        options.v8_intrinsics = (round & 1) != 0;
        ParserReturn r = Parser::parse(source, arena, options, type);
        if (!r.panicked) {
          for (const Statement& statement : r.program.body) {
            EXPECT_LE(statement.span().end, source.size()) << text;
            EXPECT_LE(statement.span().start, statement.span().end) << text;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace zyf
