// One lexed token: a byte range of the source, its kind and four flags.
#pragma once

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

  Span span() const { return Span{start, end}; }
};

}  // namespace zyf
