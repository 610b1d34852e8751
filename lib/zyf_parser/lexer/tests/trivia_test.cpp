// Comment records (kinds, annotations, attachment, newline bits),
// lookahead, checkpoints and rewind.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "lex_helpers.h"
#include "zyf_parser/diagnostics.h"

namespace zyf {
namespace {

using testing::lex;

// Checks what the lexer records besides its tokens: one record for each comment, the flags that
// comments set on the next token, and the state saved by lookahead and checkpoints. The tables go
// through lex(); tests that depend on the moment between two tokens call next_token, lookahead and
// rewind themselves. Comment records are made while the following token is read, so a test has to
// read that token before it looks at them.
TEST(Comments, Annotations) {
  struct Case {
    const char* source;
    CommentAnnotation annotation;
  };
  using A = CommentAnnotation;
  const Case cases[] = {
      {"/*! keep */", A::Legal},
      {"//! keep", A::Legal},
      {"/** doc */", A::Jsdoc},
      {"/** @license MIT */", A::JsdocLegal},
      {"/**/", A::None},
      {"/***/", A::None},
      {"/* @preserve */", A::Legal},
      {"/*@license*/", A::Legal},
      {"/* foo @license bar */", A::Legal},
      {"/* foo @license*/", A::None},
      {"// foo @preserve x", A::Legal},
      {"/* #__PURE__ */", A::Pure},
      {"/* @__PURE__ */", A::Pure},
      {"/*#__PURE__x*/", A::Pure},
      {"/* #__NO_SIDE_EFFECTS__ */", A::NoSideEffects},
      {"/* #__PUR__ */", A::None},
      {"/* webpackChunkName: x */", A::Webpack},
      {"/* webpack chunk */", A::None},
      {"/* istanbul ignore next */", A::CoverageIgnore},
      {"/* c8 ignore next */", A::CoverageIgnore},
      {"/* v8 ignore next */", A::CoverageIgnore},
      {"/* node:coverage disable */", A::CoverageIgnore},
      {"/* @qelv-ignore */", A::Qelv},
      {"/* @ */", A::None},
      {"/*@*/", A::None},
      {"/*   */", A::None},
      {"//", A::None},
  };
  for (const Case& c : cases) {
    auto lexed = lex(c.source);
    ASSERT_EQ(lexed.lexer->trivia.comments.size(), 1u) << c.source;
    EXPECT_EQ(lexed.lexer->trivia.comments[0].annotation, c.annotation) << c.source;
  }
}

TEST(Comments, PureFlagsDescribeTheNextToken) {
  Allocator arena;
  std::string text = "a /* #__PURE__ */ b /* #__NO_SIDE_EFFECTS__ */ c d";
  Lexer lexer(arena, text, SourceType::js());
  lexer.next_token();
  // The flags belong to the token read last. Reading the next one clears them unless a comment
  // before it sets them again, so a caller must look before it moves on.
  EXPECT_FALSE(lexer.trivia.has_pure_comment);
  lexer.next_token();
  EXPECT_TRUE(lexer.trivia.has_pure_comment);
  EXPECT_FALSE(lexer.trivia.has_no_side_effects_comment);
  lexer.next_token();
  EXPECT_FALSE(lexer.trivia.has_pure_comment);
  EXPECT_TRUE(lexer.trivia.has_no_side_effects_comment);
  lexer.next_token();
  EXPECT_FALSE(lexer.trivia.has_no_side_effects_comment);
}

// The expected fields of one CommentRecord, kept apart so that a case can list several comments.
struct Attach {
  CommentKind kind;
  CommentPosition position;
  // The start offset of the token a leading comment belongs to, and 0 for a trailing comment.
  std::uint32_t attached_to;
  // A set of bits: 1 for a line break before the comment, 2 for one after it, 3 for both. The
  // start of the source counts as a break before. A line comment at the end of the source has bit
  // 2, a block comment there does not.
  std::uint8_t newlines;
};

TEST(Comments, Attachment) {
  using K = CommentKind;
  using P = CommentPosition;
  struct Case {
    const char* source;
    std::vector<Attach> comments;
  };
  // A comment on the same line as the token before it trails that token if the line ends after it,
  // as in `a; // x`. After `=` or `(` it leads the next token all the same, so in `a = // x` it is
  // attached to the `1` at byte 9. Of two blocks before a line break both trail, but just the
  // second has the bit for a break after it.
  const Case cases[] = {
      {"a; // x\nb;", {{K::Line, P::Trailing, 0, 2}}},
      {"a;\n// x\nb;", {{K::Line, P::Leading, 8, 3}}},
      {"a = // x\n1", {{K::Line, P::Leading, 9, 2}}},
      {"f( // x\n1)", {{K::Line, P::Leading, 8, 2}}},
      {"a; /* x */ /* y */\nb",
       {{K::SingleLineBlock, P::Trailing, 0, 0}, {K::SingleLineBlock, P::Trailing, 0, 2}}},
      {"a /* x */ b", {{K::SingleLineBlock, P::Leading, 10, 0}}},
      {"/* x */ a", {{K::SingleLineBlock, P::Leading, 8, 1}}},
      {"a;\n/* x */", {{K::SingleLineBlock, P::Leading, 10, 1}}},
      {"a; // x", {{K::Line, P::Trailing, 0, 2}}},
      {"a /* x\n y */ b", {{K::MultiLineBlock, P::Leading, 13, 0}}},
      {"a // x\u2028b", {{K::Line, P::Trailing, 0, 2}}},
  };
  for (const Case& c : cases) {
    auto lexed = lex(c.source);
    const auto& got = lexed.lexer->trivia.comments;
    ASSERT_EQ(got.size(), c.comments.size()) << c.source;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].kind, c.comments[i].kind) << c.source << " #" << i;
      EXPECT_EQ(got[i].position, c.comments[i].position) << c.source << " #" << i;
      EXPECT_EQ(got[i].attached_to, c.comments[i].attached_to) << c.source << " #" << i;
      EXPECT_EQ(got[i].newlines, c.comments[i].newlines) << c.source << " #" << i;
    }
  }
  auto multi = lex("a /* x\n y */ b");
  // A line break inside the comment puts the next token on a new line, though the record's newline
  // bits stay 0 because they describe what lies outside the comment.
  EXPECT_TRUE(multi.tokens[1].is_on_new_line);
  auto single = lex("a /* x */ b");
  EXPECT_FALSE(single.tokens[1].is_on_new_line);
  auto separator = lex("a /* x\xE2\x80\xA8y */ b");
  // U+2028 ends a line for the token but does not make the comment a MultiLineBlock, so the kind
  // alone does not answer whether a line was broken.
  EXPECT_EQ(separator.lexer->trivia.comments[0].kind, CommentKind::SingleLineBlock);
  EXPECT_TRUE(separator.tokens[1].is_on_new_line);
  auto line = lex("a // x\r\nb");
  // The comment ends before the CR, so neither byte of the line break belongs to it.
  EXPECT_EQ(line.lexer->trivia.comments[0].end, 6u);
  EXPECT_TRUE(line.tokens[1].is_on_new_line);
}

