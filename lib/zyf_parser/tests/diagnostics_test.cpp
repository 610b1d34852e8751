/*
 * Builds each lexer diagnostic directly, without parsing, and compares its message text. One
 * shared loop then holds them all to the same bare layout: no code, no help, and a single label
 * that has no text and is not primary.
 */
#include "zyf_parser/diagnostics.h"

#include <gtest/gtest.h>

namespace zyf::diagnostics {
namespace {

struct Case {
  ZyfDiagnostic diagnostic;
  std::string_view message;
};

TEST(LexerMessages, TextsAndLabels) {
  // The code point 0x2603 must reach the message as its three UTF-8 bytes, E2 98 83.
  Case cases[] = {
      {unexpected_end_of_file({3, 3}), "Unexpected end of file"},
      {invalid_character(0x2603, {0, 3}), "Invalid Character `\xE2\x98\x83`"},
      {invalid_character('#', {0, 1}), "Invalid Character `#`"},
      {invalid_characters_after_number({1, 2}), "Invalid characters after number"},
      {unterminated_string({0, 4}), "Unterminated string"},
      {invalid_escape_sequence({1, 3}), "Invalid escape sequence"},
      {invalid_unicode_escape_sequence({1, 3}), "Invalid Unicode escape sequence"},
      {unterminated_multiline_comment({0, 2}), "Unterminated multiline comment"},
      {unexpected_jsx_text_token({5, 6}, '>', "gt"),
       "Unexpected token. Did you mean `{'>'}` or `&gt;`?"},
      {unexpected_jsx_text_token({5, 6}, '}', "rbrace"),
       "Unexpected token. Did you mean `{'}'}` or `&rbrace;`?"},
  };
  for (const Case& c : cases) {
    const ZyfDiagnostic& d = c.diagnostic;
    EXPECT_EQ(d.message(), c.message);
    EXPECT_EQ(d.code(), std::nullopt);
    EXPECT_EQ(d.help(), std::nullopt);
    // These two assertions stop the test because the lines after them read the list's front
    // element.
    ASSERT_TRUE(d.label_list());
    ASSERT_EQ(d.label_list()->size(), 1u);
    EXPECT_FALSE(d.label_list()->front().label);
    EXPECT_FALSE(d.label_list()->front().primary);
  }
}

}  // namespace
}  // namespace zyf::diagnostics
