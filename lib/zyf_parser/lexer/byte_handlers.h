// The handlers of BYTE_HANDLERS, by the file that defines them. Each takes
// the lexer with the cursor on the token's first byte, consumes the token
// (or the trivia) and returns its kind; trivia returns Skip.
#pragma once

#include "zyf_parser/lexer/lexer.h"

namespace zyf {

// The punctuators of one byte that begin no longer token. The token loop
// reads their kind from its first-byte table without a call; the handler
// table gives each a handler that takes the one byte. Both are built from
// this list.
struct OneBytePunctuator {
  char byte;
  Kind kind;
};
inline constexpr OneBytePunctuator ONE_BYTE_PUNCTUATORS[] = {
    {'(', Kind::LParen},    {')', Kind::RParen},      {',', Kind::Comma},  {':', Kind::Colon},
    {';', Kind::Semicolon}, {'>', Kind::GreaterThan}, {'@', Kind::At},     {'[', Kind::LBrack},
    {']', Kind::RBrack},    {'{', Kind::LCurly},      {'}', Kind::RCurly}, {'~', Kind::Tilde},
};

// byte_handlers.cpp: punctuators, whitespace, invalid bytes.
Kind byte_handler_invalid(Lexer& lexer);
Kind byte_handler_unreachable(Lexer& lexer);
Kind byte_handler_whitespace(Lexer& lexer);
Kind byte_handler_line_break(Lexer& lexer);
Kind byte_handler_vertical_whitespace(Lexer& lexer);
Kind byte_handler_non_ascii(Lexer& lexer);

// identifier.cpp
Kind byte_handler_identifier(Lexer& lexer);
template <char Letter>
Kind byte_handler_keyword(Lexer& lexer);
Kind byte_handler_backslash(Lexer& lexer);
Kind byte_handler_hash(Lexer& lexer);

// numeric.cpp
Kind byte_handler_zero(Lexer& lexer);
Kind byte_handler_digit(Lexer& lexer);
Kind byte_handler_dot(Lexer& lexer);

// string.cpp
Kind byte_handler_double_quote(Lexer& lexer);
Kind byte_handler_single_quote(Lexer& lexer);

// template.cpp
Kind byte_handler_backtick(Lexer& lexer);

}  // namespace zyf
