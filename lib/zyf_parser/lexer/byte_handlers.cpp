// The 256-entry dispatch table, the punctuators, whitespace and line breaks.
#include "zyf_parser/lexer/byte_handlers.h"

#include <array>
#include <utility>

#include "zyf_data_structures/abort.h"
#include "zyf_data_structures/utf8.h"
#include "zyf_parser/diagnostics.h"
#include "zyf_parser/lexer/scan.h"
#include "zyf_unicode/identifier.h"

namespace zyf {

namespace {

// A one-byte punctuator.
template <Kind K>
Kind single(Lexer& lx) {
  lx.advance(1);
  return K;
}

// Each eat consumes its byte only on a match, so the longest punctuator wins: `!==` takes three
// bytes, `!=` two, and `!a` leaves the cursor on `a`.
Kind byte_handler_bang(Lexer& lx) {
  lx.advance(1);
  if (lx.eat('=')) return lx.eat('=') ? Kind::StrictNotEquals : Kind::NotEquals;
  return Kind::Bang;
}

Kind byte_handler_percent(Lexer& lx) {
  lx.advance(1);
  return lx.eat('=') ? Kind::PercentAssign : Kind::Percent;
}

// The `=` is tried after either length, which separates `&&=`, `&&`, `&=` and `&`. The handlers
// for `|` and `*` have the same shape.
Kind byte_handler_ampersand(Lexer& lx) {
  lx.advance(1);
  if (lx.eat('&')) return lx.eat('=') ? Kind::LogicalAndAssign : Kind::LogicalAnd;
  return lx.eat('=') ? Kind::AmpAssign : Kind::Amp;
}

Kind byte_handler_pipe(Lexer& lx) {
  lx.advance(1);
  if (lx.eat('|')) return lx.eat('=') ? Kind::LogicalOrAssign : Kind::LogicalOr;
  return lx.eat('=') ? Kind::PipeAssign : Kind::Pipe;
}

Kind byte_handler_star(Lexer& lx) {
  lx.advance(1);
  if (lx.eat('*')) return lx.eat('=') ? Kind::ExponentAssign : Kind::Exponent;
  return lx.eat('=') ? Kind::StarAssign : Kind::Star;
}

// `++` has no assignment form, so `++=` gives Increment and leaves the `=` for the next token.
Kind byte_handler_plus(Lexer& lx) {
  lx.advance(1);
  if (lx.eat('+')) return Kind::Increment;
  return lx.eat('=') ? Kind::PlusAssign : Kind::Plus;
}

Kind byte_handler_minus(Lexer& lx) {
  lx.advance(1);
  if (lx.eat('=')) return Kind::MinusAssign;
  if (lx.eat('-')) {
    // "-->" at the start of a line opens an HTML-like comment in scripts.
    if (lx.is_script() && lx.token_being_built().is_on_new_line() && lx.next_is('>')) {
      lx.advance(1);
      return lx.skip_single_line_comment();
    }
    // Outside a script, or in the middle of a line as in `x-->0`, the `--` stands alone and `>` is
    // left for the next token.
    return Kind::Decrement;
  }
  return Kind::Minus;
}

Kind byte_handler_less_than(Lexer& lx) {
  // The whole opener is peeked at before anything is consumed, so a failed match still has the
  // cursor on `<`. Outside a script `a<!--b` reads as `<`, `!`, `--` and `b`.
  if (lx.is_script() && lx.peek_at(1) == '!' && lx.peek_at(2) == '-' && lx.peek_at(3) == '-') {
    // One byte is enough: the comment scanner runs to the line's end and passes over the remaining
    // `!--` on its way.
    lx.advance(1);
    return lx.skip_single_line_comment();
  }
  lx.advance(1);
  if (lx.eat('=')) return Kind::LessThanEquals;
  if (lx.eat('<')) return lx.eat('=') ? Kind::ShiftLeftAssign : Kind::ShiftLeft;
  return Kind::LessThan;
}

Kind byte_handler_equals(Lexer& lx) {
  lx.advance(1);
  if (lx.eat('>')) return Kind::Arrow;
  if (lx.eat('=')) return lx.eat('=') ? Kind::StrictEquals : Kind::Equals;
  return Kind::Assign;
}

Kind byte_handler_question(Lexer& lx) {
  lx.advance(1);
  // next_is consumes nothing, so when a digit follows, the dot stays in place to begin the number.
  if (lx.next_is('.')) {
    // `a?.5:b` is a conditional whose consequent is the number .5.
    std::uint8_t after = lx.peek_at(1);
    if (after >= '0' && after <= '9') return Kind::Question;
    lx.advance(1);
    return Kind::QuestionDot;
  }
  if (lx.eat('?')) return lx.eat('=') ? Kind::CoalesceAssign : Kind::Coalesce;
  return Kind::Question;
}

Kind byte_handler_caret(Lexer& lx) {
  lx.advance(1);
  return lx.eat('=') ? Kind::CaretAssign : Kind::Caret;
}

Kind byte_handler_slash(Lexer& lx) {
  lx.advance(1);
  if (lx.eat('/')) return lx.skip_single_line_comment();
  if (lx.eat('*')) return lx.skip_block_comment();
  return lx.eat('=') ? Kind::SlashAssign : Kind::Slash;
}

// The kind is a template argument of single, so it must be a constant for each entry; the index
// pack provides that where a loop variable could not. The cast keeps the index non-negative
// whether or not char is signed.
template <std::size_t... I>
constexpr void set_one_byte_punctuators(std::array<ByteHandler, 256>& t,
                                        std::index_sequence<I...>) {
  ((t[static_cast<std::uint8_t>(ONE_BYTE_PUNCTUATORS[I].byte)] =
        single<ONE_BYTE_PUNCTUATORS[I].kind>),
   ...);
}

// Later assignments override earlier ones, so the broad ranges have to come first and the
// particular bytes after them.
constexpr std::array<ByteHandler, 256> build_table() {
  std::array<ByteHandler, 256> t{};
  // Gives every slot a handler, so that dispatch on any byte has a function to call.
  for (int b = 0; b < 256; ++b) t[b] = byte_handler_invalid;
  // Continuation bytes and bytes that occur in no UTF-8 text abort when dispatched on. The source
  // must therefore be valid UTF-8, and each handler must leave the cursor on a character boundary.
  for (int b = 0x80; b < 256; ++b) t[b] = byte_handler_unreachable;
  // The lead bytes of multi-byte characters: C2 to DF for two bytes, E0 to EF for three, F0 to F4
  // for four.
  for (int b = 0xC2; b <= 0xF4; ++b) t[b] = byte_handler_non_ascii;
  t['\t'] = t[' '] = byte_handler_whitespace;
  t['\n'] = t['\r'] = byte_handler_line_break;
  t[0x0B] = t[0x0C] = byte_handler_vertical_whitespace;
  t['!'] = byte_handler_bang;
  t['"'] = byte_handler_double_quote;
  t['#'] = byte_handler_hash;
  t['$'] = t['_'] = byte_handler_identifier;
  for (int b = 'A'; b <= 'Z'; ++b) t[b] = byte_handler_identifier;
  // These letters and the capitals skip the keyword lookup and yield Ident. A new keyword starting
  // with one of them would need its letter moved to byte_handler_keyword, along with an
  // instantiation in identifier.cpp.
  t['h'] = t['j'] = t['q'] = t['x'] = t['z'] = byte_handler_identifier;
  t['%'] = byte_handler_percent;
  t['&'] = byte_handler_ampersand;
  t['\''] = byte_handler_single_quote;
  t['*'] = byte_handler_star;
  t['+'] = byte_handler_plus;
  t['-'] = byte_handler_minus;
  t['.'] = byte_handler_dot;
  t['/'] = byte_handler_slash;
  t['0'] = byte_handler_zero;
  for (int b = '1'; b <= '9'; ++b) t[b] = byte_handler_digit;
  t['<'] = byte_handler_less_than;
  t['='] = byte_handler_equals;
  t['?'] = byte_handler_question;
  t['\\'] = byte_handler_backslash;
  t['^'] = byte_handler_caret;
  t['`'] = byte_handler_backtick;
  t['a'] = byte_handler_keyword<'a'>;
  t['b'] = byte_handler_keyword<'b'>;
  t['c'] = byte_handler_keyword<'c'>;
  t['d'] = byte_handler_keyword<'d'>;
  t['e'] = byte_handler_keyword<'e'>;
  t['f'] = byte_handler_keyword<'f'>;
  t['g'] = byte_handler_keyword<'g'>;
  t['i'] = byte_handler_keyword<'i'>;
  t['k'] = byte_handler_keyword<'k'>;
  t['l'] = byte_handler_keyword<'l'>;
  t['m'] = byte_handler_keyword<'m'>;
  t['n'] = byte_handler_keyword<'n'>;
  t['o'] = byte_handler_keyword<'o'>;
  t['p'] = byte_handler_keyword<'p'>;
  t['r'] = byte_handler_keyword<'r'>;
  t['s'] = byte_handler_keyword<'s'>;
  t['t'] = byte_handler_keyword<'t'>;
  t['u'] = byte_handler_keyword<'u'>;
  t['v'] = byte_handler_keyword<'v'>;
  t['w'] = byte_handler_keyword<'w'>;
  t['y'] = byte_handler_keyword<'y'>;
  t['|'] = byte_handler_pipe;
  set_one_byte_punctuators(t, std::make_index_sequence<std::size(ONE_BYTE_PUNCTUATORS)>());
  return t;
}

// U+2028 and U+2029 are left out because they also end a line, which skip_line_separator records.
// U+0085 is in the list and so does not count as a line break here.
bool is_irregular_whitespace(std::uint32_t c) {
  switch (c) {
    case 0x0085:
    case 0x00A0:
    case 0x1680:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200B;
  }
}

}  // namespace

// constinit makes the compiler build the table, so it is ready before any dynamic initializer
// runs.
constinit const std::array<ByteHandler, 256> BYTE_HANDLERS = build_table();

Kind byte_handler_invalid(Lexer& lx) {
  lx.report_invalid_character();
  return Kind::Undetermined;
}

Kind byte_handler_unreachable(Lexer&) { zyf_abort("internal error: entered unreachable code"); }

Kind byte_handler_whitespace(Lexer& lx) {
  lx.advance(1);
  return Kind::Skip;
}

Kind byte_handler_line_break(Lexer& lx) { return lx.skip_line_break(); }

Kind byte_handler_vertical_whitespace(Lexer& lx) { return lx.skip_irregular_whitespace(1); }

// The length is in bytes: 1 for a vertical tab, 2 for U+00A0, 3 for U+3000. The recorded span
// starts at token_.start, so the token must begin on this very character.
Kind Lexer::skip_irregular_whitespace(std::uint32_t length) {
  source_.position += length;
  trivia.irregular_whitespaces.push_back(Span{token_.start, offset()});
  return Kind::Skip;
}

// The cursor must be on the separator's first byte; both separators take three bytes in UTF-8, E2
// 80 A8 and E2 80 A9.
Kind Lexer::skip_line_separator() {
  // U+2028 and U+2029 end the line for the next token but leave the
  // comment bookkeeping alone.
  source_.position += 3;
  trivia.irregular_whitespaces.push_back(Span{token_.start, offset()});
  token_.set(TokenInProgress::ON_NEW_LINE);
  return Kind::Skip;
}

// Decoding leaves the cursor where it was, so each branch consumes the character itself: a letter
// such as `é` starts a name, U+3000 is skipped by its length, and a character in none of the
// groups is reported.
Kind byte_handler_non_ascii(Lexer& lx) {
  DecodedChar c = decode_utf8(lx.pos(), lx.end());
  if (is_unicode_id_start(c.code_point)) return lx.identifier_from_non_ascii();
  if (is_irregular_whitespace(c.code_point)) return lx.skip_irregular_whitespace(c.length);
  if (c.code_point == 0x2028 || c.code_point == 0x2029) return lx.skip_line_separator();
  lx.report_invalid_character();
  return Kind::Undetermined;
}

}  // namespace zyf
