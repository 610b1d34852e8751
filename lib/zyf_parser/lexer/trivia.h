// The lexer's comment and whitespace bookkeeping: the comment records with
// their attachment to tokens, the irregular-whitespace spans, and the
// annotation flags that the parser reads after each token.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "zyf_ast/comment.h"
#include "zyf_parser/lexer/kind.h"
#include "zyf_span/span.h"

namespace zyf {

// The annotation of a comment from its content (the text without its
// delimiters): legal, JSDoc, pure call and so on.
CommentAnnotation classify_comment(CommentKind kind, std::string_view content);

struct TriviaBuilder {
  std::vector<CommentRecord> comments;
  std::vector<Span> irregular_whitespaces;
  // Comments from this index on have no final position yet.
  std::uint32_t first_unattached = 0;
  // first_unattached < comments.size(), kept as a flag: every token tests it.
  bool has_unattached = false;
  // A line break (LF or CR) was met since the last token.
  bool saw_newline = true;
  // A pure / no-side-effects annotation was met since the current token began.
  bool has_pure_comment = false;
  bool has_no_side_effects_comment = false;
  Kind previous_kind = Kind::Undetermined;

  // Records a comment (start, end, kind), unless the lexer has been rewound
  // and meets it a second time.
  void add_comment(std::uint32_t start, std::uint32_t end, CommentKind kind,
                   std::string_view source_text);
  // The same with the annotation found already (inline in comment.cpp).
  inline void record_comment(std::uint32_t start, std::uint32_t end, CommentKind kind,
                             CommentAnnotation annotation);
  // record_comment for a block comment on one line with no annotation
  // (inline in comment.cpp).
  inline void record_unannotated_block(std::uint32_t start, std::uint32_t end);

  // At a LF or CR between tokens.
  void on_line_break() {
    if (has_unattached) [[unlikely]]
      on_line_break_after_comment();
    saw_newline = true;
  }

  // At every finished token: the pending comments lead it.
  void attach_pending(std::uint32_t token_start) {
    if (has_unattached) [[unlikely]]
      attach_pending_slow(token_start);
  }

  // The same two, all inline, where comments are likely to wait.
  void on_line_break_inline() {
    if (has_unattached) on_line_break_after_comment_inline();
    saw_newline = true;
  }
  void attach_pending_inline(std::uint32_t token_start) {
    if (!has_unattached) return;
    for (std::size_t i = first_unattached; i < comments.size(); ++i) {
      comments[i].position = CommentPosition::Leading;
      comments[i].attached_to = token_start;
    }
    first_unattached = static_cast<std::uint32_t>(comments.size());
    has_unattached = false;
  }

 private:
  [[gnu::noinline]] void on_line_break_after_comment();
  void on_line_break_after_comment_inline() {
    comments.back().newlines |= CommentNewlines::TRAILING;
    // The comments on the previous token's line stay trailing.
    if (!saw_newline) {
      first_unattached = static_cast<std::uint32_t>(comments.size());
      has_unattached = false;
    }
  }
  [[gnu::noinline]] void attach_pending_slow(std::uint32_t token_start);
  [[gnu::noinline]] void record_unannotated_block_growing(std::uint32_t start, std::uint32_t end);
};

}  // namespace zyf
