// Escapes that stand for one character: control, null, hex, unicode and
// identity escapes, and outside unicode mode the legacy octal ones.
#include "zyf_regular_expression/messages.h"
#include "zyf_regular_expression/regex_parser.h"

namespace zyf {

using namespace regex_diagnostics;

// Reads one escape whose backslash has already been consumed, so the reader stands on the item
// after it. An empty result with failed() false means no character escape starts here and the
// reader has not moved; with failed() true an error has been recorded. Forms shared by both modes
// come first; unicode mode then accepts only syntax characters and `/`, while the other mode goes
// on to octal digits and lets nearly anything stand for itself. Unicode escapes go through
// parse_unicode_escape, which group names also use.
std::optional<Character> RegexParser::parse_character_escape(std::uint32_t backslash) {
  const std::uint32_t c = reader.peek();
  const auto consume_as = [&](std::uint32_t value, CharacterKind kind) {
    reader.advance();
    return character(backslash, value, kind);
  };
  switch (c) {
    case 'f':
      return consume_as(0x0C, CharacterKind::ControlEscape);
    case 'n':
      return consume_as(0x0A, CharacterKind::ControlEscape);
    case 'r':
      return consume_as(0x0D, CharacterKind::ControlEscape);
    case 't':
      return consume_as(0x09, CharacterKind::ControlEscape);
    case 'v':
      return consume_as(0x0B, CharacterKind::ControlEscape);
    default:
      break;
  }
  if (c == 'c' && is_ascii_letter(reader.peek(1))) {
    reader.advance();
    // The low five bits make both letter cases equal: `\cJ` (0x4A) and `\cj` (0x6A) both give
    // 0x0A.
    return consume_as(reader.peek() & 0x1F, CharacterKind::ControlLetter);
  }
  if (c == '0' && !is_decimal_digit(reader.peek(1)))
    return consume_as(0, CharacterKind::NullEscape);
  if (c == 'x') {
    const int high = hex_value(reader.peek(1));
    const int low = hex_value(reader.peek(2));
    // Nothing is consumed until both digits are known to be hex, so outside unicode mode `\x4` can
    // still fall through and mean a plain `x`. `\x4A` gives 4 * 16 + 10 = 74.
    if (high >= 0 && low >= 0) {
      reader.advance();
      reader.advance();
      return consume_as(static_cast<std::uint32_t>(high * 16 + low), CharacterKind::HexEscape);
    }
  }
  if (c == 'u') {
    std::optional<std::uint32_t> value = parse_unicode_escape(unicode_mode);
    if (value) return character(backslash, *value, CharacterKind::UnicodeEscape);
    if (failed()) return std::nullopt;
  }

  if (unicode_mode) {
    if (c != END_OF_ITEMS && (is_syntax_character(c) || c == '/')) {
      return consume_as(c, CharacterKind::IdentityEscape);
    }
    return std::nullopt;
  }
  if (is_octal_digit(c)) {
    // `\0` before 8 or 9 is the one digit; a third digit only follows a
    // first digit of 0 to 3, so that the value stays below 256.
    reader.advance();
    // `\377` runs 3, 31, 255. `\400` stops after two digits with 32, and its last 0 is left for
    // the next term.
    std::uint32_t value = c - '0';
    CharacterKind kind = CharacterKind::LegacyOctal1;
    if (is_octal_digit(reader.peek())) {
      value = value * 8 + (reader.peek() - '0');
      kind = CharacterKind::LegacyOctal2;
      reader.advance();
      if (c <= '3' && is_octal_digit(reader.peek())) {
        value = value * 8 + (reader.peek() - '0');
        kind = CharacterKind::LegacyOctal3;
        reader.advance();
      }
    }
    return character(backslash, value, kind);
  }
  // These are left to the caller: parse_term turns a bare `\c` into a literal backslash, and
  // parse_atom_escape reads `\k` as a named reference once the pattern has named groups.
  if (c == END_OF_ITEMS || c == 'c' || (c == 'k' && named_capture_groups)) return std::nullopt;
  return consume_as(c, CharacterKind::IdentityEscape);
}

// `unicode_forms` admits surrogate pairs and braces, whereas the member unicode_mode decides
// whether a malformed escape is an error or is quietly undone. Group names pass true in either
// mode.
std::optional<std::uint32_t> RegexParser::parse_unicode_escape(bool unicode_forms) {
  const ReaderPosition before = reader.position();
  const std::uint32_t u_start = reader.offset;
  if (!reader.eat('u')) return std::nullopt;
  const std::uint32_t u_end = reader.offset;
  const auto four_hex = [&]() -> std::optional<std::uint32_t> {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      const int h = hex_value(reader.peek(i));
      if (h < 0) return std::nullopt;
      value = value * 16 + static_cast<std::uint32_t>(h);
    }
    for (std::size_t i = 0; i < 4; ++i) reader.advance();
    return value;
  };

  if (std::optional<std::uint32_t> value = four_hex()) {
    if (unicode_forms && is_high_surrogate(*value)) {
      const ReaderPosition after_high = reader.position();
      if (reader.eat("\\u")) {
        std::optional<std::uint32_t> low = four_hex();
        if (low && is_low_surrogate(*low)) return combine_surrogates(*value, *low);
      }
      reader.restore(after_high);
    }
    return value;
  }
  if (unicode_forms && reader.eat('{')) {
    const std::uint32_t digits_start = reader.offset;
    std::uint32_t value = 0;
    while (hex_value(reader.peek()) >= 0) {
      // Tested before the multiplication, since a value above 0xFFFFFFF would lose its top bits
      // when multiplied by 16 in 32 bits.
      const bool too_large = value > 0xFFFFFFF;
      value = value * 16 + static_cast<std::uint32_t>(hex_value(reader.peek()));
      reader.advance();
      if (too_large) {
        return fail<std::uint32_t>(
            regex_too_large_number_in_digits("hex", span(digits_start, reader.offset)));
      }
    }
    if (reader.offset != digits_start && value <= 0x10FFFF && reader.eat('}')) return value;
  }
  if (unicode_mode)
    return fail<std::uint32_t>(regex_invalid_unicode_escape_sequence(span(u_start, u_end)));
  reader.restore(before);
  return std::nullopt;
}

}  // namespace zyf
