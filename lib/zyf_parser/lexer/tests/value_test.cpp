// Values of numeric, string and template literals against what Node.js
// evaluates for the same literal (tests/generated, from gen_lexer_cases.mjs).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "lex_helpers.h"
#include "zyf_parser/lexer/number_value.h"

namespace zyf {
namespace {

using testing::lex;

// Reads one case per line, split at tabs. An empty field between two tabs stays as an empty
// string, but one at the end of a line is dropped, so the tests check the size of each row. A file
// that cannot be opened gives no rows, which their lower bounds on the row count turn into a
// failure.
std::vector<std::vector<std::string>> read_cases(const char* name) {
  std::ifstream in(std::string(ZYF_SOURCE_DIR) + "/lib/zyf_parser/lexer/tests/generated/" + name);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::stringstream s(line);
    std::string field;
    while (std::getline(s, field, '\t')) fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

// Decodes two hex digits per byte, so that a case can carry tabs and line breaks that would
// otherwise split its row: "090a" becomes a tab and a line feed. An odd last digit is ignored.
std::string from_hex(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return out;
}

TEST(NumberValues, MatchNode) {
  auto rows = read_cases("number_cases.txt");
  ASSERT_GT(rows.size(), 900u);
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 2u);
    const std::string& text = row[0];
    auto lexed = lex(text, SourceType::cjs());
    ASSERT_EQ(lexed.tokens.size(), 2u) << text;
    ASSERT_TRUE(lexed.lexer->errors.empty()) << text << ": " << lexed.error_messages();
    const Token& t = lexed.tokens[0];
    // The first token reaches the end of the text, so the second can hold none of it.
    ASSERT_EQ(t.end, text.size()) << text;
    if (kind_is_bigint(t.kind)) {
      EXPECT_EQ(bigint_value(*lexed.allocator, t.kind, text, t.has_separator).view(), row[1])
          << text;
    } else {
      double v = numeric_value(t.kind, text, t.has_separator).value();
      // Room for sixteen hex digits and the terminator. Comparing bit patterns tells -0 from 0 and
      // catches an error in the last bit; 1.0 reads 3ff0000000000000.
      char bits[17];
      std::snprintf(bits, sizeof bits, "%016llx",
                    static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(v)));
      EXPECT_EQ(bits, row[1]) << text << " (" << kind_debug_name(t.kind) << ") gave " << v;
    }
  }
}

TEST(NumberValues, PowerOfTwoDigitFunctions) {
  EXPECT_EQ(parse_hex_digits("ff"), 255.0);
  // 64 one bits do not fit a 53-bit significand, so the value rounds up to 2^64.
  EXPECT_EQ(parse_hex_digits("ffffffffffffffff"), 18446744073709551616.0);
  EXPECT_EQ(parse_hex_digits_with_separators("f_f"), 255.0);
  EXPECT_EQ(parse_binary_digits("101"), 5.0);
  EXPECT_EQ(parse_octal_digits("17"), 15.0);
  EXPECT_EQ(parse_octal_digits_with_separators("1_7"), 15.0);
  // Ties round to even; anything past the tie rounds up.
  EXPECT_EQ(parse_hex_digits("20000000000001"), 9007199254740992.0);
  // 2^53 + 3 lies halfway between 2^53 + 2 and 2^53 + 4, and the latter has the even significand.
  EXPECT_EQ(parse_hex_digits("20000000000003"), 9007199254740996.0);
  // This is (2^53 + 1) * 2^64 + 1. The lowest digit alone lifts it past the tie, so it must count
  // even though it lies more than 64 bits below the top.
  EXPECT_EQ(parse_hex_digits("200000000000010000000000000001"), std::ldexp(9007199254740994.0, 64));
  // 2^1024 - 1 rounds up past the largest finite double.
  EXPECT_TRUE(std::isinf(parse_hex_digits(std::string(256, 'f'))));
  EXPECT_EQ(parse_hex_digits(std::string(40, '0') + "1"), 1.0);
}

TEST(NumberValues, DecimalTexts) {
  EXPECT_EQ(parse_decimal_number("1."), 1.0);
  EXPECT_EQ(parse_decimal_number(".5"), 0.5);
  EXPECT_EQ(parse_decimal_number("1.e3"), 1000.0);
  // An exponent out of range still yields a value, infinity or zero, unlike the malformed texts
  // below.
  EXPECT_TRUE(std::isinf(parse_decimal_number("1e400").value()));
  EXPECT_EQ(parse_decimal_number("0.1e-400"), 0.0);
  EXPECT_EQ(parse_decimal_number("5e-324"), 4.9406564584124654e-324);
  EXPECT_EQ(numeric_value(Kind::Decimal, "9007199254740993", false), 9007199254740992.0);
  // Only a text the lexer reported can be malformed; it has no value.
  for (std::string_view text : {"3e", "3e+", "1.5e-", "."}) {
    EXPECT_EQ(parse_decimal_number(text), std::nullopt) << text;
  }
  EXPECT_EQ(numeric_value(Kind::PositiveExponential, "3e", false), std::nullopt);
}

