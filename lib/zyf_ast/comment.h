// One comment of the source, kept in Program.comments in source order. The
// 16-byte layout is part of the raw-transfer format.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zyf_span/span.h"

namespace zyf {

enum class CommentKind : std::uint8_t { Line = 0, SingleLineBlock = 1, MultiLineBlock = 2 };

enum class CommentPosition : std::uint8_t { Leading = 0, Trailing = 1 };

// Bit set: a line break precedes the comment (since the previous token),
// and one follows it.
namespace CommentNewlines {
inline constexpr std::uint8_t NONE = 0;
inline constexpr std::uint8_t LEADING = 1;
inline constexpr std::uint8_t TRAILING = 2;
}  // namespace CommentNewlines

enum class CommentAnnotation : std::uint8_t {
  None = 0,
  Legal = 1,
  Jsdoc = 2,
  JsdocLegal = 3,
  Pure = 4,
  NoSideEffects = 5,
  Webpack = 6,
  Qelv = 7,
  CoverageIgnore = 8,
};

struct CommentRecord {
  std::uint32_t start;        // the first `/`, `<` or `-` of the opener
  std::uint32_t end;          // line comments: the terminator; blocks: after "*/"
  std::uint32_t attached_to;  // start of the token the comment leads; 0 while trailing
  CommentKind kind;
  CommentPosition position;
  std::uint8_t newlines;  // CommentNewlines bits
  CommentAnnotation annotation;

  Span span() const { return Span{start, end}; }
  bool is_block() const { return kind != CommentKind::Line; }
  // The comment's text without its delimiters.
  Span content_span() const { return Span{start + 2, is_block() ? end - 2 : end}; }
};
static_assert(sizeof(CommentRecord) == 16 && alignof(CommentRecord) == 4);
static_assert(offsetof(CommentRecord, start) == 0);
static_assert(offsetof(CommentRecord, end) == 4);
static_assert(offsetof(CommentRecord, attached_to) == 8);
static_assert(offsetof(CommentRecord, kind) == 12);
static_assert(offsetof(CommentRecord, position) == 13);
static_assert(offsetof(CommentRecord, newlines) == 14);
static_assert(offsetof(CommentRecord, annotation) == 15);

}  // namespace zyf
