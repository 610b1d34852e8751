// JSON string writing: the escape classes, the 8-byte scan against the
// byte-at-a-time form, and the lone-surrogate markers.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "zyf_estree/json_string.h"

namespace zyf {
namespace {

std::string plain(std::string_view text) {
  ByteBuffer out;
  write_json_string(out, text.data(), text.size());
  return std::string(out.view());
}

std::string lone(std::string_view text) {
  ByteBuffer out;
  write_json_string_lone_surrogates(out, text.data(), text.size());
  return std::string(out.view());
}

struct Case {
  std::string_view input;
  std::string_view json;
};

TEST(JsonString, EscapesOnlyControlBytesQuotesAndBackslashes) {
  using namespace std::string_view_literals;
  const Case cases[] = {
      {"", R"("")"},
      {"abc", R"("abc")"},
      {"\x01", R"("\u0001")"},
      {"\x1f", R"("\u001f")"},
      {"\x0b", R"("\u000b")"},  // vertical tab: no letter escape
      {"\0"sv, R"("\u0000")"},
      {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
      {"\"", R"("\"")"},
      {"\\", R"("\\")"},
      {"\x7f", "\"\x7f\""},
      {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
      {"\xe2\x80\xa8\xe2\x80\xa9", "\"\xe2\x80\xa8\xe2\x80\xa9\""},  // U+2028, U+2029 stay
      {"12345678\n", R"("12345678\n")"},  // the newline in the bytewise tail
      {"abc\"defgh", R"("abc\"defgh")"},  // a quote inside an 8-byte block
  };
  for (const Case& c : cases) EXPECT_EQ(plain(c.input), c.json) << c.input;
}

// A borrow flags the byte above a real hit: `"#` in one word flags the `#`
// too, which must not be escaped.
TEST(JsonString, OnlyTheLowestFlaggedByteOfAWordIsEscaped) {
  EXPECT_EQ(plain("ab\"#cdefghij"), R"("ab\"#cdefghij")");
  EXPECT_EQ(plain("\x1f!\"#\\]xyz"), R"("\u001f!\"#\\]xyz")");
  EXPECT_EQ(plain("\"\"\"\"\"\"\"\"\"\""), R"("\"\"\"\"\"\"\"\"\"\"")");
}

TEST(JsonString, TheScanMatchesTheBytewiseForm) {
  std::mt19937 random(7);
  const char alphabet[] = {'a',    ' ',    '!',    '"',    '#',    '\\',   ']',
                           '\n',   '\x01', '\x1f', '\x20', '\x7f', '\x80', '\xef',
                           '\xbf', '\xbd', 'f',    'd',    '8',    '0'};
  for (int round = 0; round < 20000; ++round) {
    std::string text(random() % 40, ' ');
    for (char& c : text) c = alphabet[random() % sizeof alphabet];
    if (round % 3 == 0)
      text +=
          "\xef\xbf\xbd"
          "d800";
    ByteBuffer fast, slow, fast_lone, slow_lone;
    write_json_string(fast, text.data(), text.size());
    write_json_string_bytewise(slow, text.data(), text.size());
    write_json_string_lone_surrogates(fast_lone, text.data(), text.size());
    write_json_string_lone_surrogates_bytewise(slow_lone, text.data(), text.size());
    ASSERT_EQ(fast.view(), slow.view()) << text;
    ASSERT_EQ(fast_lone.view(), slow_lone.view()) << text;
  }
}

TEST(JsonString, LoneSurrogateMarkers) {
  const Case cases[] = {
      {"\xef\xbf\xbd"
       "d800",
       R"("\ud800")"},
      {"\xef\xbf\xbd"
       "fffd",
       "\"\xef\xbf\xbd\""},  // a real U+FFFD
      {"\xef\xbf\xbd"
       "1234x",
       R"("\u1234x")"},
      {"a\xef\xbf\xbd"
       "dc00\xef\xbf\xbd"
       "fffd\"",
       "\"a\\udc00\xef\xbf\xbd\\\"\""},
      {"\xef\xbc\x81", "\"\xef\xbc\x81\""},  // another character starting with EF
  };
  for (const Case& c : cases) EXPECT_EQ(lone(c.input), c.json) << c.input;
  // Without the flag the same bytes are plain text.
  EXPECT_EQ(plain("\xef\xbf\xbd"
                  "d800"),
            "\"\xef\xbf\xbd"
            "d800\"");
}

// A marker cut short or with digits that are not hexadecimal is copied as
// plain text (escaped where it must be), never read past the end.
TEST(JsonString, BrokenMarkersAreWrittenAsPlainText) {
  const Case cases[] = {
      {"\xef\xbf\xbd", "\"\xef\xbf\xbd\""},
      {"\xef\xbf\xbd"
       "d8",
       "\"\xef\xbf\xbd"
       "d8\""},
      {"\xef\xbf", "\"\xef\xbf\""},
      {"\xef", "\"\xef\""},
      {"\xef\xbf\xbd"
       "\"abc",
       "\"\xef\xbf\xbd\\\"abc\""},
  };
  for (const Case& c : cases) {
    // A copy of exactly the input's length, so that a read past the end
    // shows under the address sanitizer.
    std::string exact(c.input);
    EXPECT_EQ(lone(exact), c.json);
  }
}

}  // namespace
}  // namespace zyf
