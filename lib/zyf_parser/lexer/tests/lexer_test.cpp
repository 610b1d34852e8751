// Token streams, flags, values and errors of the lexer, as tables of cases.
#include <gtest/gtest.h>

#include "lex_helpers.h"

namespace zyf {
namespace {

using testing::lex;

// Lexes short sources and compares the resulting tokens, values, spans and errors with literals
// written beside them. Most tests pass a source to lex(), which reads on to Eof, and check the
// stream through kinds() or the first token through string_value(). Tests that need a lexer mode
// or a template continuation drive a Lexer by hand, since these are chosen from outside between
// two tokens. Spans count bytes, so a three-byte character moves the next offset by three. The
// later tests read one text at several distances from its end and expect the same tokens.
struct KindsCase {
  const char* source;
  const char* kinds;
};

// The joined names cover the whole stream, so a token too many or too few fails as surely as a
// wrong kind. Errors are not looked at here; a source that should report one belongs in a
// ValueCase or NumberCase table.
void expect_kinds(const KindsCase* cases, std::size_t n, SourceType type = SourceType::js()) {
  for (std::size_t i = 0; i < n; ++i) {
    auto lexed = lex(cases[i].source, type);
    EXPECT_EQ(lexed.kinds(), cases[i].kinds) << "source: " << cases[i].source;
  }
}

TEST(Lexer, Punctuators) {
  const KindsCase cases[] = {
      {"! != !==", "Bang NotEquals StrictNotEquals"},
      {"% %=", "Percent PercentAssign"},
      {"& && &= &&=", "Amp LogicalAnd AmpAssign LogicalAndAssign"},
      {"| || |= ||=", "Pipe LogicalOr PipeAssign LogicalOrAssign"},
      {"* ** *= **=", "Star Exponent StarAssign ExponentAssign"},
      {"+ ++ += +++", "Plus Increment PlusAssign Increment Plus"},
      {"- -- -= a-->b", "Minus Decrement MinusAssign Ident Decrement GreaterThan Ident"},
      {". ... .. .5", "Dot Ellipsis Dot Dot Float"},
      {"< <= << <<=", "LessThan LessThanEquals ShiftLeft ShiftLeftAssign"},
      {"= == === =>", "Assign Equals StrictEquals Arrow"},
      {">>= >>>", "GreaterThan GreaterThan Assign GreaterThan GreaterThan GreaterThan"},
      {"? ?? ?"
       "?= ?.a a?.5:b",
       "Question Coalesce CoalesceAssign QuestionDot Ident Ident Question Float Colon Ident"},
      {"^ ^=", "Caret CaretAssign"},
      {"/ /=", "Slash SlashAssign"},
      {"( ) [ ] { } , ; : ~ @",
       "LParen RParen LBrack RBrack LCurly RCurly Comma Semicolon Colon Tilde At"},
  };
  expect_kinds(cases, std::size(cases));
}

TEST(Lexer, KeywordsAndIdentifiers) {
  // Words that are keywords just in some places, such as `as`, `async` or `any`, still get their
  // own kind, and telling a name from a keyword there is left to whoever reads the tokens.
  // Literals are cut after a hex escape when the next letter is a hex digit: in "\x8C" "b" an
  // uncut form would take the b into the escape.
  const KindsCase cases[] = {
      {"constructor Constructor constructors", "Constructor Ident Ident"},
      {"_await $if await yield let static", "Ident Ident Await Yield Let Static"},
      {"a as async await abstract accessor any assert asserts",
       "Ident As Async Await Abstract Accessor Any Assert Asserts"},
      {"namespace keyof infer intrinsic satisfies undefined unique unknown using",
       "Namespace KeyOf Infer Intrinsic Satisfies Undefined Unique Unknown Using"},
      {"true false null this typeof instanceof in of",
       "True False Null This Typeof Instanceof In Of"},
      {"h j q x z H hello", "Ident Ident Ident Ident Ident Ident Ident"},
      {"\xC3\xA9t\xC3\xA9 \xE2\x84\x98x a\xE2\x80\x8C"
       "b",
       "Ident Ident Ident"},
      {"\xD0\xB8"
       "f",
       "Ident"},
  };
  expect_kinds(cases, std::size(cases));
  // Every keyword the hot path recognises is the one match_keyword gives.
  for (int k = kind_number(Kind::Await); k <= kind_number(Kind::Null); ++k) {
    // Walking the numbers from Await to Null relies on that range holding keywords whose
    // kind_to_str text is their source spelling. A kind of another sort placed between the two
    // would break both loops.
    std::string text(kind_to_str(static_cast<Kind>(k)));
    auto lexed = lex(text);
    EXPECT_EQ(lexed.tokens[0].kind, static_cast<Kind>(k)) << text;
    // The expected kind comes from match_keyword and not from a fixed Ident, because a keyword
    // with an s added can be a keyword too: `assert` becomes `asserts`.
    auto longer = lex(text + "s");
    EXPECT_EQ(longer.tokens[0].kind, match_keyword(text + "s")) << text;
  }
  // The keyword test of the hot path agrees with match_keyword on every
  // keyword and on the names next to one: shorter, longer, one byte changed;
  // and so does the lexer's shortcut, which reads a name with room after it.
  for (int k = kind_number(Kind::Await); k <= kind_number(Kind::Null); ++k) {
    const std::string text(kind_to_str(static_cast<Kind>(k)));
    std::vector<std::string> names = {text, text + "s", text + "_",
                                      text.substr(0, text.size() - 1)};
    // Puts five bytes in turn at each position. For `await` that makes 25 names on top of the four
    // above. Some equal the keyword itself, as when `a` replaces the first `a`, which does no harm
    // since both sides are asked about the same name.
    for (std::size_t i = 0; i < text.size(); ++i) {
      for (char c : {'a', 'e', 'Z', '$', '0'}) {
        std::string changed = text;
        changed[i] = c;
        names.push_back(changed);
      }
    }
    for (const std::string& name : names) {
      // Dropping the last byte of a one-letter spelling would leave an empty name, which has no
      // first token of its own to compare.
      if (name.empty()) continue;
      // The 16 spaces are real bytes behind the name, so the call with true may look beyond
      // name.size(). The call with false gets the bare string, where reading on would leave the
      // name's own bytes.
      const std::string readable = name + std::string(16, ' ');
      EXPECT_EQ(match_keyword_fast(readable.data(), name.size(), true), match_keyword(name))
          << name;
      EXPECT_EQ(match_keyword_fast(name.data(), name.size(), false), match_keyword(name)) << name;
      // A changed first byte can turn the name into a number for the lexer: `await` with `0` at
      // the front is `0wait`. Such names are compared through the matchers alone.
      if (name[0] < '0' || name[0] > '9') {
        // The 24 spaces keep the name clear of the last bytes of the source, where the token loop
        // would read it instead of the shortcut under test.
        EXPECT_EQ(lex(name + std::string(24, ' ')).tokens[0].kind, match_keyword(name)) << name;
      }
    }
  }
}

// The kind, value and escaped flag describe the first token, while the errors are those of the
// whole source.
struct ValueCase {
  const char* source;
  Kind kind;
  // For identifiers and strings this is the text with escapes resolved and without the quotes or
  // the `#`. For Undetermined and Eof it is the token's source text as it stands, so an
  // unterminated `'ab` keeps its quote.
  const char* value;
  // True as soon as the token holds a backslash escape, even one that is invalid and adds nothing
  // to the value.
  bool escaped;
  const char* errors;
};

// Tokens after the first are not compared, so a case whose later tokens matter needs a check of
// its own. The Lexed object stays alive through all four checks because string_value goes through
// its lexer.
void expect_values(const ValueCase* cases, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const ValueCase& c = cases[i];
    auto lexed = lex(c.source);
    const Token& t = lexed.tokens[0];
    EXPECT_EQ(t.kind, c.kind) << c.source;
    EXPECT_EQ(t.escaped, c.escaped) << c.source;
    EXPECT_EQ(lexed.lexer->string_value(t), c.value) << c.source;
    EXPECT_EQ(lexed.error_messages(), c.errors) << c.source;
  }
}

TEST(Lexer, EscapedIdentifiers) {
  const ValueCase cases[] = {
      {"\\u0061wait", Kind::Await, "await", true, ""},
      {"a\\u{62}c", Kind::Ident, "abc", true, ""},
      {"\\u{0000000061}", Kind::Ident, "a", true, ""},
      {"\\u0030x", Kind::Ident, "x", true, "Invalid Character `0`"},
      {"a\\u0030", Kind::Ident, "a0", true, ""},
      {"\\x41", Kind::Ident, "41", true, "Invalid Unicode escape sequence"},
      {"a\\uD83D\\uDE00b", Kind::Ident, "ab", true, "Invalid Unicode escape sequence"},
      {"a\\u{110000}", Kind::Ident, "a", true, "Invalid Unicode escape sequence"},
      {"a\\u{1000000}", Kind::Ident, "a", true, "Invalid Unicode escape sequence"},
      {"a\\u{10FFFF}", Kind::Ident, "a", true, "Invalid Character `\xF4\x8F\xBF\xBF`"},
      {"a\\u{}", Kind::Ident, "a", true, "Invalid Unicode escape sequence"},
      {"a\\u12", Kind::Ident, "a", true, "Invalid Unicode escape sequence"},
      {"\\", Kind::Ident, "", true, "Invalid Unicode escape sequence"},
      {"#a", Kind::PrivateIdentifier, "a", false, ""},
      {"#\\u0061b", Kind::PrivateIdentifier, "ab", true, ""},
      {"#a\\u0062", Kind::PrivateIdentifier, "ab", true, ""},
      {"#\xC3\xA9", Kind::PrivateIdentifier, "\xC3\xA9", false, ""},
      {"#", Kind::Undetermined, "#", false, "Unexpected end of file"},
      {"#1 a b", Kind::Eof, "#1 a b", false, "Invalid Character `1`"},
  };
  expect_values(cases, std::size(cases));
  // The surrogate pair written as two escapes is one error over both.
  auto pair = lex("a\\uD83D\\uDE00b");
  // The label starts after the first backslash: `a` is byte 0, the backslash 1, the first `u` 2,
  // and the second escape ends at 13.
  EXPECT_EQ(pair.error_span(0), (Span{2, 13}));
  auto digit = lex("\\u0030x");
  // An empty span just behind the escape, which fills bytes 0 to 5.
  EXPECT_EQ(digit.error_span(0), (Span{6, 6}));
  auto x = lex("\\x41");
  // The label covers the `x` that stands where a `u` was required. Lexing goes on after it, which
  // is why the value is `41`.
  EXPECT_EQ(x.error_span(0), (Span{1, 2}));
}

TEST(Lexer, Strings) {
  const ValueCase cases[] = {
      {"\"abc\"", Kind::Str, "abc", false, ""},
      {"'a\\'b'", Kind::Str, "a'b", true, ""},
      {"'a\\\nb'", Kind::Str, "ab", true, ""},
      {"'a\xE2\x80\xA8'", Kind::Str, "a\xE2\x80\xA8", false, ""},
      {"'\\x'", Kind::Str, "", true, "Invalid escape sequence"},
      {"'\\x4g'", Kind::Str, "g", true, "Invalid escape sequence"},
      {"'\\u{110000}'", Kind::Str, "}", true, "Invalid escape sequence"},
      {"'\\u{10FFFF}'", Kind::Str, "\xF4\x8F\xBF\xBF", true, ""},
      {"'\\400'", Kind::Str, " 0", true, ""},
      {"'ab\\", Kind::Undetermined, "'ab\\", false, "Unterminated string"},
      {"'ab", Kind::Undetermined, "'ab", false, "Unterminated string"},
  };
  expect_values(cases, std::size(cases));

  // A line break ends the string with an error and lexing resumes after it.
  auto broken = lex("'ab\ncd'");
  // The first token takes the quote, `ab` and the line break, `cd` is then a name, and the last
  // quote opens a new string that never closes, which gives the second Undetermined.
  EXPECT_EQ(broken.kinds(), "Undetermined Ident Undetermined");
  // Byte 3 is the line break, so the error's label includes it.
  EXPECT_EQ(broken.error_span(0), (Span{0, 4}));
  // The same break, but met after an escape has already made the value differ from the source
  // text. The outcome must not depend on that.
  auto escaped_break = lex("'a\\n\rcd'");
  EXPECT_EQ(escaped_break.kinds(), "Undetermined Ident Undetermined");
  // The invalid escape's label runs from the backslash over what it consumed.
  auto bad = lex("'a\\x4'");
  // The backslash is byte 2 and the `4` byte 4. The closing quote at 5 is not consumed as a failed
  // hex digit, otherwise the string would not end.
  EXPECT_EQ(bad.error_span(0), (Span{2, 5}));

  // Lone surrogates: U+FFFD and four hex digits; literal U+FFFD marked too.
  auto lone = lex("'\xEF\xBF\xBD\\uD800\xEF\xBF\xBD'");
  EXPECT_TRUE(lone.tokens[0].lone_surrogates);
  // Once the flag is set, each U+FFFD in the value is followed by four hex digits: `d800` for the
  // surrogate and `fffd` for a real U+FFFD. The first one stands before the surrogate, so text
  // already passed has to be marked as well. Without that a reader could not tell the two apart.
  EXPECT_EQ(lone.lexer->string_value(lone.tokens[0]),
            "\xEF\xBF\xBD"
            "fffd"
            "\xEF\xBF\xBD"
            "d800"
            "\xEF\xBF\xBD"
            "fffd");
  auto plain = lex("'\xEF\xBF\xBD\\n'");
  // With no lone surrogate in the string, U+FFFD stays unmarked, even though the `\n` makes the
  // value differ from the source.
  EXPECT_FALSE(plain.tokens[0].lone_surrogates);
  EXPECT_EQ(plain.lexer->string_value(plain.tokens[0]), "\xEF\xBF\xBD\n");
}

TEST(Lexer, JsxAttributeStrings) {
  Allocator arena;
  // In the C++ literal `\\n` is a backslash and an `n`, and the `\n` after it is a real line
  // break. The second quote opens at byte 8.
  std::string text = "\"a\\n\nb\" 'x";
  Lexer lexer(arena, text, SourceType::jsx());
  // next_token takes no argument for the mode, so the field has to be set before the call that
  // reads the attribute value.
  lexer.jsx_attribute_value_mode = true;
  Token t = lexer.next_token();
  EXPECT_EQ(t.kind, Kind::Str);
  // A backslash has no meaning in a JSX attribute string and a line break does not end it, so the
  // value is the source text between the quotes.
  EXPECT_FALSE(t.escaped);
  EXPECT_EQ(lexer.string_value(t), "a\\n\nb");
  Token unterminated = lexer.next_token();
  // An unterminated string gives Eof in this mode, where an ordinary string gives Undetermined.
  EXPECT_EQ(unterminated.kind, Kind::Eof);
  EXPECT_EQ(unterminated.start, 8u);
  ASSERT_EQ(lexer.errors.size(), 1u);
  EXPECT_EQ(lexer.errors[0].message(), "Unterminated string");
}

// Empty kinds mean that the first token is already Eof: the number was bad enough to give up the
// rest of the source.
struct NumberCase {
  const char* source;
  const char* kinds;
  const char* errors;
};

TEST(Lexer, Numbers) {
  // Two sorts of failure are told apart. `1_` or `1e+;` reports an error but still yields a
  // number, and lexing goes on. `1__0 a` or `3in` yields Eof, so the `a` is never seen. A fraction
  // makes the kind Float whatever the exponent, as in `1.5e3`. A leading zero means octal until an
  // 8 or 9 turns up, so `08.5` is one Float, while `017.5` is Octal `017` followed by Float `.5`.
  const NumberCase cases[] = {
      {"0 0. 00 09 0.5 .5 5.", "Decimal Float Octal Decimal Float Float Float", ""},
      {"1e3 1E+3 1e-3 1.5e3 .5e3 0e1 0E1 08e1 08E-1",
       "PositiveExponential PositiveExponential NegativeExponential Float Float "
       "PositiveExponential PositiveExponential PositiveExponential NegativeExponential",
       ""},
      {"017 018 08.5 017.5", "Octal Decimal Float Octal Float", ""},
      {"0b1 0o7 0x1F 0B1 0O7 0XaBc", "Binary Octal Hex Binary Octal Hex", ""},
      {"1n 0n 0x1fn 0o7n 0b1n", "DecimalBigInt DecimalBigInt HexBigInt OctalBigInt BinaryBigInt",
       ""},
      {"1_000 0x1_F", "Decimal Hex", ""},
      {"1_", "Decimal", "Unexpected end of file"},
      {"1_.5", "Float", "Invalid Character `.`"},
      {"1e", "PositiveExponential", "Unexpected end of file"},
      {"1e+;", "PositiveExponential Semicolon", "Invalid Character `;`"},
      {"1__0 a", "", "Invalid Character `_` | Invalid characters after number"},
      {"1ex", "", "Invalid Character `x` | Invalid characters after number"},
      {"0x", "", "Unexpected end of file"},
      {"0xg a", "", "Invalid Character `g`"},
      {"0x_1", "", "Invalid Character `_`"},
      {"0x1_", "", "Unexpected end of file"},
      {"0b102", "", "Invalid characters after number"},
      {"1.5n 017n 08n", "", "Invalid characters after number"},
      {"3in", "", "Invalid characters after number"},
      {"3 in", "Decimal In", ""},
      {"0_1", "", "Invalid characters after number"},
      {"1\xC3\xA9", "", "Invalid characters after number"},
  };
  for (const NumberCase& c : cases) {
    auto lexed = lex(c.source);
    EXPECT_EQ(lexed.kinds(), c.kinds) << c.source;
    EXPECT_EQ(lexed.error_messages(), c.errors) << c.source;
  }
  auto sep = lex("1_000");
  EXPECT_TRUE(sep.tokens[0].has_separator);
  auto double_sep = lex("1__0");
  // An empty span at the second underscore, where a digit was required. The second error then
  // covers that underscore.
  EXPECT_EQ(double_sep.error_span(0), (Span{2, 2}));
  EXPECT_EQ(double_sep.error_span(1), (Span{2, 3}));
  // An error that abandons the source: Eof from the number to the end.
  EXPECT_EQ(double_sep.tokens[0].kind, Kind::Eof);
  EXPECT_EQ(double_sep.tokens[0].span(), (Span{0, 4}));
  auto in = lex("3in");
  // The label covers the whole name stuck to the number, not just its first letter.
  EXPECT_EQ(in.error_span(0), (Span{1, 3}));
  auto digits = lex("0b102");
  // The `2` at byte 4 is the first digit that is not binary.
  EXPECT_EQ(digits.error_span(0), (Span{4, 5}));
}

TEST(Lexer, Templates) {
  // Without the parser's continuation, `}` is an ordinary token.
  auto two = lex("`a${b}c${d}e`");
  // After the first RCurly the template text is read as code. `$` is a name character, so `c$` is
  // one Ident and its brace a plain LCurly. The last backtick opens a template that never closes.
  EXPECT_EQ(two.kinds(), "TemplateHead Ident RCurly Ident LCurly Ident RCurly Ident Undetermined");
  // Continuation is driven by the parser at each closing `}`.
  Allocator arena;
  std::string text = "`a${b}c${d}e` `$x$`";
  Lexer lexer(arena, text, SourceType::js());
  std::vector<Token> tokens;
  for (;;) {
    Token t = lexer.next_token();
    // The continuation goes back to the start of the `}` and replaces the token just read. Doing
    // this at each `}` works because this text has no braces inside its substitutions; otherwise
    // the caller would have to know which `}` closes the substitution.
    if (t.kind == Kind::RCurly) t = lexer.read_template_continuation(t.start);
    tokens.push_back(t);
    if (t.kind == Kind::Eof) break;
  }
  // Head, `b`, middle, `d`, tail, the second template and Eof.
  ASSERT_EQ(tokens.size(), 7u);
  EXPECT_EQ(tokens[0].kind, Kind::TemplateHead);
  EXPECT_EQ(tokens[0].span(), (Span{0, 4}));
  EXPECT_EQ(tokens[2].kind, Kind::TemplateMiddle);
  // The middle token includes its `}` and its `${`: bytes 5 to 8 are `}c${`. template_raw leaves
  // these delimiters out.
  EXPECT_EQ(tokens[2].span(), (Span{5, 9}));
  EXPECT_EQ(lexer.template_raw(tokens[2]), "c");
  EXPECT_EQ(tokens[4].kind, Kind::TemplateTail);
  EXPECT_EQ(tokens[4].span(), (Span{10, 13}));
  EXPECT_EQ(lexer.template_cooked(tokens[4]).view(), "e");
  EXPECT_EQ(tokens[5].kind, Kind::NoSubstitutionTemplate);
  // A `$` without a `{` after it is plain text, and it does not count as an escape.
  EXPECT_FALSE(tokens[5].escaped);
  EXPECT_EQ(lexer.template_cooked(tokens[5]).view(), "$x$");
  EXPECT_TRUE(lexer.errors.empty());

  auto crlf = lex("`a\r\nb\rc`");
  // There is no backslash here. The flag is set because the cooked text differs from the source:
  // CR LF and a lone CR both become LF, while template_raw returns the bytes as written.
  EXPECT_TRUE(crlf.tokens[0].escaped);
  EXPECT_EQ(crlf.lexer->template_cooked(crlf.tokens[0]).view(), "a\nb\nc");
  EXPECT_EQ(crlf.lexer->template_raw(crlf.tokens[0]), "a\r\nb\rc");
  auto bad = lex("`\\01${`");
  EXPECT_EQ(bad.tokens[0].kind, Kind::TemplateHead);
  // A bad escape in a template leaves the token its normal kind and makes the cooked value absent,
  // which is not the same as empty. JavaScript allows such a template after a tag.
  EXPECT_TRUE(bad.lexer->template_cooked(bad.tokens[0]).is_absent());
  auto unterminated = lex("`abc");
  EXPECT_EQ(unterminated.kinds(), "Undetermined");
  EXPECT_EQ(unterminated.error_messages(), "Unterminated string");
  // A CR as the last byte has no next byte to test for LF, so the check for CR LF must stop at the
  // end of the source.
  auto cr_last = lex("`abc\r");
  EXPECT_EQ(cr_last.error_messages(), "Unterminated string");
}

TEST(Lexer, WhitespaceAndLineBreaks) {
  auto empty = lex("");
  EXPECT_EQ(empty.tokens[0].kind, Kind::Eof);
  EXPECT_EQ(empty.tokens[0].span(), (Span{0, 0}));
  // The start of the source counts as a new line, though no line break was read.
  EXPECT_TRUE(empty.tokens[0].is_on_new_line);
  auto space = lex(" ");
  // Eof is empty and lies at the end of the source, behind trailing white space.
  EXPECT_EQ(space.tokens[0].span(), (Span{1, 1}));
  auto trailing = lex("a ");
  EXPECT_EQ(trailing.tokens[1].span(), (Span{2, 2}));
  auto two = lex("a  b");
  EXPECT_EQ(two.tokens[1].start, 3u);
  EXPECT_FALSE(two.tokens[1].is_on_new_line);
  EXPECT_TRUE(two.tokens[0].is_on_new_line);
  auto crlf = lex("a\r\n\r\n  b");
  EXPECT_TRUE(crlf.tokens[1].is_on_new_line);
  EXPECT_EQ(crlf.tokens[1].start, 7u);

  struct Irregular {
    const char* source;
    Span span;
    // True for U+2028 and U+2029 alone. U+0085, vertical tab and form feed separate tokens without
    // ending the line.
    bool new_line;
  };
  const Irregular cases[] = {
      {"a\xE2\x80\xA8"
       "b",
       {1, 4},
       true},
      {"a\xE2\x80\xA9"
       "b",
       {1, 4},
       true},
      {"a\xC2\xA0"
       "b",
       {1, 3},
       false},
      {"a\xEF\xBB\xBF"
       "b",
       {1, 4},
       false},
      {"a\xC2\x85"
       "b",
       {1, 3},
       false},
      {"a\xE2\x80\x8B"
       "b",
       {1, 4},
       false},
      {"a\xE3\x80\x80"
       "b",
       {1, 4},
       false},
      {"a\vb", {1, 2}, false},
      {"a\fb", {1, 2}, false},
  };
  for (const Irregular& c : cases) {
    auto lexed = lex(c.source);
    EXPECT_EQ(lexed.kinds(), "Ident Ident") << c.source;
    ASSERT_EQ(lexed.lexer->trivia.irregular_whitespaces.size(), 1u) << c.source;
    EXPECT_EQ(lexed.lexer->trivia.irregular_whitespaces[0], c.span) << c.source;
    EXPECT_EQ(lexed.tokens[1].is_on_new_line, c.new_line) << c.source;
  }

  auto control =
      lex("a\x01"
          "b");
  // A character that fits no token becomes an Undetermined token of its own and lexing goes on
  // behind it, unlike the number errors that give up the source.
  EXPECT_EQ(control.kinds(), "Ident Undetermined Ident");
  EXPECT_EQ(control.error_messages(), "Invalid Character `\x01`");
  EXPECT_EQ(control.error_span(0), (Span{1, 2}));
  auto symbol = lex("\xE2\x82\xAC");
  EXPECT_EQ(symbol.kinds(), "Undetermined");
  // The span takes all three bytes of the character, so the next token cannot start in the middle
  // of it.
  EXPECT_EQ(symbol.error_span(0), (Span{0, 3}));
}

// The common tokens are read by a shortcut except in the last bytes of the
// source, where the token loop reads them all: the same text must give the
// same tokens either way.
TEST(Lexer, TokensAreTheSameNearTheEndOfTheSource) {
  // A source whose last comment leads Eof does not fit this table: its attached_to is the start of
  // Eof, which moves with the padding.
  const std::string sources[] = {
      "a.b",
      "a..b",
      "...a",
      ".5",
      "a.5",
      "x=y",
      "x==y",
      "x===y",
      "x=>y",
      "x=",
      "if(a)b",
      "a \\u0062",
      "a\\u0062c",
      "caf\xC3\xA9 x",
      "x\n  y",
      "x\r\n\ty",
      "x /* c */ y",
      "x // c\ny",
      "x\n// c\ny",
      "\"s\" 'x'",
      "1 + 2",
      "a ? b : c",
      "await x",
      "yield",
      "a\xE2\x80\xA8"
      "b",
      "a\xC2\xA0"
      "b",
      "{[(;,)]}~@:>",
      // Names ending inside, at the end of and past the 16 bytes after their
      // first byte, one running to the end of the source, and long names
      // going on with an escape or a non-ASCII letter.
      "abcdefghijklmnop x",
      "abcdefghijklmnopq x",
      "abcdefghijklmnopqr x",
      "x abcdefghijklmnopqrstuvwxyz0123456789$_",
      "abcdefghijklmnopqrstuvwxyz\\u0062 x",
      "abcdefghijklmnopqrstuvwxyz\xC3\xA9 x",
      "abcdefghijklmnop\\u0062 x",
      // Decimal integers, ended by what may and may not end them there.
      "1 x",
      "0)",
      "10,",
      "123;",
      "0 1",
      "9\n",
      "42}",
      "1n",
      "1.5",
      "1e3",
      "1_0",
      "01",
      "08",
      "1a",
      "1\\u0061",
      "1\xC3\xA9",
      "1$",
      "12345678901234567890123",
      "1234567890123456 x",
      "12345678901234567 x",
      "1234567890123456a",
      // Comments and the tokens after them: indentation after a line
      // comment, runs of comments, block comments the quick scan leaves to
      // the others, a long name after a comment.
      "x\n" + std::string(15, ' ') + "y",
      "x\n" + std::string(16, ' ') + "y",
      "x\n\t" + std::string(40, ' ') + "// c\n y",
      "x // c\n\t\t  y",
      "x // c\r\n  y",
      "x //\n",
      "x /* c */\n  // d\n    y",
      "/* a */ /* b */ y",
      "x /* a*b */ y",
      "x /** doc */ y",
      "x /*\n*/ y",
      "x /* @__PURE__ */ y",
      "(/* c */)",
      "/* c */ abcdefghijklmnopqrstuvwxyz x",
      "a /* c */ 12 /* d */.e",
      // Bytes left to their handlers, white space among them.
      "a  b",
      "a \t b",
      "a  /* c */ b",
      "a \v b",
      "!a && b || c",
      "a ?? b",
      "\"s\" + 't'",
  };
  const std::string padding(40, ' ');
  for (const std::string& source : sources) {
    auto at_end = lex(source);
    auto padded = lex(std::string(source) + padding);
    ASSERT_EQ(at_end.tokens.size(), padded.tokens.size()) << "source: " << source;
    // The last token is left out because it is Eof, whose span moves by the 40 bytes of padding.
    for (std::size_t i = 0; i + 1 < at_end.tokens.size(); ++i) {
      const Token& a = at_end.tokens[i];
      const Token& b = padded.tokens[i];
      EXPECT_TRUE(a.start == b.start && a.end == b.end && a.kind == b.kind &&
                  a.is_on_new_line == b.is_on_new_line && a.escaped == b.escaped &&
                  a.lone_surrogates == b.lone_surrogates && a.has_separator == b.has_separator)
          << "source: " << source << " token " << i;
    }
    EXPECT_EQ(at_end.error_messages(), padded.error_messages()) << "source: " << source;
    ASSERT_EQ(at_end.lexer->trivia.comments.size(), padded.lexer->trivia.comments.size());
    for (std::size_t i = 0; i < at_end.lexer->trivia.comments.size(); ++i) {
      const CommentRecord& a = at_end.lexer->trivia.comments[i];
      const CommentRecord& b = padded.lexer->trivia.comments[i];
      EXPECT_TRUE(a.start == b.start && a.end == b.end && a.position == b.position &&
                  a.attached_to == b.attached_to && a.newlines == b.newlines)
          << "source: " << source << " comment " << i;
    }
  }
}

// A name longer than 16 bytes starts before the last 17 of the source, so
// the shortcut reads it with or without padding: its one token is checked
// here instead, for names ending in each block and at each block's edge,
// and going on with an escape or a non-ASCII letter.
TEST(Lexer, LongNamesAreOneToken) {
  struct Tail {
    std::string text;         // after the name's ASCII part
    std::uint32_t name_part;  // the bytes of it that belong to the name
  };
  const Tail tails[] = {{" x", 0}, {"\\u0062 x", 6}, {"\xC3\xA9 x", 2}};
  // A block is 16 bytes after the first byte, so names of 17, 33 and 49 bytes end exactly at a
  // block's edge, and their neighbours end one byte to either side.
  for (std::uint32_t length : {16u, 17u, 18u, 32u, 33u, 34u, 48u, 49u, 50u, 100u}) {
    for (const Tail& tail : tails) {
      for (std::size_t padding : {0u, 1u, 15u, 16u, 40u}) {
        const std::string source = std::string(length, 'n') + tail.text + std::string(padding, ' ');
        auto lexed = lex(source);
        ASSERT_EQ(lexed.kinds(), "Ident Ident") << "source: " << source;
        // With 17 letters and the two-byte tail the name ends at 19. One space follows, so `x` is
        // at 20 to 21.
        const std::uint32_t end = length + tail.name_part;
        EXPECT_EQ(lexed.tokens[0].span(), (Span{0, end})) << "source: " << source;
        EXPECT_EQ(lexed.tokens[1].span(), (Span{end + 1, end + 2})) << "source: " << source;
      }
    }
  }
}

TEST(Lexer, HtmlLikeComments) {
  // `<!--` opens a comment anywhere on a line, but `-->` does so just at the start of one, so
  // `a-->b` stays a decrement and a comparison. The start of the source counts as such a place,
  // and so does the end of a block comment that holds a line break.
  const KindsCase script[] = {
      {"x<!--y", "Ident"},           {"-->x\ny", "Ident"},
      {"a\n-->x\ny", "Ident Ident"}, {"a-->b", "Ident Decrement GreaterThan Ident"},
      {"/*\n*/-->x\ny", "Ident"},
  };
  expect_kinds(script, std::size(script), SourceType::cjs());
  // In a module the same characters are ordinary operators.
  const KindsCase module[] = {
      {"x<!--y", "Ident LessThan Bang Decrement Ident"},
      {"-->x", "Decrement GreaterThan Ident"},
  };
  expect_kinds(module, std::size(module), SourceType::js());
  auto html = lex("<!-- x", SourceType::cjs());
  ASSERT_EQ(html.lexer->trivia.comments.size(), 1u);
  const CommentRecord& c = html.lexer->trivia.comments[0];
  EXPECT_EQ(c.kind, CommentKind::Line);
  EXPECT_EQ(c.start, 0u);
  Span content = c.content_span();
  // The record has the Line kind, and its content starts two bytes in, as behind `//`, so the two
  // dashes remain part of it.
  EXPECT_EQ(content.source_text(html.text), "-- x");
}

}  // namespace
}  // namespace zyf
