// String literals, the escape reader shared with templates, the lone-
// surrogate encoding of cooked values, and raw JSX attribute strings.
#include <algorithm>
#include <cstring>
#include <string>

#include "zyf_data_structures/utf8.h"
#include "zyf_parser/diagnostics.h"
#include "zyf_parser/lexer/byte_handlers.h"
#include "zyf_parser/lexer/scan.h"

namespace zyf {

namespace {

// U+FFFD in UTF-8, three bytes. It doubles as the marker in front of an encoded code unit, so a
// real U+FFFD in such a value has to be told apart by the digits "fffd" after it.
constexpr char REPLACEMENT_UTF8[] = "\xEF\xBF\xBD";

// Setting bit 0x20 folds `A` to `F` onto `a` to `f`, so `F` (0x46) becomes 0x66 and gives 15. A
// byte that is no hex digit gives -1, which callers test with `< 0`.
int hex_value(std::uint8_t b) {
  if (b >= '0' && b <= '9') return b - '0';
  std::uint8_t lower = b | 0x20;
  if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return -1;
}

bool is_octal_digit(std::uint8_t b) { return b >= '0' && b <= '7'; }

// The length test comes first: memcmp would otherwise read past `end` on a sequence cut off by the
// end of the source.
bool is_replacement_at(const char* p, const char* end) {
  return end - p >= 3 && std::memcmp(p, REPLACEMENT_UTF8, 3) == 0;
}

// U+FFFD followed by the code unit as four lower-case hex digits.
void write_encoded_unit(StringBuilder& builder, std::uint32_t unit) {
  static constexpr char HEX[] = "0123456789abcdef";
  builder.write_str(REPLACEMENT_UTF8);
  // The highest digit goes first: 0xD83D is written as the marker and then "d83d".
  for (int shift = 12; shift >= 0; shift -= 4) builder.write_byte(HEX[(unit >> shift) & 0xF]);
}

// The path for strings without escapes: one scan from behind the opening quote to the first stop
// byte. Such a string needs no cooked value, so nothing is copied or saved here.
template <class Stops>
Kind scan_string(Lexer& lx, char quote) {
  const char* text_start = lx.pos() + 1;
  const char* p = scan::find_fast<Stops>(text_start, lx.end());
  if (p == lx.end()) [[unlikely]] {
    // The cursor moves before the error is built, because the span ends at offset().
    lx.set_pos(p);
    lx.push_error(
        diagnostics::unterminated_string(Span{lx.token_being_built().start, lx.offset()}));
    return Kind::Undetermined;
  }
  lx.set_pos(p);
  if (*p == quote) [[likely]] {
    lx.advance(1);
    return Kind::Str;
  }
  // The cursor stays on the backslash: read_string_escaped takes the text between text_start and
  // the cursor as its prefix.
  if (*p == '\\') return lx.read_string_escaped(quote, text_start);
  // With the quote and the backslash ruled out, the stop set leaves just LF and CR.
  lx.report_unterminated_string();
  return Kind::Undetermined;
}

}  // namespace

Kind byte_handler_double_quote(Lexer& lx) { return lx.read_string('"'); }
Kind byte_handler_single_quote(Lexer& lx) { return lx.read_string('\''); }

Kind Lexer::read_string(char quote) {
  if (jsx_attribute_value_mode) [[unlikely]]
    return read_jsx_attribute_string(quote);
  return quote == '"' ? scan_string<scan::StringDouble>(*this, quote)
                      : scan_string<scan::StringSingle>(*this, quote);
}

// The value is raw: a backslash or a line break does not stop the search, just the matching quote
// does. An opening quote on the last byte gives memchr a length of zero and so ends as
// unterminated. That case returns Eof, while the ordinary string scans return Undetermined.
Kind Lexer::read_jsx_attribute_string(char quote) {
  const char* from = source_.position + 1;
  const void* found = std::memchr(from, quote, static_cast<std::size_t>(source_.end - from));
  if (found == nullptr) {
    move_to_end();
    push_error(diagnostics::unterminated_string(Span{token_.start, offset()}));
    return Kind::Eof;
  }
  source_.position = static_cast<const char*>(found) + 1;
  return Kind::Str;
}

// The cursor must be on the line break. It is stepped over first, so the span includes it; of a CR
// LF pair just the CR is consumed.
void Lexer::report_unterminated_string() {
  ++source_.position;  // the line break
  push_error(diagnostics::unterminated_string(Span{token_.start, offset()}));
}

// Builds the cooked value once a backslash is met. Each turn of the outer loop reads one escape,
// and the inner loop then collects plain text up to the next backslash, the closing quote or an
// error. The value is saved at the closing quote alone, so an unterminated string leaves none.
Kind Lexer::read_string_escaped(char quote, const char* text_start) {
  std::size_t prefix = static_cast<std::size_t>(source_.position - text_start);
  // Twice the prefix leaves room for the rest of the string: a prefix of 5 bytes reserves 16, one
  // of 20 reserves 40.
  StringBuilder builder(*allocator_, std::max<std::size_t>(16, 2 * prefix));
  builder.write_str(std::string_view(text_start, prefix));
  for (;;) {
    // The cursor is on a backslash.
    std::uint32_t escape_start = offset();
    ++source_.position;
    bool valid = true;
    read_escape_sequence(builder, EscapeMode::String, valid);
    if (!valid) {
      // An invalid escape is reported but does not end the string. In `\xZ` the escape adds
      // nothing, and `Z` is then read as plain text.
      push_error(diagnostics::invalid_escape_sequence(Span{escape_start, offset()}));
    }
    // `run` marks the start of plain text not yet copied. It is written in one piece at the next
    // stop that needs it, so moving the cursor alone loses nothing.
    const char* run = source_.position;
    for (;;) {
      const char* p =
          quote == '"' ? scan::find_fast<scan::StringDoubleEscaped>(source_.position, source_.end)
                       : scan::find_fast<scan::StringSingleEscaped>(source_.position, source_.end);
      source_.position = p;
      if (p == source_.end) {
        push_error(diagnostics::unterminated_string(Span{token_.start, offset()}));
        return Kind::Undetermined;
      }
      char c = *p;
      if (c == quote) {
        builder.write_str(std::string_view(run, static_cast<std::size_t>(p - run)));
        ++source_.position;
        save_escaped_string(builder.finish());
        return Kind::Str;
      }
      if (c == '\\') {
        builder.write_str(std::string_view(run, static_cast<std::size_t>(p - run)));
        break;
      }
      if (c == '\n' || c == '\r') {
        report_unterminated_string();
        return Kind::Undetermined;
      }
      // 0xEF: a literal U+FFFD must be marked once lone surrogates are encoded.
      if (is_replacement_at(p, source_.end) && token_.lone_surrogates()) {
        // The run is written with the three bytes of U+FFFD included, so the digits land directly
        // behind them.
        builder.write_str(std::string_view(run, static_cast<std::size_t>(p + 3 - run)));
        builder.write_str("fffd");
        source_.position = p + 3;
        run = source_.position;
      } else {
        // Another character that starts with 0xEF, or U+FFFD while nothing is encoded, stays in
        // the run. Such characters take three bytes; the minimum keeps the cursor from passing the
        // end on a truncated one.
        source_.position = p + std::min<std::ptrdiff_t>(3, source_.end - p);
      }
    }
  }
}

// Switches the value to the encoded form, marking each U+FFFD already in the builder. It must run
// once per token and before the first encoded unit is written: a second run would take the markers
// for real characters and add "fffd" to them again.
void Lexer::set_lone_surrogates(StringBuilder& builder) {
  token_.set(TokenInProgress::LONE_SURROGATES);
  std::string_view text = builder.view();
  if (text.find(REPLACEMENT_UTF8) == std::string_view::npos) return;
  std::string rewritten;
  rewritten.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size();) {
    // Near the end compare() sees fewer than three bytes and reports a difference, so no bounds
    // test is needed.
    if (text.compare(i, 3, REPLACEMENT_UTF8) == 0) {
      rewritten.append(REPLACEMENT_UTF8).append("fffd");
      i += 3;
    } else {
      rewritten += text[i++];
    }
  }
  builder.truncate(0);
  builder.write_str(rewritten);
}

