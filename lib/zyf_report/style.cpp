// SGR codes and the three style sets a theme can carry.
#include "zyf_report/style.h"

#include <charconv>

#include "zyf_data_structures/utf8.h"

namespace zyf {

namespace {

// Builds the style sets of a theme and writes styled text as SGR escape sequences. A styled write
// emits a prefix, the content and a reset, and the prefix joins colour, bold and effect codes with
// semicolons. Foreground and background share one colour encoder that differs only in its base
// number. A plain style emits neither prefix nor reset, so its output is the bare content.
constexpr std::string_view RESET = "\x1b[0m";

Style fg(Colour colour, bool bold = false, std::uint8_t effects = 0) {
  Style s;
  s.foreground = colour;
  s.bold = bold;
  s.effects = effects;
  return s;
}

Style only_effects(std::uint8_t effects) {
  Style s;
  s.effects = effects;
  return s;
}

// Pads with zeros to a fixed width: 7 becomes "007", and 225 splits into 2, 2 and 5.
void append_three_digits(std::string& out, std::uint8_t n) {
  out += static_cast<char>('0' + n / 100);
  out += static_cast<char>('0' + n / 10 % 10);
  out += static_cast<char>('0' + n % 10);
}

// `base` is 30 for the foreground, 40 for the background.
void write_colour_code(std::string& out, const Colour& colour, unsigned base) {
  const std::uint8_t* v = colour.value;
  switch (colour.kind) {
    case ColourKind::Basic:
      // Values 0 to 7 are the normal colours, 8 is the terminal's default colour, and from 9 on
      // come the bright ones: with base 30, value 1 gives 31, 8 gives 39 and 9 gives 90.
      if (v[0] < 8) {
        append_number(out, base + v[0]);
      } else if (v[0] == 8) {
        append_number(out, base + 9);
      } else {
        append_number(out, base + 60 + (v[0] - 9));
      }
      return;
    case ColourKind::Named:
      // Base plus 8 gives 38 or 48, which introduces an extended colour: "2" announces red, green
      // and blue, "5" a palette index. This kind pads its components, so 80 is written "080",
      // where the Rgb kind writes "80".
      append_number(out, base + 8);
      out += ";2;";
      append_three_digits(out, v[0]);
      out += ';';
      append_three_digits(out, v[1]);
      out += ';';
      append_three_digits(out, v[2]);
      return;
    case ColourKind::Palette:
      append_number(out, base + 8);
      out += ";5;";
      append_number(out, v[0]);
      return;
    case ColourKind::Rgb:
      append_number(out, base + 8);
      out += ";2;";
      append_number(out, v[0]);
      out += ';';
      append_number(out, v[1]);
      out += ';';
      append_number(out, v[2]);
      return;
  }
}

}  // namespace

ThemeStyles ThemeStyles::plain() {
  ThemeStyles s;
  // One plain entry keeps the highlight list from being empty.
  s.highlights = {Style{}};
  return s;
}

ThemeStyles ThemeStyles::ansi() {
  using namespace basic_colour;
  ThemeStyles s;
  s.error = fg(Colour::basic(RED));
  s.warning = fg(Colour::basic(YELLOW));
  s.advice = fg(Colour::basic(CYAN));
  s.help = fg(Colour::basic(CYAN));
  s.link = fg(Colour::basic(CYAN), true, effect::UNDERLINE);
  s.line_number = only_effects(effect::FAINT);
  s.highlights = {fg(Colour::basic(MAGENTA), true), fg(Colour::basic(YELLOW), true),
                  fg(Colour::basic(GREEN), true)};
  return s;
}

ThemeStyles ThemeStyles::rgb() {
  ThemeStyles s;
  s.error = fg(Colour::rgb(225, 80, 80), true);
  s.warning = fg(Colour::rgb(244, 191, 117), true);
  s.advice = fg(Colour::rgb(106, 159, 181));
  s.help = fg(Colour::rgb(106, 159, 181));
  s.link = fg(Colour::rgb(92, 157, 255), true);
  s.line_number = only_effects(effect::FAINT);
  s.highlights = {fg(Colour::rgb(246, 87, 248)), fg(Colour::rgb(30, 201, 212)),
                  fg(Colour::rgb(145, 246, 111))};
  return s;
}

void write_foreground_code(std::string& out, const Colour& colour) {
  write_colour_code(out, colour, 30);
}

void write_background_code(std::string& out, const Colour& colour) {
  write_colour_code(out, colour, 40);
}

void write_ansi_style_prefix(std::string& out, const Style& style) {
  if (style.is_plain()) return;
  out += "\x1b[";
  bool first = true;
  // Puts a semicolon before every code but the first, whichever parts the style has: basic colour
  // 1 with bold gives the codes "31;1".
  auto separate = [&] {
    if (!first) out += ';';
    first = false;
  };
  if (style.foreground) {
    separate();
    write_foreground_code(out, *style.foreground);
  }
  if (style.background) {
    separate();
    write_background_code(out, *style.background);
  }
  if (style.bold) {
    separate();
    out += '1';
  }
  // Bit n of the effects stands for SGR code n + 2, so bit 0 writes '2' and bit 7 writes '9', and
  // one digit is always enough. Code 1, bold, has its own flag above.
  for (unsigned bit = 0; bit < 8; ++bit) {
    if (style.effects & (1u << bit)) {
      separate();
      out += static_cast<char>('2' + bit);
    }
  }
  out += 'm';
}

void write_styled_str(std::string& out, const Style& style, std::string_view text) {
  write_ansi_style_prefix(out, style);
  out += text;
  // The reset clears every attribute, not just those set here, so styled pieces must follow one
  // another rather than nest.
  if (!style.is_plain()) out += RESET;
}

void write_styled_char(std::string& out, const Style& style, char32_t c) {
  write_ansi_style_prefix(out, style);
  append_utf8(out, c);
  if (!style.is_plain()) out += RESET;
}

void write_styled_number(std::string& out, const Style& style, std::uint64_t n) {
  write_ansi_style_prefix(out, style);
  append_number(out, n);
  if (!style.is_plain()) out += RESET;
}

void append_number(std::string& out, std::uint64_t n) {
  // The largest 64-bit value has 20 digits, so the conversion always fits and its error code needs
  // no check. The returned pointer marks the end, as no terminator is written.
  char buf[24];
  out.append(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
}

}  // namespace zyf
