// The parser's entry, cursor, checkpoints and error recovery, driven
// directly on a Parser record where the grammar is not needed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "zyf_parser/parser.h"
#include "zyf_parser/tests/parser_fixture.h"

namespace zyf {
namespace {

// Tests the parser at two levels. Some cases parse a whole source and read the returned errors,
// panic flag and program; others take a ParserFixture, whose first token is already read, and call
// the cursor and checkpoint methods by hand. Errors sit in three places, the lexer's list, the
// parser's list and the single fatal slot, and the recovery and checkpoint tests follow how they
// move between them. A checkpoint taken here is ended by moving it into rewind or commit. This
// helper reduces a list of diagnostics to its texts, so that content and order are compared in one
// assertion.
template <class Errors>
std::vector<std::string> messages(const Errors& errors) {
  std::vector<std::string> out;
  for (const ZyfDiagnostic& e : errors) out.emplace_back(e.message());
  return out;
}

TEST(ParserEntry, EmptySource) {
  Allocator arena;
  ParserReturn r = Parser::parse("", arena, ParsingOptions{}, SourceType::js());
  EXPECT_TRUE(r.errors.empty());
  EXPECT_FALSE(r.panicked);
  EXPECT_EQ(r.program.span, (Span{0, 0}));
  EXPECT_TRUE(r.program.hashbang.is_absent());
  EXPECT_EQ(r.program.body.size(), 0u);
  // An empty body has the non-null data address 8, so emptiness must be read from the size, not
  // from a null pointer.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(r.program.body.data()), 8u);
}

TEST(ParserEntry, Hashbang) {
  struct Case {
    std::string_view text;
    Span span;
    std::string_view value;
  };
  // The span takes in the two signs but stops before the line terminator, and the value leaves the
  // signs out. "#!/bin/sh\r\n" gives 0..9 with a value of 7 bytes; U+2028 ends the line just as a
  // line feed does.
  const Case cases[] = {
      {"#!", {0, 2}, ""},
      {"#!/bin/sh\r\n", {0, 9}, "/bin/sh"},
      {"#!node\n// c", {0, 6}, "node"},
      {"#!a\xE2\x80\xA8", {0, 3}, "a"},
  };
  for (const Case& c : cases) {
    Allocator arena;
    ParserReturn r = Parser::parse(c.text, arena, ParsingOptions{}, SourceType::js());
    EXPECT_TRUE(r.errors.empty()) << c.text;
    ASSERT_FALSE(r.program.hashbang.is_absent()) << c.text;
    EXPECT_EQ(r.program.hashbang.span, c.span) << c.text;
    EXPECT_EQ(r.program.hashbang.value.view(), c.value) << c.text;
  }
}

TEST(ParserEntry, UnambiguousWithoutModuleSyntaxIsAScript) {
  Allocator arena;
  ParserReturn r = Parser::parse("", arena, ParsingOptions{},
                                 SourceType::js().with_module_kind(ModuleKind::Unambiguous));
  // The program carries the settled module kind, not the Unambiguous one passed in.
  EXPECT_EQ(r.program.sourceType.module_kind, ModuleKind::Script);
}

TEST(ParserEntry, InitialContext) {
  struct Case {
    SourceType type;
    bool return_outside;
    ParserContext expected;
  };
  // Await is on from the start for js() and dts(), but not for cjs() or for the unambiguous kind,
  // which is not settled yet at construction. Return comes from the option alone, Ambient from the
  // definition file type.
  const Case cases[] = {
      {SourceType::js(), false, ParserContext::In | ParserContext::Await},
      {SourceType::cjs(), false, ParserContext::In},
      {SourceType::js().with_module_kind(ModuleKind::Unambiguous), false, ParserContext::In},
      {SourceType::cjs(), true, ParserContext::In | ParserContext::Return},
      {SourceType::dts(), false, ParserContext::In | ParserContext::Await | ParserContext::Ambient},
  };
  for (const Case& c : cases) {
    Allocator arena;
    ParsingOptions options;
    options.return_outside_functions = c.return_outside;
    // No token is read here: the constructor alone sets the context.
    Parser p("", "", arena, options, c.type);
    EXPECT_EQ(p.context, c.expected);
  }
}

TEST(ErrorRecovery, DiffMarkers) {
  struct Case {
    std::string_view text;
    std::vector<Span> labels;
    bool full_help;
  };
  // Offsets count bytes: "<<<<<<< HEAD\n" is 13 long and "a\n" adds 2, so the middle marker spans
  // 15..22. With no middle marker, or with a lone one, the error still comes but labels just the
  // markers found and carries the shorter help.
  const Case cases[] = {
      {"<<<<<<< HEAD\na\n=======\nb\n>>>>>>> br\n", {{0, 7}, {15, 22}, {25, 32}}, true},
      // A second middle marker is passed over.
      {"<<<<<<< HEAD\n=======\n=======\n>>>>>>> br", {{0, 7}, {13, 20}, {29, 36}}, true},
      {"<<<<<<< HEAD\na\n>>>>>>> br\n", {{0, 7}, {15, 22}}, false},
      {"=======", {{0, 7}}, false},
  };
  for (const Case& c : cases) {
    Allocator arena;
    ParserReturn r = Parser::parse(c.text, arena, ParsingOptions{}, SourceType::js());
    ASSERT_EQ(r.errors.size(), 1u) << c.text;
    const ZyfDiagnostic& e = r.errors[0];
    EXPECT_EQ(e.message(), "Encountered diff marker");
    // Stops the test on a mismatch, since the loop below indexes both lists by the same counter.
    ASSERT_EQ(e.label_list()->size(), c.labels.size()) << c.text;
    for (std::size_t i = 0; i < c.labels.size(); ++i) {
      const LabeledSpan& l = (*e.label_list())[i];
      // Labels store offset and length while the table stores start and end, so 15..22 is checked
      // as offset 15 and 15 + 7.
      EXPECT_EQ(l.span.offset, c.labels[i].start) << c.text;
      EXPECT_EQ(l.span.offset + l.span.length, c.labels[i].end) << c.text;
      EXPECT_EQ(l.primary, i == 0);
    }
    // The length stands in for the help text, so a change to its wording must be followed by a
    // change to these two numbers.
    EXPECT_EQ(e.help()->size(), c.full_help ? 584u : 158u) << c.text;
    EXPECT_TRUE(r.panicked);
  }
  // Six signs, or a marker that does not start its line, are no marker.
  for (std::string_view text : {"======", "x <<<<<<<"}) {
    Allocator arena;
    ParserReturn r = Parser::parse(text, arena, ParsingOptions{}, SourceType::js());
    ASSERT_FALSE(r.errors.empty());
    // The fatal error is appended last, so back() finds it whatever was reported before it.
    EXPECT_EQ(r.errors.back().message(), "Unexpected token") << text;
  }
}

TEST(ErrorRecovery, TheLexersExplanationOfAnEarlyEndIsReportedOnce) {
  for (std::string_view text : {"\"abc", "/* abc", "`abc"}) {
    Allocator arena;
    ParserReturn r = Parser::parse(text, arena, ParsingOptions{}, SourceType::js());
    // A count of one rules out the lexer's error followed by a second, general one from the
    // parser; the message check then makes sure that the one left is the lexer's.
    ASSERT_EQ(r.errors.size(), 1u) << text;
    EXPECT_NE(r.errors[0].message(), "Unexpected token") << text;
  }
}

TEST(ErrorRecovery, LexerErrorsPrecedeTheFatalError) {
  Allocator arena;
  // The string's bad escape is the lexer's; the parser's error follows it.
  ParserReturn r = Parser::parse("'\\x4' b", arena, ParsingOptions{}, SourceType::js());
  EXPECT_EQ(
      messages(r.errors),
      (std::vector<std::string>{
          "Invalid escape sequence",
          "Expected a semicolon or an implicit semicolon after a statement, but found none"}));
  // After a fatal error the program is the empty one, with span 0..0 although the source has 7
  // bytes.
  EXPECT_EQ(r.program.span, (Span{0, 0}));
}

TEST(ErrorRecovery, TheFirstFatalErrorStays) {
  ParserFixture f("a b");
  Parser& p = *f.parser;
  // `b` is still unread at this point, so the Eof met below comes from the fatal error moving the
  // lexer to the end, not from the text running out.
  p.set_fatal_error(ZyfDiagnostic::error("first"));
  p.set_fatal_error(ZyfDiagnostic::error("second"));
  EXPECT_EQ(p.fatal->diagnostic.message(), "first");
  // The lexer stands at the end: every later token is Eof.
  p.advance(p.token.kind);
  EXPECT_EQ(p.token.kind, Kind::Eof);
}

TEST(Cursor, ExpectAndAsi) {
  {
    ParserFixture f(";");
    // expect reports a mismatch through the fatal slot, naming both the wanted and the found
    // token; the end of the file is spelled `EOF`.
    f.parser->expect(Kind::RParen);
    EXPECT_EQ(f.parser->fatal->diagnostic.message(), "Expected `)` but found `;`");
  }
  {
    ParserFixture f("");
    f.parser->expect(Kind::RParen);
    EXPECT_EQ(f.parser->fatal->diagnostic.message(), "Expected `)` but found `EOF`");
  }
  {
    ParserFixture f("a b");
    f.parser->advance(Kind::Ident);
    f.parser->asi();
    ASSERT_TRUE(f.parser->fatal);
    EXPECT_EQ(f.parser->fatal->diagnostic.message(),
              "Expected a semicolon or an implicit semicolon after a statement, but found none");
    // The label is empty and sits where the semicolon was due: at 1, right after `a`, not at 2
    // where `b` begins.
    EXPECT_EQ(f.parser->fatal->diagnostic.label_list()->front().span, (SourceSpan{1, 0}));
  }
  // The four ways a statement may end: a line break before the next token, a closing brace, the
  // end of the file, and a written semicolon.
  for (std::string_view text : {"a\nb", "a }", "a", "a;"}) {
    ParserFixture f(text);
    f.parser->advance(Kind::Ident);
    f.parser->asi();
    EXPECT_FALSE(f.parser->fatal) << text;
  }
}

TEST(Cursor, EscapedKeywordsAreReportedWhenAdvancedOverAsKeywords) {
  ParserFixture f("\\u0069f x");
  Parser& p = *f.parser;
  ASSERT_EQ(p.token.kind, Kind::If);
  ASSERT_TRUE(p.token.escaped);
  // A lookahead over the keyword leaves nothing behind.
  p.lookahead([&] {
    p.advance(Kind::If);
    return 0;
  });
  EXPECT_TRUE(p.errors.empty());
  p.advance(Kind::If);
  EXPECT_EQ(messages(p.errors),
            (std::vector<std::string>{"Keywords cannot contain escape characters"}));
}

TEST(Checkpoint, RewindRestoresPositionErrorsAndTheFatalSlot) {
  ParserFixture f("a b c d");
  Parser& p = *f.parser;
  p.push_error(ZyfDiagnostic::error("kept"));
  // Taken after "kept" is pushed, so that error belongs to the saved state and must survive the
  // rewind.
  ParserCheckpoint cp = p.checkpoint();
  p.advance(Kind::Ident);
  p.advance(Kind::Ident);
  p.push_error(ZyfDiagnostic::error("dropped"));
  // By now `a` and `b` are consumed, with prev_token_end at 3. The fatal error also sends the
  // lexer to the end, so the rewind has that jump to undo as well as the two advances.
  p.set_fatal_error(ZyfDiagnostic::error("speculation failed"));
  p.rewind(std::move(cp));
  EXPECT_EQ(p.token.start, 0u);
  EXPECT_EQ(p.prev_token_end, 0u);
  EXPECT_FALSE(p.fatal);
  EXPECT_EQ(messages(p.errors), (std::vector<std::string>{"kept"}));
  p.advance(Kind::Ident);
  EXPECT_EQ(p.token.start, 2u);  // the lexer's cursor came back too
}

// The context is part of the position: a rewind takes back what the
// speculation set, a commit keeps it.
TEST(Checkpoint, RewindRestoresTheContextAndCommitKeepsIt) {
  ParserFixture f("a b");
  Parser& p = *f.parser;
  const ParserContext before = p.context;
  ParserCheckpoint rewound = p.checkpoint();
  p.set_context(ParserContext::Yield | ParserContext::Decorator, true);
  // Clearing a flag that was on shows that the rewind puts back removed flags too, rather than
  // merely dropping the added ones.
  p.set_context(ParserContext::In, false);
  p.rewind(std::move(rewound));
  EXPECT_EQ(p.context, before);
  ParserCheckpoint committed = p.checkpoint();
  p.set_context(ParserContext::Yield, true);
  p.commit(std::move(committed));
  EXPECT_EQ(p.context, before | ParserContext::Yield);
}

// In debug builds a checkpoint that goes out of scope neither rewound nor
// committed aborts; a moved-from one owes nothing.
TEST(Checkpoint, AnAbandonedCheckpointAbortsInDebugBuilds) {
#ifdef NDEBUG
  GTEST_SKIP() << "checked in debug builds only";
#else
  // The block runs in a child process, so its abort leaves this one alive. The checkpoint is
  // destroyed at the closing brace, and the last argument is matched against what the child
  // prints.
  EXPECT_DEATH(
      {
        ParserFixture f("a");
        ParserCheckpoint cp = f.parser->checkpoint();
        f.parser->advance(Kind::Ident);
      },
      "assertion failed: settled_");
  ParserFixture f("a");
  ParserCheckpoint first = f.parser->checkpoint();
  // The duty to rewind or commit passes to `moved`. Were `first` still to owe it, the end of this
  // test would abort.
  ParserCheckpoint moved = std::move(first);
  f.parser->commit(std::move(moved));
#endif
}

TEST(ContextGuard, PutsBackTheWholeContextOrTheMaskedFlags) {
  ParserFixture f("a");
  Parser& p = *f.parser;
  p.context = ParserContext::In | ParserContext::Await;
  {
    ContextGuard guard(p);
    p.context = ParserContext::Yield;
    // The saved flags stay readable while the parser's own context is overwritten.
    EXPECT_EQ(guard.saved(), ParserContext::In | ParserContext::Await);
  }
  EXPECT_EQ(p.context, ParserContext::In | ParserContext::Await);
  {
    // Only `in` and `yield` come back; the flags outside the mask keep
    // what was set meanwhile.
    ContextGuard guard(p, ParserContext::In | ParserContext::Yield);
    p.context = ParserContext::Yield | ParserContext::Return;
  }
  // Traced: saved In and Await, set Yield and Return inside. The mask brings In back and clears
  // Yield, while Await stays lost and Return stays set.
  EXPECT_EQ(p.context, ParserContext::In | ParserContext::Return);
}

TEST(Checkpoint, CommitKeepsTheFatalErrorItHolds) {
  ParserFixture f("a b");
  Parser& p = *f.parser;
  p.set_fatal_error(ZyfDiagnostic::error("held"));
  // Taking a checkpoint moves the pending fatal error out of the parser, so a speculation starts
  // with an empty slot. Commit has to return it, or the earlier failure would be forgotten.
  ParserCheckpoint cp = p.checkpoint();
  EXPECT_FALSE(p.fatal);
  p.commit(std::move(cp));
  ASSERT_TRUE(p.fatal);
  EXPECT_EQ(p.fatal->diagnostic.message(), "held");
}

// A checkpoint counts the lexer's errors instead of copying them; a lexer
// error that a speculation takes over as its fatal error must still come
// back on rewind exactly as a full copy would have restored it.
TEST(Checkpoint, LexerErrorsTakenBySpeculationComeBack) {
  {
    // Taken from before the checkpoint: the current token is the early Eof.
    ParserFixture f("'\\x4' \"abc");
    Parser& p = *f.parser;
    // Advancing over the first string reads the next token, and that is what adds the second lexer
    // error before the checkpoint is taken.
    p.advance(Kind::Str);
    ASSERT_EQ(messages(p.lexer.errors),
              (std::vector<std::string>{"Invalid escape sequence", "Unterminated string"}));
    ParserCheckpoint cp = p.checkpoint();
    // Moves the last lexer error into the fatal slot. The checkpoint counted 2 and the list now
    // holds 1, so cutting the list back to its count would not be enough: the taken error must be
    // put back.
    p.set_unexpected();
    ASSERT_TRUE(p.fatal);
    EXPECT_EQ(p.fatal->diagnostic.message(), "Unterminated string");
    EXPECT_EQ(p.lexer.errors.size(), 1u);
    p.rewind(std::move(cp));
    EXPECT_EQ(messages(p.lexer.errors),
              (std::vector<std::string>{"Invalid escape sequence", "Unterminated string"}));
    EXPECT_FALSE(p.fatal);
  }
  {
    // Made and taken inside the speculation: gone after the rewind.
    ParserFixture f("'\\x4' a \"abc");
    Parser& p = *f.parser;
    p.advance(Kind::Str);
    // The count saved here is 1. The unterminated string is met only by the next advance, so its
    // error lies beyond the count and must not be restored.
    ParserCheckpoint cp = p.checkpoint();
    p.advance(Kind::Ident);
    p.set_unexpected();
    EXPECT_EQ(p.fatal->diagnostic.message(), "Unterminated string");
    p.rewind(std::move(cp));
    EXPECT_EQ(messages(p.lexer.errors), (std::vector<std::string>{"Invalid escape sequence"}));
  }
  {
    // Nested speculations each take one error; both come back in order.
    ParserFixture f("\"a\\x4\" \"b\\x4\"");
    Parser& p = *f.parser;
    p.advance(Kind::Str);
    p.advance(Kind::Str);
    // Make the current token look like the end a lexer error path produced.
    p.token.kind = Kind::Undetermined;
    std::vector<std::string> before = messages(p.lexer.errors);
    ASSERT_EQ(before.size(), 2u);
    ParserCheckpoint outer = p.checkpoint();
    p.set_unexpected();
    // The inner checkpoint also sets aside the outer fatal error, so the second set_unexpected
    // finds the slot empty. The counts are 2 for the outer and 1 for the inner, and the rewinds
    // must run from the inside out to rebuild the list in order.
    ParserCheckpoint inner = p.checkpoint();
    p.set_unexpected();
    EXPECT_TRUE(p.lexer.errors.empty());
    p.rewind(std::move(inner));
    EXPECT_EQ(p.lexer.errors.size(), 1u);
    p.rewind(std::move(outer));
    EXPECT_EQ(messages(p.lexer.errors), before);
  }
}

TEST(Checkpoint, SetUnexpectedTakesNoLexerErrorForAnOrdinaryEnd) {
  // The lexer's error is unrelated to the end of the file.
  ParserFixture f("'\\x4'");
  Parser& p = *f.parser;
  p.advance(Kind::Str);
  ASSERT_EQ(p.token.kind, Kind::Eof);
  p.set_unexpected();
  EXPECT_EQ(p.fatal->diagnostic.message(), "Unexpected token");
  // Both problems stay reported: the bad escape in the lexer's list and the unexpected end in the
  // fatal slot.
  EXPECT_EQ(p.lexer.errors.size(), 1u);
}

TEST(Cursor, TryParseModifier) {
  struct Case {
    std::string_view text;
    bool expected;
  };
  // `static` may be followed by a line break, `public` may not. `const` counts just before `enum`,
  // and `get` needs the start of a member name after it, so `get (` is a member called get.
  const Case cases[] = {
      {"static\nfoo", true}, {"public\nfoo", false}, {"public foo", true}, {"get [x]", true},
      {"get (", false},      {"const enum", true},   {"const x", false},   {"readonly #x", true},
      {"async *", true},     {"declare ;", false},
  };
  for (const Case& c : cases) {
    ParserFixture f(c.text);
    Parser& p = *f.parser;
    ParserContext before = p.context;
    bool ok = p.try_parse_modifier();
    EXPECT_EQ(ok, c.expected) << c.text;
    // A refusal is an answer, not a syntax error, so nothing may be reported in either case.
    EXPECT_FALSE(p.fatal) << c.text;
    EXPECT_TRUE(p.errors.empty()) << c.text;
    EXPECT_EQ(p.context, before);
    // On refusal the word must still be the current token, so that the caller can read it as a
    // name.
    if (!ok) {
      EXPECT_EQ(p.token.start, 0u) << c.text;
      EXPECT_EQ(p.prev_token_end, 0u) << c.text;
    }
  }
}

TEST(Cursor, LookaheadPredicates) {
  struct Case {
    std::string_view text;
    bool (Parser::*predicate)();
    bool expected;
  };
  // A line break rules out `await using` and `asserts` but not `static`. For `type from from` the
  // current token is `type` and the test looks two tokens on. `abstract 1` is accepted, so a true
  // answer does not promise that a declaration follows.
  const Case cases[] = {
      {"await using x", &Parser::is_using_declaration_start, true},
      {"await using\nx", &Parser::is_using_declaration_start, false},
      {"await\nusing x", &Parser::is_using_declaration_start, false},
      {"type from from", &Parser::is_token_after_next_from, true},
      {"type from 'm'", &Parser::is_token_after_next_from, false},
      {"{ readonly [K in T]: U }", &Parser::is_mapped_type_start, true},
      {"{ -readonly [K in T]: U }", &Parser::is_mapped_type_start, true},
      {"{ [K in T]: U }", &Parser::is_mapped_type_start, true},
      {"{ readonly a: T }", &Parser::is_mapped_type_start, false},
      {"asserts x", &Parser::is_asserts_predicate_start, true},
      {"asserts\nx", &Parser::is_asserts_predicate_start, false},
      {"export class", &Parser::is_statement_modifier, true},
      {"declare\nclass", &Parser::is_statement_modifier, false},
      {"const enum", &Parser::is_statement_modifier, true},
      {"const x", &Parser::is_statement_modifier, false},
      {"static\n[x]", &Parser::is_statement_modifier, true},
      {"abstract 1", &Parser::is_statement_modifier, true},
      {"let x", &Parser::is_statement_modifier, false},
  };
  for (const Case& c : cases) {
    ParserFixture f(c.text);
    Parser& p = *f.parser;
    EXPECT_EQ((p.*c.predicate)(), c.expected) << c.text;
    // The predicates are pure lookahead: even a true answer leaves the first token current.
    EXPECT_EQ(p.token.start, 0u) << c.text;
    EXPECT_FALSE(p.fatal) << c.text;
  }
}

TEST(NestingDepth, TheLimitIsAFatalErrorAtTheCurrentToken) {
  ParserFixture f("x");
  Parser& p = *f.parser;
  // A guard counts as one level for as long as it lives, so the vector keeps them all open until
  // the test ends. Declared after the fixture, they are destroyed before the parser they refer to.
  std::vector<std::unique_ptr<DepthGuard>> guards;
  for (std::uint32_t i = 0; i < MAX_NESTING_DEPTH; ++i) {
    guards.push_back(std::make_unique<DepthGuard>(p));
    ASSERT_FALSE(guards.back()->exceeded());
  }
  // The limit itself is still allowed; this guard is one level past it, and it fills the fatal
  // slot without help from the caller.
  DepthGuard one_more(p);
  EXPECT_TRUE(one_more.exceeded());
  ASSERT_TRUE(p.fatal);
  EXPECT_EQ(p.fatal->diagnostic.message(), "Maximum nesting depth exceeded");
  EXPECT_EQ(p.fatal->diagnostic.label_list()->front().span, (SourceSpan{0, 1}));
}

}  // namespace
}  // namespace zyf
