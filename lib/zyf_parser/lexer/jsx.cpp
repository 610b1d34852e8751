// JSX children and the re-scans the parser asks for: angle brackets split
// out of `<<`, `<=`, `>>`, ... and the `>` operator extended.
#include <string>

#include "zyf_data_structures/abort.h"
#include "zyf_data_structures/utf8.h"
#include "zyf_parser/diagnostics.h"
#include "zyf_parser/lexer/lexer.h"
#include "zyf_parser/lexer/scan.h"

namespace zyf {

// Reads JSX children and re-cuts angle-bracket tokens for the parser. A child is a lone `<` or
// `{`, or the text up to the next such byte, with leading white space kept. The re-scans move the
// shared cursor to just past an operator's first byte. The relex pair counts back from the cursor,
// which must still be at the operator's end, while rescan_right_angle works from the token's own
// start.
Token Lexer::next_jsx_child() {
  token_.start = offset();
  Kind kind;
  if (at_end()) {
    kind = Kind::Eof;
  } else if (eat('<')) {
    kind = Kind::LessThan;
  } else if (eat('{')) {
    kind = Kind::LCurly;
  } else {
    const char* p = scan::find_fast<scan::JsxText>(source_.position, source_.end);
    source_.position = p;
    if (p == source_.end) {
      // Text that runs to the end of the source gives Eof, not JSXText, even when some was read.
      kind = Kind::Eof;
    } else if (*p == '<' || *p == '{') {
      kind = Kind::JSXText;
    } else {
      // The character stays unconsumed; the Eof spans the text read so far.
      bool brace = *p == '}';
      push_error(diagnostics::unexpected_jsx_text_token(Span::at(offset()), brace ? '}' : '>',
                                                        brace ? "rbrace" : "gt"));
      kind = Kind::Eof;
    }
  }
  return finish_token(kind);
}

namespace {

// With `<<` at bytes 10 to 12 and length 2, the cursor goes from 12 back to 11 and the token
// covers byte 10 alone; the second `<` is read again as the next token.
Token relex_as_single_angle(Lexer& lexer, std::uint32_t length, Kind kind) {
  std::uint32_t back = length - 1;
  std::uint32_t consumed = lexer.offset();
  if (consumed < back) {
    zyf_abort("Cannot go back " + std::to_string(back) + " bytes - only " +
              std::to_string(consumed) + " bytes consumed");
  }
  const char* p = lexer.pos() - back;
  if (p < lexer.end() && !is_utf8_boundary(static_cast<std::uint8_t>(*p))) {
    zyf_abort("Offset is not on a UTF-8 character boundary");
  }
  lexer.set_pos(p);
  return lexer.finish_token_at(lexer.offset() - 1, kind);
}

}  // namespace

Token Lexer::relex_as_left_angle(std::uint32_t length) {
  return relex_as_single_angle(*this, length, Kind::LessThan);
}

Token Lexer::relex_as_right_angle(std::uint32_t length) {
  return relex_as_single_angle(*this, length, Kind::GreaterThan);
}

Token Lexer::rescan_right_angle(const Token& current) {
  source_.position = source_.start + current.start + 1;
  Kind kind = Kind::GreaterThan;
  if (eat('=')) {
    kind = Kind::GreaterThanEquals;
  } else if (eat('>')) {
    if (eat('>')) {
      kind = eat('=') ? Kind::UnsignedShiftRightAssign : Kind::UnsignedShiftRight;
    } else {
      kind = eat('=') ? Kind::ShiftRightAssign : Kind::ShiftRight;
    }
  }
  Token token = finish_token_at(current.start, kind);
  // No white space is scanned here, so the flag must come from the token being extended.
  token.is_on_new_line = current.is_on_new_line;
  return token;
}

}  // namespace zyf