TEST(NumberValues, BigIntTexts) {
  Allocator arena;
  EXPECT_EQ(bigint_value(arena, Kind::HexBigInt, "0x1Fn", false).view(), "31");
  EXPECT_EQ(bigint_value(arena, Kind::DecimalBigInt, "1_0n", true).view(), "10");
  EXPECT_EQ(bigint_value(arena, Kind::DecimalBigInt, "0n", false).view(), "0");
  EXPECT_EQ(bigint_value(arena, Kind::BinaryBigInt, "0b1_1n", true).view(), "3");
}

// The UTF-16 code units a cooked value stands for, decoding the lone-
// surrogate encoding when `lone` is set.
std::u16string code_units(std::string_view utf8, bool lone) {
  std::u16string out;
  for (std::size_t i = 0; i < utf8.size();) {
    auto b = static_cast<std::uint8_t>(utf8[i]);
    std::uint32_t cp;
    // The lead byte gives the sequence length, and the mask below keeps its payload bits: 0x1F,
    // 0x0F or 0x07 for two, three or four bytes. E2 82 AC starts as 2, then becomes 0x82 and
    // finally 0x20AC. The input must be well-formed UTF-8.
    std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    cp = len == 1 ? b : b & (0xFF >> (len + 1));
    for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (utf8[i + k] & 0x3F);
    i += len;
    // In the encoding, U+FFFD is followed by four hex digits that name the code unit, so U+FFFD
    // and "d800" give 0xD800. Without `lone`, U+FFFD is an ordinary character and the text after
    // it stays as it is.
    if (lone && cp == 0xFFFD && i + 4 <= utf8.size()) {
      cp = static_cast<std::uint32_t>(std::stoul(std::string(utf8.substr(i, 4)), nullptr, 16));
      i += 4;
    }
    // U+1F600 leaves 0xF600, which splits into 0xD83D and 0xDE00. A decoded lone surrogate is
    // below 0x10000 and is appended unchanged.
    if (cp >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

// Braced surrogate escapes are never paired by the lexer, so "\u{D800}\u{DC00}"
// is stored as two encoded lone surrogates: the same code units as Node's
// value, which the encoding compares by.
void expect_same_value(std::string_view cooked, bool lone, const std::vector<std::string>& row,
                       const std::string& literal) {
  std::string expected = from_hex(row[1]);
  bool expected_lone = row[2] == "1";
  EXPECT_EQ(code_units(cooked, lone), code_units(expected, expected_lone)) << literal;
  // Checked in one direction only: the lexer may set the flag where Node's value has a proper
  // pair, as with two braced escapes.
  if (expected_lone) {
    EXPECT_TRUE(lone) << literal;
  }
  if (!lone) {
    EXPECT_EQ(std::string(cooked), expected) << literal;
  }
}

TEST(StringValues, MatchNode) {
  auto rows = read_cases("string_cases.txt");
  ASSERT_GT(rows.size(), 250u);
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 3u);
    std::string literal = from_hex(row[0]);
    auto lexed = lex(literal);
    ASSERT_EQ(lexed.tokens.size(), 2u) << literal;
    const Token& t = lexed.tokens[0];
    ASSERT_TRUE(lexed.lexer->errors.empty()) << literal << ": " << lexed.error_messages();
    if (t.kind == Kind::NoSubstitutionTemplate) {
      ArenaStr cooked = lexed.lexer->template_cooked(t);
      // Such a row has also passed the check for no errors, so the lexer must accept a template
      // without a cooked value. The test moves on here because "absent" is a marker and not hex
      // for from_hex to decode.
      if (row[1] == "absent") {
        EXPECT_TRUE(cooked.is_absent()) << literal;
        continue;
      }
      ASSERT_FALSE(cooked.is_absent()) << literal;
      expect_same_value(cooked.view(), t.lone_surrogates, row, literal);
    } else {
      ASSERT_EQ(t.kind, Kind::Str) << literal;
      expect_same_value(lexed.lexer->string_value(t), t.lone_surrogates, row, literal);
    }
  }
}

}  // namespace
}  // namespace zyf
