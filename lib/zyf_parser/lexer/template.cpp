// Template literal chunks: their kinds, and the cooked text of chunks with
// escapes or carriage returns (absent after an invalid escape).
#include <algorithm>
#include <cstring>

#include "zyf_parser/diagnostics.h"
#include "zyf_parser/lexer/byte_handlers.h"
#include "zyf_parser/lexer/scan.h"

namespace zyf {

namespace {

// Copies the text before `stop` but not the byte there, whose cooked form the caller adds.
StringBuilder begin_cooked_text(const char* chunk_start, Allocator& allocator, const char* stop) {
  std::size_t read = static_cast<std::size_t>(stop - chunk_start);
  StringBuilder builder(allocator, std::max<std::size_t>(16, 2 * read));
  builder.write_str(std::string_view(chunk_start, read));
  return builder;
}

}  // namespace

Kind byte_handler_backtick(Lexer& lx) {
  lx.advance(1);
  return lx.read_template_chunk(Kind::TemplateHead, Kind::NoSubstitutionTemplate);
}

// Moving to the end first makes the span cover everything from the token's start to the end of the
// source.
void Lexer::report_unterminated_template() {
  move_to_end();
  push_error(diagnostics::unterminated_string(Span{token_.start, offset()}));
}

// Scans a chunk without copying while its cooked text equals its source. The first CR or backslash
// hands the text so far to read_template_chunk_cooked. The two kinds let one scan serve both the
// first chunk and the chunks after a substitution.
Kind Lexer::read_template_chunk(Kind at_substitution, Kind at_backtick) {
  const char* chunk_start = source_.position;
  const char* p = chunk_start;
  for (;;) {
    p = scan::find_fast<scan::Template>(p, source_.end);
    if (p == source_.end) {
      report_unterminated_template();
      return Kind::Undetermined;
    }
    switch (*p) {
      case '$':
        // The length test guards p[1]. In `$${` the first `$` is text and the second opens the
        // substitution.
        if (source_.end - p >= 2 && p[1] == '{') {
          source_.position = p + 2;
          return at_substitution;
        }
        ++p;  // a `$` alone is text
        continue;
      case '`':
        source_.position = p + 1;
        return at_backtick;
      case '\r': {
        StringBuilder builder = begin_cooked_text(chunk_start, *allocator_, p);
        // A CR as the last byte is settled here, before p[1] is read below.
        if (source_.end - p == 1) {
          report_unterminated_template();
          return Kind::Undetermined;
        }
        // CR and CR LF both cook to LF; the LF of a pair is copied as text.
        if (p[1] != '\n') builder.write_byte('\n');
        // An LF after the CR begins the next run: from `a`, CR, LF, `b` the builder holds `a` and
        // the run adds LF and `b`.
        source_.position = p + 1;
        return read_template_chunk_cooked(builder, true, at_substitution, at_backtick);
      }
      default: {  // a backslash
        StringBuilder builder = begin_cooked_text(chunk_start, *allocator_, p);
        source_.position = p + 1;
        bool valid = true;
        read_escape_sequence(builder, EscapeMode::Template, valid);
        return read_template_chunk_cooked(builder, valid, at_substitution, at_backtick);
      }
    }
  }
}

// Continues from the cursor with the text already in `builder`. After an invalid escape it still
// scans on, since the chunk's end must be found; just the cooked text is dropped.
Kind Lexer::read_template_chunk_cooked(StringBuilder& builder, bool valid, Kind at_substitution,
                                       Kind at_backtick) {
  const char* run = source_.position;
  const char* p = run;
  for (;;) {
    p = scan::find_fast<scan::TemplateCooked>(p, source_.end);
    if (p == source_.end) {
      report_unterminated_template();
      return Kind::Undetermined;
    }
    char c = *p;
    if (c == '$' && !(source_.end - p >= 2 && p[1] == '{')) {
      ++p;  // a `$` alone stays in the run
      continue;
    }
    // Until a lone surrogate appears, these characters are plain text and need no flush of the
    // run.
    if (c == static_cast<char>(0xEF) && !token_.lone_surrogates()) {
      p += std::min<std::ptrdiff_t>(3, source_.end - p);
      continue;
    }
    // From here the stop byte needs work of its own, so the pending text goes in first to keep the
    // order.
    builder.write_str(std::string_view(run, static_cast<std::size_t>(p - run)));
    Kind kind;
    switch (c) {
      case '\r':
        source_.position = p + 1;
        if (!at_end() && peek() != '\n') builder.write_byte('\n');
        break;
      case '\\':
        source_.position = p + 1;
        read_escape_sequence(builder, EscapeMode::Template, valid);
        break;
      case '$':
        source_.position = p + 2;
        kind = at_substitution;
        goto done;
      case '`':
        source_.position = p + 1;
        kind = at_backtick;
        goto done;
      default: {  // 0xEF while lone surrogates are encoded
        std::size_t n = static_cast<std::size_t>(std::min<std::ptrdiff_t>(3, source_.end - p));
        builder.write_str(std::string_view(p, n));
        if (n == 3 && std::memcmp(p, "\xEF\xBF\xBD", 3) == 0) builder.write_str("fffd");
        source_.position = p + n;
        break;
      }
    }
    // The cases that do not end the chunk leave the cursor behind what they consumed, and both the
    // new run and the next scan start there.
    run = p = source_.position;
    continue;
  done:
    // An invalid chunk saves none() rather than an empty text, so it differs from a chunk whose
    // cooked text is empty.
    save_escaped_template(valid ? builder.finish() : ArenaStr::none());
    return kind;
  }
}

// Lexes again from the `}` that closes a substitution, given its offset. The token starts at the
// brace, so its span includes it, while the chunk's text begins one byte later.
Token Lexer::read_template_continuation(std::uint32_t right_brace) {
  token_.start = right_brace;
  source_.position = source_.start + right_brace + 1;
  return finish_token(read_template_chunk(Kind::TemplateMiddle, Kind::TemplateTail));
}

}  // namespace zyf
