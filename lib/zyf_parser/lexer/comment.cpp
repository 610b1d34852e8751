// Comments: the line, block and HTML-like scanners, the annotation rules,
// and the attachment of comments to tokens.
#include <array>
#include <cstring>

#include "zyf_parser/diagnostics.h"
#include "zyf_parser/lexer/lexer.h"
#include "zyf_parser/lexer/scan.h"

namespace zyf {

namespace {

bool starts_with_at(std::string_view text, std::size_t at, std::string_view prefix) {
  return at <= text.size() && text.size() - at >= prefix.size() &&
         std::memcmp(text.data() + at, prefix.data(), prefix.size()) == 0;
}

// "@license" or "@preserve" with at least one byte after the `@` word's
// start... as the rule has it: an `@` at k < n - 8.
bool legal_search(std::string_view t) {
  std::size_t n = t.size();
  if (n < 9) return false;
  const char* base = t.data();
  // Most comments are a few words with no `@`: an inline scan, not a call
  // to memchr for the few bytes it has to look at.
  const char* const last = base + (n - 8);
  for (const char* at = scan::find_fast<scan::At>(base, last); at != last;
       at = scan::find_fast<scan::At>(at + 1, last)) {
    std::size_t k = static_cast<std::size_t>(at - base);
    if (starts_with_at(t, k + 1, "license") || starts_with_at(t, k + 1, "preserve")) return true;
  }
  return false;
}

CommentAnnotation double_underscore(std::string_view t, std::size_t p) {
  if (starts_with_at(t, p, "__")) {
    if (starts_with_at(t, p + 2, "PURE__")) return CommentAnnotation::Pure;
    if (starts_with_at(t, p + 2, "NO_SIDE_EFFECTS__")) return CommentAnnotation::NoSideEffects;
  }
  return legal_search(t) ? CommentAnnotation::Legal : CommentAnnotation::None;
}

}  // namespace

CommentAnnotation classify_comment(CommentKind kind, std::string_view t) {
  std::size_t n = t.size();
  if (n == 0) return CommentAnnotation::None;
  if (t[0] == '!') return CommentAnnotation::Legal;
  if (kind != CommentKind::Line && t[0] == '*') {
    if (t.find_first_not_of('*') == std::string_view::npos) return CommentAnnotation::None;
    if (n < 9) return CommentAnnotation::Jsdoc;
    return legal_search(t) ? CommentAnnotation::JsdocLegal : CommentAnnotation::Jsdoc;
  }
  // The leading white space, by a plain loop: find_first_not_of with a set
  // calls memchr for every byte.
  std::size_t i = 0;
  while (i < n && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\f' || t[i] == '\r'))
    ++i;
  if (i == n) return CommentAnnotation::None;
  switch (t[i]) {
    case '@':
      if (i + 1 == n) return CommentAnnotation::None;
      if (starts_with_at(t, i + 1, "qelv")) return CommentAnnotation::Qelv;
      if (starts_with_at(t, i + 1, "license")) return CommentAnnotation::Legal;
      if (starts_with_at(t, i + 1, "preserve")) return CommentAnnotation::Legal;
      return double_underscore(t, i + 1);
    case '#':
      return double_underscore(t, i + 1);
    // The coverage directives, each by its own first letter.
    case 'c':
      if (starts_with_at(t, i, "c8 ignore")) return CommentAnnotation::CoverageIgnore;
      break;
    case 'i':
      if (starts_with_at(t, i, "istanbul ignore")) return CommentAnnotation::CoverageIgnore;
      break;
    case 'n':
      if (starts_with_at(t, i, "node:coverage")) return CommentAnnotation::CoverageIgnore;
      break;
    case 'v':
      if (starts_with_at(t, i, "v8 ignore")) return CommentAnnotation::CoverageIgnore;
      break;
    case 'w':
      if (starts_with_at(t, i, "webpack") && i + 7 < n && t[i + 7] >= 'A' && t[i + 7] <= 'Z') {
        return CommentAnnotation::Webpack;
      }
      break;
    default:
      break;
  }
  return legal_search(t) ? CommentAnnotation::Legal : CommentAnnotation::None;
}

inline void TriviaBuilder::record_comment(std::uint32_t start, std::uint32_t end, CommentKind kind,
                                          CommentAnnotation annotation) {
  if (annotation == CommentAnnotation::Pure) has_pure_comment = true;
  if (annotation == CommentAnnotation::NoSideEffects) has_no_side_effects_comment = true;

  // Met again after a rewind: recorded already.
  if (!comments.empty() && comments.back().start >= start) return;

  std::uint8_t newlines = CommentNewlines::NONE;
  if (saw_newline) {
    newlines |= CommentNewlines::LEADING;
    if (kind == CommentKind::Line) newlines |= CommentNewlines::TRAILING;
  } else if (kind == CommentKind::Line) {
    newlines |= CommentNewlines::TRAILING;
    // A line comment ends the previous token's line: it and the comments
    // before it trail that token, except after `=` or `(`, where it leads
    // the value that follows.
    if (previous_kind != Kind::Assign && previous_kind != Kind::LParen) {
      first_unattached = static_cast<std::uint32_t>(comments.size() + 1);
    }
    saw_newline = true;
  }
  comments.push_back(
      CommentRecord{start, end, 0, kind, CommentPosition::Trailing, newlines, annotation});
  has_unattached = first_unattached < comments.size();
}

void TriviaBuilder::add_comment(std::uint32_t start, std::uint32_t end, CommentKind kind,
                                std::string_view source_text) {
  // The content lies inside the source: the lexer has just read the comment.
  const std::uint32_t content_start = start + 2;
  const std::uint32_t content_end = kind == CommentKind::Line ? end : end - 2;
  const CommentAnnotation annotation = classify_comment(
      kind, std::string_view(source_text.data() + content_start, content_end - content_start));
  record_comment(start, end, kind, annotation);
}

inline void TriviaBuilder::record_unannotated_block(std::uint32_t start, std::uint32_t end) {
  // A full vector grows out of line: the append here then has no call to
  // set up.
  if (comments.size() == comments.capacity()) [[unlikely]] {
    record_unannotated_block_growing(start, end);
    return;
  }
  // There is room: push_back then needs no growth path.
  if (comments.end() == comments.begin() + static_cast<std::ptrdiff_t>(comments.capacity())) {
    __builtin_unreachable();
  }
  record_comment(start, end, CommentKind::SingleLineBlock, CommentAnnotation::None);
}

void TriviaBuilder::record_unannotated_block_growing(std::uint32_t start, std::uint32_t end) {
  record_comment(start, end, CommentKind::SingleLineBlock, CommentAnnotation::None);
}

void TriviaBuilder::on_line_break_after_comment() { on_line_break_after_comment_inline(); }

void TriviaBuilder::attach_pending_slow(std::uint32_t token_start) {
  attach_pending_inline(token_start);
}

Kind Lexer::skip_single_line_comment() {
  const char* p = source_.position;
  for (;;) {
    p = scan::find_fast<scan::LineComment>(p, source_.end);
    if (p == source_.end) {
      source_.position = p;
      trivia.add_comment(token_.start, offset(), CommentKind::Line, source_text());
      return Kind::Skip;
    }
    std::size_t terminator;
    if (*p == '\n' || *p == '\r') {
      terminator = 1;
    } else if (source_.end - p >= 3 && static_cast<std::uint8_t>(p[1]) == 0x80 &&
               (static_cast<std::uint8_t>(p[2]) == 0xA8 ||
                static_cast<std::uint8_t>(p[2]) == 0xA9)) {
      terminator = 3;  // U+2028, U+2029
    } else {
      p += std::min<std::ptrdiff_t>(3, source_.end - p);
      continue;
    }
    trivia.add_comment(token_.start, offset_of(p), CommentKind::Line, source_text());
    // A CR LF pair leaves its LF to the line-break handler.
    source_.position = p + terminator;
    token_.set(TokenInProgress::ON_NEW_LINE);
    return Kind::Skip;
  }
}

Kind Lexer::skip_block_comment() {
  const char* p = source_.position;
  for (;;) {
    p = scan::find_fast<scan::BlockComment>(p, source_.end);
    if (p == source_.end) break;
    std::uint8_t c = static_cast<std::uint8_t>(*p);
    if (c == '*') {
      if (source_.end - p >= 2 && p[1] == '/') {
        source_.position = p + 2;
        trivia.add_comment(token_.start, offset(), CommentKind::SingleLineBlock, source_text());
        return Kind::Skip;
      }
      ++p;
      continue;
    }
    if (c == 0xE2) {
      if (source_.end - p >= 3 && static_cast<std::uint8_t>(p[1]) == 0x80 &&
          (static_cast<std::uint8_t>(p[2]) == 0xA8 || static_cast<std::uint8_t>(p[2]) == 0xA9)) {
        token_.set(TokenInProgress::ON_NEW_LINE);
      }
      p += std::min<std::ptrdiff_t>(3, source_.end - p);
      continue;
    }
    // A line break: the rest is found with one search for "*/".
    token_.set(TokenInProgress::ON_NEW_LINE);
    const char* close = scan::find_comment_end(p + 1, source_.end);
    if (close == source_.end) break;
    source_.position = close + 2;
    trivia.add_comment(token_.start, offset(), CommentKind::MultiLineBlock, source_text());
    return Kind::Skip;
  }
  return report_unterminated_block_comment();
}

namespace {

// The bytes after a comment's leading space that leave it unannotated when
// nothing later in it is an `@`: every byte but white space, `@`, `#` and
// the first letters of the directives.
constexpr std::array<bool, 256> PLAIN_AFTER_SPACE = [] {
  std::array<bool, 256> t{};
  t.fill(true);
  for (char c : {' ', '\t', '\n', '\f', '\r', '@', '#', 'c', 'i', 'n', 'v', 'w'}) {
    t[static_cast<std::uint8_t>(c)] = false;
  }
  return t;
}();

}  // namespace

bool Lexer::skip_plain_block_comment(const char* p) {
  const char* const content = p + 2;
  const char* q = content;
  unsigned stops;
  for (;;) {
    if (source_.end - q < 16) return false;
    stops = scan::block_comment_quick_stops(q);
    if (stops != 0) break;
    q += 16;
  }
  const char* const close = q + __builtin_ctz(stops);
  if (*close != '*' || source_.end - close < 2 || close[1] != '/') return false;
  source_.position = close + 2;
  // With no `@`, a comment that opens with one space and then a byte of the
  // table has no annotation; classify_comment decides the others.
  if (!(*content == ' ' && PLAIN_AFTER_SPACE[static_cast<std::uint8_t>(content[1])])) {
    return record_classified_block_comment(p);
  }
  trivia.record_unannotated_block(offset_of(p), offset());
  return true;
}

bool Lexer::record_classified_block_comment(const char* p) {
  trivia.add_comment(offset_of(p), offset(), CommentKind::SingleLineBlock, source_text());
  return true;
}

Kind Lexer::report_unterminated_block_comment() {
  move_to_end();
  push_error(diagnostics::unterminated_multiline_comment(Span{token_.start, offset()}));
  return Kind::Eof;
}

}  // namespace zyf