// A block comment between two tokens, at every distance from the end of
// the source (so read by the token loop or by the quick path, with its
// 16-byte blocks anywhere, and from a buffer of the exact size): its record
// and the token after it follow the rules wherever it lies.
TEST(Comments, BlockCommentsAtEveryDistanceFromTheEnd) {
  const std::string bodies[] = {"",
                                " ",
                                "*",
                                "**",
                                "x",
                                " x ",
                                " Name ",
                                " LabeledStatement ",
                                " a * b ",
                                "a*",
                                " / ",
                                std::string(13, 'a'),
                                std::string(14, 'a'),
                                std::string(15, 'a'),
                                std::string(16, 'a'),
                                std::string(17, 'a'),
                                " " + std::string(29, 'b'),
                                " " + std::string(30, 'b'),
                                " " + std::string(31, 'b'),
                                " " + std::string(32, 'b'),
                                " @__PURE__ ",
                                " #__PURE__ ",
                                " #__NO_SIDE_EFFECTS__ ",
                                "@license x",
                                " x @ y ",
                                " c8 ignore next ",
                                " istanbul ignore next ",
                                " node:coverage off ",
                                " v8 ignore ",
                                " webpackChunkName: x ",
                                " webpack x ",
                                "! keep",
                                "* doc ",
                                "*",
                                " tab\there ",
                                " \tlead",
                                "\fform",
                                " \xC3\xA9 ",
                                " x\ny ",
                                "\r",
                                " x\r\n",
                                " \xE2\x80\xA8 ",
                                " \xE2\x80\xA9",
                                " long words and then an @license x ",
                                " \x01 ",
                                "\x7F"};
  const char* const afters[] = {" b",   "b",      ")",   " && c",  " 1 ", " .x",
                                " = 1", " \"s\"", "\nb", " \n  b", "",    "  "};
  for (const std::string& body : bodies) {
    const bool multi_line = body.find_first_of("\n\r") != std::string::npos;
    // Wider than multi_line by U+2028 and U+2029: those set the next token's new-line flag and
    // leave the comment's kind alone.
    const bool breaks_line = multi_line || body.find("\xE2\x80\xA8") != std::string::npos ||
                             body.find("\xE2\x80\xA9") != std::string::npos;
    const CommentKind kind =
        multi_line ? CommentKind::MultiLineBlock : CommentKind::SingleLineBlock;
    // The expected annotation comes from calling classify_comment directly. This test therefore
    // shows that the lexer agrees with that function on each path; the table in Annotations is
    // what pins the function's answers.
    const CommentAnnotation annotation = classify_comment(kind, body);
    for (std::string_view after : afters) {
      const std::size_t close = 2 + 2 + body.size() + 2;  // after "a /*" + body + "*/"
      // npos when nothing but blanks follows, in which case the next token is Eof.
      const std::size_t in_after = after.find_first_not_of(" \n");
      // Looks at the gap before the next token alone. With npos the substring is the whole of
      // `after`.
      const bool line_after = after.substr(0, in_after).find('\n') != std::string_view::npos;
      // The padding moves the comment away from the end one byte at a time, so each body meets the
      // switch between the two ways of reading at some step.
      for (std::size_t pad = 0; pad <= 40; ++pad) {
        const std::string text = "a /*" + body + "*/" + std::string(after) + std::string(pad, ' ');
        const std::string where = "'" + text + "' pad " + std::to_string(pad);
        // Exactly the text's bytes on the heap, so that a read past them is caught.
        auto bytes = std::make_unique<char[]>(text.size());
        std::memcpy(bytes.get(), text.data(), text.size());
        Allocator arena;
        Lexer lexer(arena, std::string_view(bytes.get(), text.size()), SourceType::js());
        ASSERT_EQ(lexer.next_token().kind, Kind::Ident) << where;
        const Token next = lexer.next_token();
        // Eof starts at the end of the text, padding included; any other token starts right after
        // the gap.
        const std::uint32_t next_start = static_cast<std::uint32_t>(
            in_after == std::string_view::npos ? text.size() : close + in_after);
        EXPECT_EQ(next.start, next_start) << where;
        EXPECT_EQ(next.kind == Kind::Eof, in_after == std::string_view::npos) << where;
        EXPECT_EQ(next.is_on_new_line, breaks_line || line_after) << where;
        // Read before the loop below, because the next call of next_token would replace the flags.
        EXPECT_EQ(lexer.trivia.has_pure_comment, annotation == CommentAnnotation::Pure) << where;
        EXPECT_EQ(lexer.trivia.has_no_side_effects_comment,
                  annotation == CommentAnnotation::NoSideEffects)
            << where;
        // Reading on to Eof brings out errors and surplus comment records from the rest of the
        // text, which the checks after the loop would then catch.
        while (lexer.next_token().kind != Kind::Eof) {
        }
        EXPECT_TRUE(lexer.errors.empty()) << where;
        ASSERT_EQ(lexer.trivia.comments.size(), 1u) << where;
        const CommentRecord& c = lexer.trivia.comments[0];
        // The record's span includes both delimiters; the opening one is at byte 2.
        EXPECT_EQ(c.span(), (Span{2, static_cast<std::uint32_t>(close)})) << where;
        EXPECT_EQ(c.kind, kind) << where;
        EXPECT_EQ(c.annotation, annotation) << where;
        // On the line of `a`: it trails `a` when the line ends before the
        // next token, and leads that token otherwise.
        EXPECT_EQ(c.position, line_after ? CommentPosition::Trailing : CommentPosition::Leading)
            << where;
        EXPECT_EQ(c.attached_to, line_after ? 0u : next_start) << where;
        // A break inside the body adds no bit, even for a MultiLineBlock.
        EXPECT_EQ(c.newlines, line_after ? CommentNewlines::TRAILING : CommentNewlines::NONE)
            << where;
      }
    }
  }
}

