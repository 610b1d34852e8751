// One lexed token: a byte range of the source, its kind and four flags.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zyf_parser/lexer/kind.h"
#include "zyf_span/span.h"

namespace zyf {

struct Token {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  Kind kind = Kind::Eof;
  // A line break lies between the previous token and this one (true for
  // the first token of the source).
  bool is_on_new_line = false;
  // The value is not the plain source text; it sits in a side map keyed by start.
  bool escaped = false;
  // The cooked value holds lone surrogates in the U+FFFD encoding.
  bool lone_surrogates = false;
  // A numeric literal with at least one `_`.
  bool has_separator = false;
  // Makes the record exactly two words, so that it is copied as two whole
  // words: a 13-byte copy overlaps its halves and stalls the store buffer on
  // every token.
  std::uint8_t reserved_[3] = {};

  Span span() const { return Span{start, end}; }
};
static_assert(sizeof(Token) == 16 && offsetof(Token, kind) == 8 &&
              offsetof(Token, is_on_new_line) == 9 && offsetof(Token, has_separator) == 12);

}  // namespace zyf
