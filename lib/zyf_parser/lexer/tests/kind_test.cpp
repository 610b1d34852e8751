/*
 * Pins the numbers, texts and keyword lookup of the token kinds, so that a reordered or renamed
 * kind shows up as a failure here. The tests are tables of cases, with the kind's debug name or
 * the looked-up text added to some failures. The number test also supports the keyword test, which
 * walks the kinds by number and relies on the keywords being contiguous.
 */
#include "zyf_parser/lexer/kind.h"

#include <gtest/gtest.h>

namespace zyf {
namespace {

// The table samples the numbering, often at neighbours such as 38 and 39 or 91 and 92. A kind
// inserted in the middle shifts the later ones and fails the cases after it.
TEST(Kind, NumberingIsFixed) {
  struct Case {
    Kind kind;
    int number;
  };
  const Case cases[] = {
      {Kind::Eof, 0},      {Kind::Ident, 4},          {Kind::Await, 5},
      {Kind::With, 38},    {Kind::Async, 39},         {Kind::Interface, 81},
      {Kind::Let, 82},     {Kind::Yield, 88},         {Kind::Null, 91},
      {Kind::Amp, 92},     {Kind::Arrow, 148},        {Kind::Decimal, 149},
      {Kind::Hex, 153},    {Kind::HexBigInt, 159},    {Kind::Str, 160},
      {Kind::RegExp, 161}, {Kind::TemplateTail, 165}, {Kind::At, 168},
  };
  for (const Case& c : cases) EXPECT_EQ(kind_number(c.kind), c.number) << kind_debug_name(c.kind);
  // A BigInt kind is its number form plus 6 for the radix forms.
  EXPECT_EQ(kind_number(Kind::Binary) + 6, kind_number(Kind::BinaryBigInt));
  // The table's own numbers show the step: Hex is 153 and HexBigInt 159.
  EXPECT_EQ(kind_number(Kind::Octal) + 6, kind_number(Kind::OctalBigInt));
  EXPECT_EQ(kind_number(Kind::Hex) + 6, kind_number(Kind::HexBigInt));
}

// Display texts are not unique: three kinds read "float", and RCurly and TemplateTail both read
// "}". The debug name is what tells them apart.
TEST(Kind, DisplayAndDebugTexts) {
  struct Case {
    Kind kind;
    std::string_view text, name;
  };
  const Case cases[] = {
      {Kind::Eof, "EOF", "Eof"},
      {Kind::Namespace, "namespace", "Namespace"},
      {Kind::PositiveExponential, "float", "PositiveExponential"},
      {Kind::NegativeExponential, "float", "NegativeExponential"},
      {Kind::Float, "float", "Float"},
      {Kind::TemplateTail, "}", "TemplateTail"},
      {Kind::RCurly, "}", "RCurly"},
      {Kind::UnsignedShiftRightAssign, ">>>=", "UnsignedShiftRightAssign"},
      {Kind::NoSubstitutionTemplate, "${}", "NoSubstitutionTemplate"},
      {Kind::BigInt, "bigint", "BigInt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kind_to_str(c.kind), c.text);
    // A fresh sink for each case lets the whole string be compared.
    std::string sink;
    kind_fmt_debug(c.kind, sink);
    EXPECT_EQ(sink, c.name);
  }
}

// Text that is no keyword gives Ident. The misses cover the empty string, a single letter, a
// capital, and a keyword with a character added before or after it.
TEST(Kind, MatchKeyword) {
  struct Case {
    std::string_view text;
    Kind expected;
  };
  const Case cases[] = {
      {"constructor", Kind::Constructor},
      {"constructors", Kind::Ident},
      {"", Kind::Ident},
      {"a", Kind::Ident},
      {"Class", Kind::Ident},
      {"namespace", Kind::Namespace},
      {"as", Kind::As},
      {"await", Kind::Await},
      {"null", Kind::Null},
      {"yield", Kind::Yield},
      {"implements", Kind::Implements},
      {"instanceof", Kind::Instanceof},
      {"bigint", Kind::BigInt},
      {"iff", Kind::Ident},
      {"_if", Kind::Ident},
  };
  for (const Case& c : cases) EXPECT_EQ(match_keyword(c.text), c.expected) << c.text;
  // Every keyword's own text matches it.
  for (int k = kind_number(Kind::Await); k <= kind_number(Kind::Null); ++k) {
    // The lookup must undo kind_to_str for each number from Await (5) to Null (91), both ends
    // included.
    EXPECT_EQ(match_keyword(kind_to_str(static_cast<Kind>(k))), static_cast<Kind>(k));
  }
}

// Slash is false while RegExp is true, so the answer depends on how a `/` was lexed. `(` and `[`
// are false as well: after a plain name `await` they could continue a call or a member access.
TEST(Kind, IsAfterAwaitOrYield) {
  for (Kind k : {Kind::Yield, Kind::This, Kind::Null, Kind::Decimal, Kind::Str, Kind::Ident,
                 Kind::RegExp, Kind::HexBigInt, Kind::Await}) {
    EXPECT_TRUE(kind_is_after_await_or_yield(k)) << kind_debug_name(k);
  }
  for (Kind k :
       {Kind::In, Kind::Instanceof, Kind::LParen, Kind::LBrack, Kind::NoSubstitutionTemplate,
        Kind::TemplateHead, Kind::Eof, Kind::PrivateIdentifier, Kind::At, Kind::Slash}) {
    EXPECT_FALSE(kind_is_after_await_or_yield(k)) << kind_debug_name(k);
  }
}

}  // namespace
}  // namespace zyf
