// TypeScript that the TypeScript compiler's own parser rejects, each beside
// the neighbouring forms it accepts: whole programs, their errors in order.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "zyf_parser/parser.h"

namespace zyf {
namespace {

// The errors of `text` parsed as a TypeScript module, one line each:
// "message @start..end" of the first label.
std::string errors_of(std::string_view text, ParsingOptions options = ParsingOptions{}) {
  Allocator arena;
  ParserReturn result = Parser::parse(text, arena, options, SourceType::ts());
  std::string out;
  for (const ZyfDiagnostic& e : result.errors) {
    out += std::string(e.message());
    const auto& labels = e.inner().label_list;
    if (labels && !labels->empty()) {
      const SourceSpan& span = labels->front().span;
      out += " @" + std::to_string(span.offset) + ".." + std::to_string(span.offset + span.length);
    }
    out += "\n";
  }
  return out;
}

struct Case {
  std::string_view source;
  std::string errors;
};

void check(const Case* begin, const Case* end, ParsingOptions options = ParsingOptions{}) {
  for (const Case* c = begin; c != end; ++c)
    EXPECT_EQ(errors_of(c->source, options), c->errors) << c->source;
}

// Only in parentheses is an `as` or `satisfies` expression or a type
// assertion the target of an assignment.
TEST(TsVerdicts, TypeWrappersAreTargetsOnlyInParentheses) {
  constexpr std::string_view LEFT =
      "The left-hand side of an assignment expression must be a variable or a property access.";
  const std::string as_left = std::string(LEFT) + " @0..10\n";
  const std::string in_object = std::string(LEFT) + " @6..14\n";
  const std::string assertion = std::string(LEFT) + " @0..11\n";
  const std::string parenthesized_operand = std::string(LEFT) + " @0..12\n";
  const std::string satisfies = std::string(LEFT) + " @0..13\n";
  const Case cases[] = {
      {"foo as any = 10;", as_left},
      {"({ a: b as any = 2000 } = x);", in_object},
      {"<string>foo = '1';", assertion},
      {"(foo) as any = 1;", parenthesized_operand},
      {"a satisfies T += 1;", satisfies},
      {"(foo as any) = 1; (<any>a) = 1; (a satisfies T) = 1; a! = 1;", ""},
      {"(a as any as any) = 1; [a as T] = b; ({a: b as T} = c); x = y as T;", ""},
  };
  check(std::begin(cases), std::end(cases));
  ParsingOptions without_parens;
  without_parens.preserve_parens = false;
  check(std::begin(cases), std::end(cases), without_parens);
}

// `a<T>.b` reads a property of an instantiation expression: the TypeScript
// compiler reports it, and keeps parsing.
TEST(TsVerdicts, PropertyReadAfterTypeArguments) {
  constexpr std::string_view MESSAGE =
      "An instantiation expression cannot be followed by a property access.";
  const Case cases[] = {
      {"a<b>.c;", std::string(MESSAGE) + " @1..4\n"},
      {"a<b>?.c;", std::string(MESSAGE) + " @1..4\n"},
      {"a?.b<c>.d;", std::string(MESSAGE) + " @4..7\n"},
      {"a<b>.#c;", std::string(MESSAGE) + " @1..4\n"},
      {"a<b>?.[c]; a<b>?.(c); (a<b>).c; (a<b>)?.c; a<b>(c).d; a<b>;", ""},
  };
  check(std::begin(cases), std::end(cases));
}

// The entity name of `import x = a.b` names values: no part of it is a
// reserved word, though contextual keywords are names.
TEST(TsVerdicts, ImportEqualsNamesHoldNoReservedWord) {
  const Case cases[] = {
      {"import X = Y.if;",
       "Identifier expected. 'if' is a reserved word that cannot be used here. @13..15\n"},
      {"import A = this.A;",
       "Identifier expected. 'this' is a reserved word that cannot be used here. @11..15\n"},
      {"import A = Y.default.class;",
       "Identifier expected. 'default' is a reserved word that cannot be used here. @13..20\n"
       "Identifier expected. 'class' is a reserved word that cannot be used here. @21..26\n"},
      {"import X = Y.async.type.await; import Z = of.from;", ""},
      {"let x: Y.if; let y: typeof this.y;", ""},
  };
  check(std::begin(cases), std::end(cases));
}

// The options of an import type are `{ with: { ... } }` with names or
// strings as keys, as in an import declaration's attributes.
TEST(TsVerdicts, ImportTypeOptions) {
  const Case cases[] = {
      {R"(let x: typeof import("m", { "with": { type: "json" } });)",
       "Expected `with` but found `string` @28..34\n"},
      {R"(let x: import("m", { assert: {} });)", "Expected `with` but found `assert` @21..27\n"},
      {R"(let x: import("m", {});)", "Expected `with` but found `}` @20..21\n"},
      {R"(let x: import("m", { with: { ["type"]: "json" } });)",
       "Identifier or string literal expected. @29..30\n"},
      {R"(let x: import("m", { with: { type: "json", ...a } });)",
       "Identifier or string literal expected. @43..46\n"},
      {R"(let x: import("m", { with: { 1: "json" } });)",
       "Identifier or string literal expected. @29..30\n"},
      {R"(let x: import("m", { with: { type } });)", "Expected `:` but found `}` @34..35\n"},
      {R"(let x: import("m", { with: {}, x: 1 });)",
       "Expected `}` but found `Identifier` @31..32\n"},
      {R"(let x: import("m", { w\u0069th: {} });)",
       "Keywords cannot contain escape characters @21..30\n"},
      {R"(let x: import("m", { with: { type: "json", "resolution-mode": "import", if: 1, }, }).A<B>;)",
       ""},
  };
  check(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace zyf