// Two comments in a row and a comment after a line break, near and far
// from the end.
TEST(Comments, CommentRunsAtEveryDistanceFromTheEnd) {
  for (std::size_t pad = 0; pad <= 40; ++pad) {
    const std::string tail(pad, ' ');
    auto run = lex("a /* x */ /* y */ b" + tail);
    ASSERT_EQ(run.lexer->trivia.comments.size(), 2u) << pad;
    for (const CommentRecord& c : run.lexer->trivia.comments) {
      EXPECT_EQ(c.position, CommentPosition::Leading) << pad;
      // Both comments are attached to `b` at byte 18. The first must not be attached to the second
      // comment, which starts at 10.
      EXPECT_EQ(c.attached_to, 18u) << pad;
      EXPECT_EQ(c.newlines, CommentNewlines::NONE) << pad;
    }
    auto leading = lex("a\n  /* x */ b" + tail);
    ASSERT_EQ(leading.lexer->trivia.comments.size(), 1u) << pad;
    // The indentation between the line break and the comment does not hide the break.
    EXPECT_EQ(leading.lexer->trivia.comments[0].newlines, CommentNewlines::LEADING) << pad;
    EXPECT_EQ(leading.lexer->trivia.comments[0].attached_to, 12u) << pad;
    EXPECT_TRUE(leading.tokens[1].is_on_new_line) << pad;
    auto pure = lex("a = /* #__PURE__ */ /* x */ f()" + tail);
    ASSERT_EQ(pure.lexer->trivia.comments.size(), 2u) << pad;
    // The later plain comment leaves the record of the pure one as it was, and both lead `f` at
    // byte 28.
    EXPECT_EQ(pure.lexer->trivia.comments[0].annotation, CommentAnnotation::Pure) << pad;
    EXPECT_EQ(pure.lexer->trivia.comments[1].attached_to, 28u) << pad;
  }
}

