// The drawing characters of the graphical code frame, in an ASCII and a
// Unicode set, and the theme that pairs them with styles.
#pragma once

#include <string_view>

#include "zyf_report/style.h"

namespace zyf {

struct ThemeChars {
  std::string_view error_marker;
  std::string_view warning_marker;
  std::string_view advice_marker;
  char32_t horizontal;
  char32_t vertical;
  char32_t crossing;
  char32_t vertical_gap;
  char32_t empty_mark;
  char32_t arrow_head;
  char32_t top_left;
  char32_t top_tee;
  char32_t top_right;
  char32_t bottom_left;
  char32_t bottom_right;
  char32_t bottom_tee;
  char32_t open_bracket;
  char32_t close_bracket;
  char32_t left_tee;
  char32_t right_tee;
  char32_t label_mark;
  char32_t underline_mark;

  static constexpr ThemeChars ascii() {
    return ThemeChars{"x",  "!",  ">",   U'-', U'|', U'+', U':', U'^', U'>', U',', U'v',
                      U'.', U'`', U'\'', U'^', U'[', U']', U'|', U'|', U'|', U'^'};
  }
  static constexpr ThemeChars unicode() {
    return ThemeChars{"\u00D7",  "\u26A0",  "\u261E",  U'\u2500', U'\u2502', U'\u253C', U'\u00B7',
                      U'\u25B2', U'\u25B6', U'\u256D', U'\u252C', U'\u256E', U'\u2570', U'\u256F',
                      U'\u2534', U'[',      U']',      U'\u251C', U'\u2524', U'\u252C', U'\u2500'};
  }
};

struct RenderTheme {
  ThemeChars characters;
  ThemeStyles styles;
};

}  // namespace zyf
