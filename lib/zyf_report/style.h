// Styles of the graphical code frame and the terminal codes (ECMA-48 SGR)
// that switch them on. The plain style writes nothing around its value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zyf {

enum class ColourKind : std::uint8_t {
  Basic = 0,    // 0-7 black..white, 8 the terminal's default, 9-16 bright black..white
  Named = 1,    // a named colour, held by its red, green and blue
  Palette = 2,  // an index into the 256-colour palette
  Rgb = 3,
};

struct Colour {
  ColourKind kind;
  std::uint8_t value[3];  // the index in value[0], or red, green, blue

  static constexpr Colour basic(std::uint8_t index) { return {ColourKind::Basic, {index, 0, 0}}; }
  static constexpr Colour named(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return {ColourKind::Named, {r, g, b}};
  }
  static constexpr Colour palette(std::uint8_t index) {
    return {ColourKind::Palette, {index, 0, 0}};
  }
  static constexpr Colour rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return {ColourKind::Rgb, {r, g, b}};
  }
};

namespace basic_colour {
inline constexpr std::uint8_t RED = 1, GREEN = 2, YELLOW = 3, MAGENTA = 5, CYAN = 6;
}

// Bits of Style::effects, SGR parameters 2 to 9 in this order.
namespace effect {
inline constexpr std::uint8_t FAINT = 1 << 0, ITALIC = 1 << 1, UNDERLINE = 1 << 2,
                              SLOW_BLINK = 1 << 3, RAPID_BLINK = 1 << 4, REVERSE = 1 << 5,
                              CONCEALED = 1 << 6, CROSSED_OUT = 1 << 7;
}

struct Style {
  bool bold = false;
  std::optional<Colour> foreground;
  std::optional<Colour> background;
  std::uint8_t effects = 0;

  bool is_plain() const { return !bold && !foreground && !background && effects == 0; }
};

// The styles of a graphical theme: one per severity, help, links, line
// numbers, and the styles handed out to labels in turn.
struct ThemeStyles {
  Style error, warning, advice, help, link, line_number;
  std::vector<Style> highlights;

  static ThemeStyles plain();
  static ThemeStyles ansi();  // the 16-colour set
  static ThemeStyles rgb();
};

void write_foreground_code(std::string& out, const Colour& colour);
void write_background_code(std::string& out, const Colour& colour);
// ESC "[" parameters "m"; nothing for the plain style.
void write_ansi_style_prefix(std::string& out, const Style& style);

// The value between the style's prefix and, unless plain, ESC "[0m".
void write_styled_str(std::string& out, const Style& style, std::string_view text);
void write_styled_char(std::string& out, const Style& style, char32_t c);
void write_styled_number(std::string& out, const Style& style, std::uint64_t n);

// Appends `n` in decimal.
void append_number(std::string& out, std::uint64_t n);

}  // namespace zyf