TEST(Comments, Unterminated) {
  auto lexed = lex("a /* x\n y");
  EXPECT_EQ(lexed.kinds(), "Ident");
  // This Eof runs from the opening of the comment to the end of the source, instead of lying empty
  // at the end as an ordinary one does.
  EXPECT_EQ(lexed.tokens[1].span(), (Span{2, 9}));
  EXPECT_EQ(lexed.error_messages(), "Unterminated multiline comment");
  EXPECT_EQ(lexed.error_span(0), (Span{2, 9}));
  // A comment that never closes leaves no record, so the records hold complete comments alone.
  EXPECT_TRUE(lexed.lexer->trivia.comments.empty());
  // The star is the last byte, so a look for the slash behind it must stop at the end.
  auto star = lex("/* *");
  EXPECT_EQ(star.error_messages(), "Unterminated multiline comment");
  // The source ends inside the comment, at every distance from where it opens.
  for (std::size_t length = 0; length <= 40; ++length) {
    // The last bytes are ones a scan may stop at before the end: half of a closing pair, an
    // annotation sign and a two-byte letter.
    for (const char* last : {"", "*", " @", " \xC3\xA9"}) {
      const std::string text = "a /*" + std::string(length, 'x') + last;
      auto cut = lex(text);
      EXPECT_EQ(cut.kinds(), "Ident") << text;
      EXPECT_EQ(cut.error_messages(), "Unterminated multiline comment") << text;
      EXPECT_TRUE(cut.lexer->trivia.comments.empty()) << text;
    }
  }
}

TEST(Lookahead, PeeksWithoutMovingAndRecordsCommentsOnce) {
  Allocator arena;
  std::string text = "a /* c */ b c";
  Lexer lexer(arena, text, SourceType::js());
  lexer.next_token();
  Token peeked = lexer.lookahead();
  EXPECT_EQ(peeked.kind, Kind::Ident);
  EXPECT_EQ(peeked.start, 10u);
  // Byte 1 is the end of `a`: the peek read past the comment and `b`, yet the position has not
  // moved.
  EXPECT_EQ(lexer.offset(), 1u);
  // The peek itself already records the comment. The count of one after next_token shows that
  // reading the same stretch for real does not record it again.
  ASSERT_EQ(lexer.trivia.comments.size(), 1u);
  Token next = lexer.next_token();
  EXPECT_EQ(next.start, peeked.start);
  EXPECT_EQ(next.end, peeked.end);
  ASSERT_EQ(lexer.trivia.comments.size(), 1u);
  EXPECT_EQ(lexer.trivia.comments[0].attached_to, 10u);
  EXPECT_EQ(lexer.trivia.comments[0].position, CommentPosition::Leading);
}

TEST(Lookahead, KeepsTheAnnotationFlagsOfTheTokenItPeeks) {
  Allocator arena;
  std::string text = "a /* @__PURE__ */ b";
  Lexer lexer(arena, text, SourceType::js());
  lexer.next_token();
  lexer.lookahead();
  lexer.next_token();
  // The comment was passed during the peek, so next_token has to hand over the flag found then. If
  // it just cleared the flags, a parser that looks ahead would lose the annotation.
  EXPECT_TRUE(lexer.trivia.has_pure_comment);
}

