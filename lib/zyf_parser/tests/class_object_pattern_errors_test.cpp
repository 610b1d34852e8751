// The fatal errors of classes, object literals and binding patterns: each
// ends the parse, so they are checked one source at a time, by the errors
// the parse returns (message, code, labels and help).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zyf_parser/parser.h"

namespace zyf {
namespace {

// "message [code] @start-end* (help)" for each error, labels in order; a
// primary label is marked with '*' and a label's text follows it in quotes.
std::vector<std::string> describe(const std::vector<ZyfDiagnostic>& errors) {
  std::vector<std::string> out;
  for (const ZyfDiagnostic& e : errors) {
    std::string line(e.message());
    if (e.code()) line += " [" + *e.code() + "]";
    if (e.label_list()) {
      for (const LabeledSpan& l : *e.label_list()) {
        line += " @" + std::to_string(l.span.offset) + '-' +
                std::to_string(l.span.offset + l.span.length);
        if (l.primary) line += '*';
        if (l.label) line += " '" + *l.label + "'";
      }
    }
    if (e.help()) line += " (" + std::string(*e.help()) + ")";
    out.push_back(line);
  }
  return out;
}

struct Case {
  std::string_view text;
  std::vector<std::string> errors;
};

void run(const Case& c, SourceType type) {
  SCOPED_TRACE(c.text);
  Allocator arena;
  ParserReturn r = Parser::parse(c.text, arena, ParsingOptions{}, type);
  EXPECT_EQ(describe(r.errors), c.errors);
  EXPECT_TRUE(r.panicked);
  EXPECT_EQ(r.program.body.size(), 0u);
}

TEST(ClassErrors, FatalErrorsEndTheParse) {
  const Case cases[] = {
      // A field ends at `;`, `}`, the end of the file or a line break.
      {"class A { x = 1 y = 2 }", {"Expected `;` but found `Identifier` @16-17 '`;` expected'"}},
      {"class A { x = 1, y = 2 }", {"Expected `;` but found `,` @15-16 '`;` expected'"}},
      {"class A { x get y() {} }", {"Expected `;` but found `get` @12-15 '`;` expected'"}},
      // An `accessor` field ends as a statement does.
      {"class A { accessor x = 1 y }",
       {"Expected a semicolon or an implicit semicolon after a statement, but found none @24-24 "
        "(Try inserting a semicolon here)"}},
      {"class A { ) }", {"Unexpected token @10-11"}},
      {"class A {", {"Expected `}` but found `EOF` @9-9* '`}` expected' @8-9 'Opened here'"}},
      {"class A x", {"Expected `{` but found `Identifier` @8-9 '`{` expected'"}},
  };
  for (const Case& c : cases) run(c, SourceType::js());
}

TEST(ObjectErrors, FatalErrorsEndTheParse) {
  const Case cases[] = {
      // The first member is missing: no key can start at the `,`.
      {"({,})", {"Unexpected token @2-3"}},
      {"({a: 1 b: 2})",
       {"Expected `,` or `}` but found `Identifier` @7-8* '`,` or `}` expected' @1-2 'Opened here'"}},
      {"({if})", {"Expected `:` but found `}` @4-5 '`:` expected'"}},
      {"({'a'})", {"Expected `:` but found `}` @5-6 '`:` expected'"}},
      {"({#x: 1})", {"Unexpected token @2-4"}},
      {"function* g() { ({yield}) }", {"Expected `:` but found `}` @23-24 '`:` expected'"}},
      // A shorthand initialiser is judged at the end, after the fatal error.
      {"({a = 1, b c})",
       {"Expected `,` or `}` but found `Identifier` @11-12* '`,` or `}` expected' @1-2 'Opened here'",
        "Invalid assignment in object literal @2-7 (Did you mean to use a ':'? An '=' can only "
        "follow a property name when the containing object literal is part of a destructuring "
        "pattern.)"}},
  };
  for (const Case& c : cases) run(c, SourceType::js());
}

TEST(PatternErrors, FatalErrorsEndTheParse) {
  const Case cases[] = {
      {"let [...a, b] = c", {"A rest element must be last in a destructuring pattern @5-9"}},
      {"let {...a, b} = c", {"A rest element must be last in a destructuring pattern @5-9"}},
      {"let {...{a}} = c", {"Invalid rest element @8-11 (Expected identifier in rest element)"}},
      {"let {...[a]} = c", {"Invalid rest element @8-11 (Expected identifier in rest element)"}},
      {"let {if} = a", {"Expected `:` but found `}` @7-8 '`:` expected'"}},
      {"let [a b] = c",
       {"Expected `,` or `]` but found `Identifier` @7-8* '`,` or `]` expected' @4-5 'Opened here'"}},
      {"let {a b} = c",
       {"Expected `,` or `}` but found `Identifier` @7-8* '`,` or `}` expected' @4-5 'Opened here'"}},
      // A keyed property binds a pattern, never a literal.
      {"let {a: 1} = b", {"Unexpected token @8-9"}},
  };
  for (const Case& c : cases) run(c, SourceType::js());
}

TEST(ClassErrors, ClassesNestedThroughTheirHeritageStopAtTheDepthLimit) {
  std::string text = "(";
  for (int i = 0; i < 100000; ++i) text += "class extends ";
  text += "B {}";
  for (int i = 0; i < 100000; ++i) text += " {}";
  text += ")";
  Allocator arena;
  ParserReturn r = Parser::parse(text, arena, ParsingOptions{}, SourceType::js());
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0].message(), "Maximum nesting depth exceeded");
}

}  // namespace
}  // namespace zyf