// Reads one escape with the cursor just behind the backslash and appends its cooked text. `valid`
// is set to false on failure but never back to true, so a caller can pass the same flag through
// many escapes.
void Lexer::read_escape_sequence(StringBuilder& builder, EscapeMode mode, bool& valid) {
  // A backslash as the last byte adds nothing and counts as valid; the caller's next scan finds
  // the end and reports the literal as unterminated.
  if (at_end()) return;
  std::uint8_t c = peek();
  switch (c) {
    case '\n':
      ++source_.position;
      return;
    case '\r':
      ++source_.position;
      // CR LF is one line continuation; without this the LF would end a string as an unescaped
      // line break.
      eat('\n');
      return;
    case 'b':
      ++source_.position;
      builder.write_byte('\b');
      return;
    case 'f':
      ++source_.position;
      builder.write_byte('\f');
      return;
    case 'n':
      ++source_.position;
      builder.write_byte('\n');
      return;
    case 'r':
      ++source_.position;
      builder.write_byte('\r');
      return;
    case 't':
      ++source_.position;
      builder.write_byte('\t');
      return;
    case 'v':
      ++source_.position;
      builder.write_byte('\v');
      return;
    case 'x': {
      ++source_.position;
      // The offending byte is not consumed, so a closing quote after `\x` or `\x4` still ends the
      // literal.
      int hi = at_end() ? -1 : hex_value(peek());
      if (hi < 0) {
        valid = false;
        return;
      }
      ++source_.position;
      int lo = at_end() ? -1 : hex_value(peek());
      if (lo < 0) {
        valid = false;
        return;
      }
      ++source_.position;
      // The value is a code point, not a raw byte: `\xe9` is 14 * 16 + 9 = 233, written as U+00E9.
      builder.write_char(static_cast<std::uint32_t>(hi * 16 + lo));
      return;
    }
    case 'u':
      ++source_.position;
      read_unicode_escape(builder, valid);
      return;
    default:
      break;
  }
  if (c >= '0' && c <= '9') {
    std::uint8_t next = peek_at(1);
    bool next_digit = next >= '0' && next <= '9';
    if (c == '0' && !next_digit) {
      ++source_.position;
      builder.write_byte('\0');
      return;
    }
    if (mode == EscapeMode::Template) {
      // `\0` before a digit, and `\1` to `\9`, have no cooked value.
      source_.position += c == '0' ? 2 : 1;
      valid = false;
      return;
    }
    // In a string `\8` and `\9` are the digits themselves, as they are not octal.
    if (c >= '8') {
      ++source_.position;
      builder.write_byte(static_cast<char>(c));
      return;
    }
    // Legacy octal, up to \377.
    ++source_.position;
    std::uint32_t value = c - '0';
    if (!at_end() && is_octal_digit(peek())) {
      value = value * 8 + (peek() - '0');
      ++source_.position;
      // A third digit is taken after a first digit of 0 to 3, which keeps the value within a byte:
      // `\377` is 255, while `\400` is `\40` (32) followed by the text `0`.
      if (c <= '3' && !at_end() && is_octal_digit(peek())) {
        value = value * 8 + (peek() - '0');
        ++source_.position;
      }
    }
    builder.write_char(value);
    return;
  }
  // Any other character stands for itself (line separators continue the line).
  std::uint32_t cp = next_char();
  if (cp == 0x2028 || cp == 0x2029) return;
  // A backslash before a literal U+FFFD brings it here rather than to the plain-text scan, so it
  // needs the same marking.
  if (cp == REPLACEMENT_CHARACTER && token_.lone_surrogates()) {
    builder.write_str(REPLACEMENT_UTF8);
    builder.write_str("fffd");
    return;
  }
  builder.write_char(cp);
}

