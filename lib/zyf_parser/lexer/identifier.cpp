// Identifiers, keywords, escaped names, private names and JSX names.
#include <algorithm>

#include "zyf_data_structures/utf8.h"
#include "zyf_parser/diagnostics.h"
#include "zyf_parser/lexer/byte_handlers.h"
#include "zyf_parser/lexer/keyword.h"
#include "zyf_parser/lexer/scan.h"
#include "zyf_unicode/identifier.h"

namespace zyf {

namespace {

// Scans names from the cursor and yields their text or a token kind. Plain runs go through a fast
// scan; a non-ASCII character it stops at is decoded and tested, and a backslash hands over to
// unescape_identifier, which collects the decoded name in the arena and saves it with
// save_escaped_string. Functions taking `start` want the name's first byte there and the cursor on
// the next byte to judge. A bad escape pushes an error and the scan goes on, so a name still comes
// out.
int hex_value(std::uint8_t b) {
  if (b >= '0' && b <= '9') return b - '0';
  // Setting bit 0x20 folds A-F onto a-f: `F` is 0x46, becomes 0x66 and gives 15. No byte other
  // than those twelve letters lands in the range.
  std::uint8_t lower = b | 0x20;
  if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return -1;
}

}  // namespace

// Drops the first byte of the name, so that character must be a single ASCII byte; otherwise the
// view would begin inside a character.
std::string_view Lexer::identifier_tail_unicode(const char* start) {
  std::string_view text = identifier_continue_unicode(start);
  return text.substr(1);
}

std::string_view Lexer::identifier_tail_escaped(const char* start) {
  std::string_view text = identifier_with_escapes(start);
  return text.substr(1);
}

// The cursor must be on a non-ASCII byte. If its character is no identifier part, the name ends
// before it and the cursor stays.
std::string_view Lexer::identifier_continue_unicode(const char* start) {
  DecodedChar c = decode_utf8(source_.position, source_.end);
  if (!is_identifier_part_unicode(c.code_point)) {
    return std::string_view(start, static_cast<std::size_t>(source_.position - start));
  }
  source_.position += c.length;
  return identifier_continue(start);
}

// Alternates the fast scan with one decoded character: in `aéb(` it stops at `é`, steps over its
// two bytes, scans `b` and ends at `(`. The view points into the source unless an escape sends it
// to the arena copy.
std::string_view Lexer::identifier_continue(const char* start) {
  for (;;) {
    const char* p = scan::find_identifier_end(source_.position, source_.end);
    source_.position = p;
    if (p == source_.end) break;
    std::uint8_t b = static_cast<std::uint8_t>(*p);
    if (b == '\\') return identifier_with_escapes(start);
    if (b < 0x80) break;
    DecodedChar c = decode_utf8(p, source_.end);
    if (!is_identifier_part_unicode(c.code_point)) break;
    source_.position += c.length;
  }
  return std::string_view(start, static_cast<std::size_t>(source_.position - start));
}

std::string_view Lexer::identifier_with_escapes(const char* start) {
  std::size_t read = static_cast<std::size_t>(source_.position - start);
  // The part already read is copied in first, so the result holds the whole name. Room is twice
  // that part but at least 16 bytes: 2 bytes read reserve 16, 20 reserve 40.
  StringBuilder builder(*allocator_, std::max<std::size_t>(16, 2 * read));
  builder.write_str(std::string_view(start, read));
  return unescape_identifier(builder, false);
}

Kind Lexer::identifier_starting_with_escape() {
  StringBuilder builder(*allocator_, 16);
  return match_keyword(unescape_identifier(builder, true));
}

// Each round takes one escape and the plain run behind it, and another backslash starts the next
// round. With at_start set, the first escape has to decode to a character that can begin a name.
std::string_view Lexer::unescape_identifier(StringBuilder& builder, bool at_start) {
  for (;;) {
    // The cursor is on a backslash.
    ++source_.position;
    // Taken after the backslash, so error spans begin at the `u`.
    std::uint32_t escape_start = offset();
    if (at_end() || peek() != 'u') {
      // Stepping over the wrong character keeps it out of the name; at the end of the source there
      // is nothing to step over.
      if (!at_end()) next_char();
      push_error(diagnostics::invalid_unicode_escape_sequence(Span{escape_start, offset()}));
    } else {
      ++source_.position;
      std::int64_t value = -1;  // -1: invalid
      if (eat('{')) {
        value = read_braced_code_point();
      } else {
        int unit = read_four_hex_digits();
        if (unit >= 0xD800 && unit <= 0xDBFF) {
          // A four-digit pair is consumed as one (invalid) escape.
          const char* after_first = source_.position;
          if (peek_at(0) == '\\' && peek_at(1) == 'u') {
            source_.position += 2;
            int low = read_four_hex_digits();
            if (!(low >= 0xDC00 && low <= 0xDFFF)) source_.position = after_first;
          }
          unit = -1;
        }
        value = unit;
      }
      if (value < 0 || (value >= 0xD800 && value <= 0xDFFF)) {
        push_error(diagnostics::invalid_unicode_escape_sequence(Span{escape_start, offset()}));
      } else {
        std::uint32_t cp = static_cast<std::uint32_t>(value);
        if (at_start ? is_identifier_start(cp) : is_identifier_part(cp)) {
          builder.write_char(cp);
        } else {
          push_error(diagnostics::invalid_character(cp, Span::at(offset())));
        }
      }
    }
    // The plain run that follows the escape.
    const char* run = source_.position;
    for (;;) {
      const char* p = scan::find_identifier_end(source_.position, source_.end);
      source_.position = p;
      if (p == source_.end || static_cast<std::uint8_t>(*p) < 0x80) break;
      DecodedChar c = decode_utf8(p, source_.end);
      if (!is_identifier_part_unicode(c.code_point)) break;
      source_.position += c.length;
    }
    builder.write_str(std::string_view(run, static_cast<std::size_t>(source_.position - run)));
    if (!next_is('\\')) break;
    at_start = false;
  }
  ArenaStr text = builder.finish();
  save_escaped_string(text);
  return text.view();
}

// Reads up to and including the `}`. Returns -1 for `{}`, a byte that is no hex digit, a value too
// large or the end of the source.
std::int64_t Lexer::read_braced_code_point() {
  std::uint32_t value = 0;
  bool any = false;
  while (!at_end()) {
    const int d = hex_value(peek());
    if (d < 0) {
      if (peek() != '}' || !any) return -1;
      ++source_.position;
      return value;
    }
    ++source_.position;
    // Past U+10FFFF: the digit that overflows ends the escape, unclosed.
    if (value > 0x10FFF) return -1;
    // value is at most 0x10FFF here, so the result is at most 0x10FFFF and cannot overflow.
    // Leading zeros cost nothing, and their number is not limited.
    value = value * 16 + static_cast<std::uint32_t>(d);
    any = true;
  }
  return -1;
}

// Digits before a bad byte stay consumed: after `12g` the cursor is on the `g` and the result is
// -1.
int Lexer::read_four_hex_digits() {
  int value = 0;
  for (int i = 0; i < 4; ++i) {
    if (at_end()) return -1;
    int d = hex_value(peek());
    if (d < 0) return -1;
    ++source_.position;
    value = value * 16 + d;
  }
  return value;
}

Kind byte_handler_identifier(Lexer& lx) {
  lx.identifier_tail();
  return Kind::Ident;
}

template <char Letter>
Kind byte_handler_keyword(Lexer& lx) {
  return lx.identifier_or_keyword();
}

// The template's body is visible only in this file, so each letter that build_table gives to
// byte_handler_keyword needs an instantiation here, or the link fails.
#define ZYF_KEYWORD_HANDLER(L) template Kind byte_handler_keyword<L>(Lexer&);
ZYF_KEYWORD_HANDLER('a')
ZYF_KEYWORD_HANDLER('b')
ZYF_KEYWORD_HANDLER('c')
ZYF_KEYWORD_HANDLER('d')
ZYF_KEYWORD_HANDLER('e')
ZYF_KEYWORD_HANDLER('f')
ZYF_KEYWORD_HANDLER('g')
ZYF_KEYWORD_HANDLER('i')
ZYF_KEYWORD_HANDLER('k')
ZYF_KEYWORD_HANDLER('l')
ZYF_KEYWORD_HANDLER('m')
ZYF_KEYWORD_HANDLER('n')
ZYF_KEYWORD_HANDLER('o')
ZYF_KEYWORD_HANDLER('p')
ZYF_KEYWORD_HANDLER('r')
ZYF_KEYWORD_HANDLER('s')
ZYF_KEYWORD_HANDLER('t')
ZYF_KEYWORD_HANDLER('u')
ZYF_KEYWORD_HANDLER('v')
ZYF_KEYWORD_HANDLER('w')
ZYF_KEYWORD_HANDLER('y')
#undef ZYF_KEYWORD_HANDLER

Kind byte_handler_backslash(Lexer& lx) { return lx.identifier_starting_with_escape(); }

// The caller has already tested the first character as an identifier start. No keyword is looked
// up.
Kind Lexer::identifier_from_non_ascii() {
  const char* start = source_.position;
  source_.position += decode_utf8(start, source_.end).length;
  identifier_continue(start);
  return Kind::Ident;
}

Kind byte_handler_hash(Lexer& lx) { return lx.read_private_identifier(); }

Kind Lexer::read_private_identifier() {
  ++source_.position;
  if (at_end()) {
    report_unexpected_end_of_file();
    return Kind::Undetermined;
  }
  // Starts after the `#`, so the text saved for an escaped private name does not include it.
  const char* name = source_.position;
  if (!is_ascii_id_start(peek())) return read_private_identifier_slow();
  const char* p = scan::find_identifier_end(name + 1, source_.end);
  // The two continuations below resume from source_.position, so it must be moved before they are
  // called. They are called to advance the cursor and save escaped text; the returned views are
  // not used.
  source_.position = p;
  if (p != source_.end) {
    std::uint8_t b = static_cast<std::uint8_t>(*p);
    if (b >= 0x80) {
      identifier_continue_unicode(name);
    } else if (b == '\\') {
      identifier_with_escapes(name);
    }
  }
  return Kind::PrivateIdentifier;
}

Kind Lexer::read_private_identifier_slow() {
  std::uint8_t b = peek();
  if (b == '\\') {
    identifier_starting_with_escape();
    return Kind::PrivateIdentifier;
  }
  if (b >= 0x80) {
    DecodedChar c = decode_utf8(source_.position, source_.end);
    if (is_unicode_id_start(c.code_point)) {
      const char* name = source_.position;
      source_.position += c.length;
      identifier_continue(name);
      return Kind::PrivateIdentifier;
    }
  }
  // `#` before a character that starts no name abandons the rest of the source.
  std::uint32_t start = offset();
  // Takes the whole character, so the error span covers all of its bytes.
  std::uint32_t c = next_char();
  push_error(diagnostics::invalid_character(c, Span{start, offset()}));
  move_to_end();
  return Kind::Eof;
}

// Goes on from a non-ASCII character in the middle of a JSX name and accepts hyphens along with
// identifier parts, so `é-ü` is read through. A backslash ends the name, as escapes are not
// decoded here.
void Lexer::continue_jsx_identifier() {
  while (!at_end()) {
    std::uint8_t b = peek();
    if (b == '-' || is_ascii_id_part(b)) {
      ++source_.position;
      continue;
    }
    if (b < 0x80) break;
    DecodedChar c = decode_utf8(source_.position, source_.end);
    if (!is_identifier_part_unicode(c.code_point)) break;
    source_.position += c.length;
  }
}

}  // namespace zyf
