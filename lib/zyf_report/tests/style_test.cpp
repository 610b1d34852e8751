/*
 * Checks the exact bytes written around a value. Text goes through styled, which starts from an
 * empty string, so a comparison sees prefix, value and reset together. Theme styles and hand-built
 * ones share one table of expected prefixes.
 */
#include "zyf_report/style.h"

#include <gtest/gtest.h>

namespace zyf {
namespace {

std::string styled(const Style& style, std::string_view text) {
  std::string out;
  write_styled_str(out, style, text);
  return out;
}

TEST(Style, APlainStyleWritesNothingAroundItsValue) {
  EXPECT_EQ(styled(Style{}, "x"), "x");
  std::string out;
  write_styled_number(out, Style{}, 42);
  write_styled_char(out, Style{}, U'\u2502');
  EXPECT_EQ(out, "42\u2502");
  for (const Style& s : ThemeStyles::plain().highlights) EXPECT_TRUE(s.is_plain());
}

TEST(Style, WritesSgrParametersInOrder) {
  struct Case {
    Style style;
    std::string_view prefix;
  };
  Style all_effects;
  all_effects.bold = true;
  all_effects.effects = 0xFF;
  Style palette_background;
  palette_background.background = Colour::palette(5);
  // Basic number 8 is the default colour, and the bright ones follow it: foreground 12 gives 93
  // (90 + 12 - 9), background 8 gives 49, and background 16 further down gives 107 (100 + 16 - 9).
  Style both;
  both.foreground = Colour::basic(12);
  both.background = Colour::basic(8);
  // Named colours pad each component to three digits, unlike rgb ones.
  Style named;
  named.foreground = Colour::named(0, 128, 7);
  const Case cases[] = {
      {ThemeStyles::ansi().error, "\x1b[31m"},
      {ThemeStyles::ansi().link, "\x1b[36;1;4m"},
      {ThemeStyles::ansi().line_number, "\x1b[2m"},
      {ThemeStyles::rgb().error, "\x1b[38;2;225;80;80;1m"},
      {palette_background, "\x1b[48;5;5m"},
      {all_effects, "\x1b[1;2;3;4;5;6;7;8;9m"},
      {both, "\x1b[93;49m"},
      {named, "\x1b[38;2;000;128;007m"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(styled(c.style, "v"), std::string(c.prefix) + "v\x1b[0m");
  }
  std::string out;
  write_background_code(out, Colour::rgb(1, 2, 3));
  out += ' ';
  write_background_code(out, Colour::basic(16));
  EXPECT_EQ(out, "48;2;1;2;3 107");
}

}  // namespace
}  // namespace zyf