// Starts behind the `u`. A negative value from either reader means malformed digits, and then
// nothing is written.
void Lexer::read_unicode_escape(StringBuilder& builder, bool& valid) {
  std::int64_t value = -1;
  bool braced = eat('{');
  if (braced) {
    value = read_braced_code_point();
  } else {
    value = read_four_hex_digits();
  }
  if (value < 0) {
    valid = false;
    return;
  }
  std::uint32_t cp = static_cast<std::uint32_t>(value);
  if (!braced && cp >= 0xD800 && cp <= 0xDBFF) {
    const char* after_first = source_.position;
    if (peek_at(0) == '\\' && peek_at(1) == 'u') {
      source_.position += 2;
      int low = read_four_hex_digits();
      if (low >= 0xDC00 && low <= 0xDFFF) {
        builder.write_char(((cp - 0xD800) << 10) + (static_cast<std::uint32_t>(low) - 0xDC00) +
                           0x10000);
        return;
      }
      // The second escape was no low surrogate, so the cursor returns to its backslash and it is
      // read again as an escape of its own.
      source_.position = after_first;
    }
  }
  if (cp >= 0xD800 && cp <= 0xDFFF) {
    // The earlier text is marked before this unit is written; in the other order the unit's own
    // marker would be rewritten.
    if (!token_.lone_surrogates()) set_lone_surrogates(builder);
    write_encoded_unit(builder, cp);
    return;
  }
  if (cp == REPLACEMENT_CHARACTER && token_.lone_surrogates()) {
    builder.write_str(REPLACEMENT_UTF8);
    builder.write_str("fffd");
    return;
  }
  builder.write_char(cp);
}

}  // namespace zyf