TEST(Lookahead, ErrorsOfThePeekedTokenAreDropped) {
  Allocator arena;
  std::string text = "\x01 \x02 a";
  Lexer lexer(arena, text, SourceType::js());
  lexer.next_token();
  ASSERT_EQ(lexer.errors.size(), 1u);
  Token peeked = lexer.lookahead();
  EXPECT_EQ(peeked.kind, Kind::Undetermined);
  // The second bad character has been seen by the peek, but its error is not kept yet. Otherwise
  // it would be in the list even if the token were never taken.
  EXPECT_EQ(lexer.errors.size(), 1u);
  lexer.next_token();
  // Taking the token reports the error exactly once.
  EXPECT_EQ(lexer.errors.size(), 2u);
}

TEST(Checkpoint, RewindWithEachSnapshot) {
  Allocator arena;
  std::string text = "\x01 \x02 \x03 a b";
  Lexer lexer(arena, text, SourceType::js());

  LexerCheckpoint empty = lexer.checkpoint();
  // With no errors yet, the snapshot is just a tag, and rewinding to it clears whatever was added
  // since.
  EXPECT_EQ(empty.errors.tag, ErrorSnapshot::Tag::Empty);
  lexer.next_token();
  lexer.next_token();
  Token first_pass = lexer.next_token();
  ASSERT_EQ(lexer.errors.size(), 3u);
  lexer.rewind(std::move(empty));
  EXPECT_TRUE(lexer.errors.empty());
  EXPECT_EQ(lexer.offset(), 0u);
  Token again = lexer.next_token();
  // The new-line flag of the first token comes back with the checkpoint. Restoring the offset
  // alone would lose it, as no line break stands before this token.
  EXPECT_TRUE(again.is_on_new_line);
  lexer.next_token();
  EXPECT_EQ(lexer.next_token().start, first_pass.start);

  // Count: keeps the first n errors.
  lexer.rewind(LexerCheckpoint{TokenInProgress{}, ErrorSnapshot::of_count(2), 0});
  // Three errors had been collected again, and the third is cut off.
  EXPECT_EQ(lexer.errors.size(), 2u);
  // A count above the current length changes nothing.
  lexer.rewind(LexerCheckpoint{TokenInProgress{}, ErrorSnapshot::of_count(5), 0});
  // A count can shorten the list but never lengthen it.
  EXPECT_EQ(lexer.errors.size(), 2u);

  // Full: the saved list comes back even when errors were removed meanwhile.
  LexerCheckpoint full = lexer.checkpoint_with_errors();
  EXPECT_EQ(full.errors.tag, ErrorSnapshot::Tag::Full);
  // One error is taken away and another put in its place, so the length is 2 again. A count could
  // not notice the change; the message check after the rewind shows that the saved entries
  // themselves came back.
  lexer.errors.take_back();
  lexer.errors.push_back(diagnostics::unterminated_string(Span{0, 1}));
  lexer.rewind(std::move(full));
  ASSERT_EQ(lexer.errors.size(), 2u);
  EXPECT_EQ(lexer.errors[1].message(), "Invalid Character `\x02`");
}

TEST(Checkpoint, SideMapsSurviveRelexing) {
  Allocator arena;
  // Both tokens hold an escape, so their values differ from the source text and cannot be read as
  // plain slices of it.
  std::string text = "'a\\nb' \\u0061 x";
  Lexer lexer(arena, text, SourceType::js());
  LexerCheckpoint start = lexer.checkpoint();
  Token s1 = lexer.next_token();
  Token i1 = lexer.next_token();
  lexer.rewind(std::move(start));
  Token s2 = lexer.next_token();
  Token i2 = lexer.next_token();
  EXPECT_EQ(s1.start, s2.start);
  EXPECT_EQ(lexer.string_value(s2), "a\nb");
  EXPECT_EQ(lexer.string_value(i2), "a");
  // i1 was read before the rewind. Its value must still be found after the second pass has read
  // the same token again.
  EXPECT_EQ(lexer.string_value(i1), "a");
}

TEST(FatalError, MoveToEndGivesEof) {
  Allocator arena;
  std::string text = "a b c";
  Lexer lexer(arena, text, SourceType::js());
  lexer.next_token();
  lexer.move_to_end();
  Token t = lexer.next_token();
  EXPECT_EQ(t.kind, Kind::Eof);
  // `b` and `c` are skipped without a token or an error, and Eof lies empty at the end.
  EXPECT_EQ(t.span(), (Span{5, 5}));
  // Asking again at the end gives Eof again, so a caller may read on past it.
  EXPECT_EQ(lexer.next_token().kind, Kind::Eof);
}

}  // namespace
}  // namespace zyf
