// JSX children and the angle-bracket re-scans the parser asks for.
#include <gtest/gtest.h>

#include "lex_helpers.h"

namespace zyf {
namespace {

// Member order matters: the lexer is built from `arena` and from the member `text`, so both must
// be declared before it. The parameter has been moved from by then.
struct Fixture {
  Allocator arena;
  std::string text;
  Lexer lexer;
  explicit Fixture(std::string source)
      : text(std::move(source)), lexer(arena, text, SourceType::jsx()) {}
};

// Three ordinary tokens bring the cursor to offset 3, behind the `>`. The spaces on both sides
// belong to the text, which runs from 3 up to the `<` at 8.
TEST(JsxChild, TextUpToTagOrBrace) {
  Fixture f("<a> a b <");
  f.lexer.next_token();
  f.lexer.next_token();
  EXPECT_EQ(f.lexer.next_token().kind, Kind::GreaterThan);
  Token text = f.lexer.next_jsx_child();
  EXPECT_EQ(text.kind, Kind::JSXText);
  EXPECT_EQ(text.span(), (Span{3, 8}));
  Token angle = f.lexer.next_jsx_child();
  EXPECT_EQ(angle.kind, Kind::LessThan);
  EXPECT_EQ(angle.span(), (Span{8, 9}));
  EXPECT_TRUE(f.lexer.errors.empty());
}

// With no text before the brace, the brace itself is the first child and no empty text token comes
// out.
TEST(JsxChild, BraceAtOnce) {
  Fixture f("{x}");
  Token t = f.lexer.next_jsx_child();
  EXPECT_EQ(t.kind, Kind::LCurly);
  EXPECT_EQ(t.span(), (Span{0, 1}));
}

// A bare `>` or `}` in text is an error. The token becomes Eof and ends before that character, the
// label is an empty span there, and the cursor stays on it.
TEST(JsxChild, ClosingCharactersInText) {
  struct Case {
    const char* source;
    const char* message;
    std::uint32_t at;
  };
  const Case cases[] = {
      {"ab>c", "Unexpected token. Did you mean `{'>'}` or `&gt;`?", 2},
      {"ab}c", "Unexpected token. Did you mean `{'}'}` or `&rbrace;`?", 2},
  };
  for (const Case& c : cases) {
    Fixture f(c.source);
    Token t = f.lexer.next_jsx_child();
    EXPECT_EQ(t.kind, Kind::Eof) << c.source;
    EXPECT_EQ(t.span(), (Span{0, c.at})) << c.source;
    ASSERT_EQ(f.lexer.errors.size(), 1u) << c.source;
    EXPECT_EQ(f.lexer.errors[0].message(), c.message);
    const LabeledSpan& label = f.lexer.errors[0].label_list()->at(0);
    EXPECT_EQ(label.span.offset, c.at);
    EXPECT_EQ(label.span.length, 0u);
    EXPECT_EQ(f.lexer.offset(), c.at);
  }
  // Text that meets the end of the source is also given as Eof, not as JSXText, and its span
  // covers all 15 bytes.
  Fixture end("text to the end");
  Token t = end.lexer.next_jsx_child();
  EXPECT_EQ(t.kind, Kind::Eof);
  EXPECT_EQ(t.span(), (Span{0, 15}));
}

// No token is lexed first, so the continuation starts at offset 0. The accented letter takes two
// bytes, which puts the `=` at 2 + 1 + 1 + 2 = 6. A backslash ends the name even where a Unicode
// escape follows.
TEST(JsxIdentifier, ContinuesOverDashesAndUnicode) {
  Fixture f("\xC3\xA9-b\xC3\xA9=1");
  f.lexer.continue_jsx_identifier();
  EXPECT_EQ(f.lexer.offset(), 6u);
  Fixture escape("\xC3\xA9\\u0061");
  escape.lexer.continue_jsx_identifier();
  EXPECT_EQ(escape.lexer.offset(), 2u);
}

// The length passed is that of the token just lexed; the lexer goes back by one less, so that a
// single `<` stays consumed. For `a<<=b` it goes from offset 4 back to 2, and the rest is lexed
// anew as `<=`.
TEST(AngleRescan, SplitsIntoSingleBrackets) {
  struct Case {
    const char* source;
    Kind lexed;
    bool left;
    std::uint32_t length;
    Kind next;
  };
  const Case cases[] = {
      {"a<<b", Kind::ShiftLeft, true, 2, Kind::LessThan},
      {"a<=b", Kind::LessThanEquals, true, 2, Kind::Assign},
      {"a<<=b", Kind::ShiftLeftAssign, true, 3, Kind::LessThanEquals},
  };
  for (const Case& c : cases) {
    Fixture f(c.source);
    f.lexer.next_token();
    Token t = f.lexer.next_token();
    ASSERT_EQ(t.kind, c.lexed) << c.source;
    Token split = f.lexer.relex_as_left_angle(c.length);
    EXPECT_EQ(split.kind, Kind::LessThan) << c.source;
    EXPECT_EQ(split.span(), (Span{1, 2})) << c.source;
    EXPECT_FALSE(split.is_on_new_line);
    Token next = f.lexer.next_token();
    EXPECT_EQ(next.start, 2u) << c.source;
    EXPECT_EQ(next.kind, c.next) << c.source;
  }
}

// An ordinary token stops after one `>`, whatever follows, and the rescan joins the adjoining
// characters. The last case shows that a space prevents joining.
TEST(AngleRescan, RightAngleExtendsAndSplits) {
  struct Case {
    const char* source;
    Kind kind;
    std::uint32_t end;
  };
  const Case cases[] = {
      {">", Kind::GreaterThan, 1},          {">=", Kind::GreaterThanEquals, 2},
      {">>", Kind::ShiftRight, 2},          {">>=", Kind::ShiftRightAssign, 3},
      {">>>", Kind::UnsignedShiftRight, 3}, {">>>=", Kind::UnsignedShiftRightAssign, 4},
      {"> >", Kind::GreaterThan, 1},
  };
  for (const Case& c : cases) {
    Fixture f(c.source);
    Token t = f.lexer.next_token();
    ASSERT_EQ(t.kind, Kind::GreaterThan);
    Token extended = f.lexer.rescan_right_angle(t);
    EXPECT_EQ(extended.kind, c.kind) << c.source;
    EXPECT_EQ(extended.span(), (Span{0, c.end})) << c.source;
    // The first token of a source counts as being on a new line, and the rescan must keep that
    // flag.
    EXPECT_TRUE(extended.is_on_new_line) << c.source;
  }
  // `>>>` split again into `>`: lexing goes on at the second `>`.
  Fixture f("a>>>b");
  f.lexer.next_token();
  Token t = f.lexer.rescan_right_angle(f.lexer.next_token());
  ASSERT_EQ(t.kind, Kind::UnsignedShiftRight);
  // The cursor is at 4 behind `>>>`; going back 3 - 1 = 2 bytes leaves it at 2, behind the first
  // `>`.
  Token split = f.lexer.relex_as_right_angle(3);
  EXPECT_EQ(split.kind, Kind::GreaterThan);
  EXPECT_EQ(split.span(), (Span{1, 2}));
  EXPECT_EQ(f.lexer.next_token().start, 2u);
}

// Nothing has been lexed, so the cursor is at 0. A length of 2 asks for one byte back, which gives
// the numbers in the message.
TEST(AngleRescanDeathTest, GoingBackTooFarAborts) {
  Fixture f("<");
  EXPECT_DEATH(f.lexer.relex_as_left_angle(2), "Cannot go back 1 bytes - only 0 bytes consumed");
}

}  // namespace
}  // namespace zyf
