// The token loop, token finishing, lookahead, checkpoints and token values.
#include "zyf_parser/lexer/lexer.h"

#include "zyf_data_structures/abort.h"
#include "zyf_data_structures/utf8.h"
#include "zyf_parser/diagnostics.h"
#include "zyf_parser/lexer/byte_handlers.h"

namespace zyf {

namespace {

// What the token loop does at a token's first byte, in one table: Ident
// for the bytes that begin an ASCII identifier or keyword (the keyword test
// of identifier_or_keyword gives Ident for the other letters), Skip for a
// line break (LF or CR), the kind of a one-byte punctuator that begins no
// longer token, and Undetermined for every byte left to its handler.
// Identifiers and keywords are half of all tokens and those punctuators two
// in five; neither takes a call through the handler table (which keeps them
// for the last byte of the source).
// With it, one flag a byte: whether the byte after an ASCII name makes the
// name go on (`\`, an escape, and every byte from 0x80 up, maybe a
// non-ASCII part), which the fast path then leaves to the loop; and the
// lengths of the keywords that begin with the byte, which spare the keyword
// lookup two names in five. The tables in one object are read from one
// base address.
struct ByteTables {
  std::array<Kind, 256> token_start;
  std::array<bool, 256> continues_name;
  std::array<std::uint32_t, 256> keyword_lengths;
};

constexpr ByteTables BYTE_TABLES = [] {
  ByteTables tables{};
  tables.keyword_lengths = keyword_lengths_by_first_byte();
  for (int c = 0x80; c <= 0xFF; ++c) tables.continues_name[c] = true;
  tables.continues_name['\\'] = true;
  std::array<Kind, 256>& t = tables.token_start;
  t.fill(Kind::Undetermined);
  for (int c = 'a'; c <= 'z'; ++c) t[c] = Kind::Ident;
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = Kind::Ident;
  t['$'] = t['_'] = Kind::Ident;
  t['\n'] = t['\r'] = Kind::Skip;
  for (const OneBytePunctuator& p : ONE_BYTE_PUNCTUATORS)
    t[static_cast<std::uint8_t>(p.byte)] = p.kind;
  return tables;
}();
constexpr const std::array<Kind, 256>& TOKEN_START = BYTE_TABLES.token_start;

}  // namespace

ErrorSnapshot ErrorSnapshot::full(const ReplayList<ZyfDiagnostic>& errors) {
  ErrorSnapshot snapshot;
  snapshot.tag = Tag::Full;
  snapshot.saved.reserve(errors.size());
  for (const ZyfDiagnostic& error : errors) snapshot.saved.push_back(error.clone());
  return snapshot;
}

Lexer::Lexer(Allocator& allocator, std::string_view source_text, SourceType source_type)
    : source_{source_text.data(), source_text.data() + source_text.size(), source_text.data()},
      fast_path_end_(source_text.size() >= 17 ? source_.end - 17 : source_.start),
      allocator_(&allocator),
      source_type_(source_type) {
  // The first token of the source counts as following a line break.
  token_.set(TokenInProgress::ON_NEW_LINE);
}

// Most tokens are a name or a one-byte punctuator after at most one space,
// or the first of a line. They are read here without a call, so without the
// frame that calls need; every other case goes to the token loop from where
// this left the cursor (between tokens).
// The last 17 bytes of the source are left to the loop too, so that a keyword
// test may read 16 bytes from the start of any name, and the name's end be
// looked for in the 16 bytes after its first.
template <bool AFTER_COMMENT>
TokenWords Lexer::next_token_words_fast() {
  if constexpr (!AFTER_COMMENT) {
    trivia.has_pure_comment = false;
    trivia.has_no_side_effects_comment = false;
    if (trivia.has_unattached) [[unlikely]]
      return next_token_words_loop();
  }
  const char* p = source_.position;
  if (p >= fast_path_end_) [[unlikely]]
    return next_token_words_loop();
  if constexpr (AFTER_COMMENT) {
    // A line comment leaves the next line's indentation, which the loop
    // would skip a byte at a time.
    if (*p == ' ' || *p == '\t') {
      p = scan::skip_spaces_and_tabs(p + 1, source_.end);
      source_.position = p;
      if (p >= fast_path_end_) [[unlikely]]
        return next_token_words_loop();
    }
  } else if (*p == ' ') {
    ++p;
  }
  Kind kind = TOKEN_START[static_cast<std::uint8_t>(*p)];
  // Names first: most follow a space, not a line break.
  if (kind != Kind::Ident) {
    if (kind == Kind::Skip) {
      // skip_line_break. No token has begun, so no other flag is set yet.
      token_.flags = TokenInProgress::ON_NEW_LINE;
      if constexpr (AFTER_COMMENT) {
        trivia.on_line_break_inline();
      } else {
        trivia.saw_newline = true;
      }
      // Most runs of line breaks and indentation end within 16 bytes.
      const unsigned run = scan::line_break_run_in_block(p + 1);
      if (run == 16) [[unlikely]]
        return next_token_after_long_run<AFTER_COMMENT>(p + 17);
      p += 1 + run;
      source_.position = p;
      if (p >= fast_path_end_) [[unlikely]]
        return next_token_words_loop();
      kind = TOKEN_START[static_cast<std::uint8_t>(*p)];
    }
    if (kind != Kind::Ident) {
      std::uint32_t length = 1;
      if (kind == Kind::Undetermined) {
        // `.` and `=` begin a tenth of all tokens; their longer forms need at
        // most two more bytes, which lie before the end here. Numbers come next.
        if (*p == '.' && p[1] != '.' && (p[1] < '0' || p[1] > '9')) {
          kind = Kind::Dot;
        } else if (*p == '=') {
          if (p[1] == '>') {
            kind = Kind::Arrow;
            length = 2;
          } else if (p[1] == '=') {
            kind = p[2] == '=' ? Kind::StrictEquals : Kind::Equals;
            length = p[2] == '=' ? 3 : 2;
          } else {
            kind = Kind::Assign;
          }
        } else if (*p >= '0' && *p <= '9') {
          // A decimal integer (`0` or no leading zero) ended by a space or by a
          // byte that begins a one-byte punctuator or a line: nothing that could
          // go on with the number or be reported after it.
          const char* digits_end = p + 1;
          if (*p != '0') {
            const unsigned more = scan::digits_in_block(p + 1);
            if (more == 16) [[unlikely]]
              return next_token_from_handler(p);
            digits_end += more;
          }
          const Kind after = TOKEN_START[static_cast<std::uint8_t>(*digits_end)];
          if (*digits_end != ' ' && (after == Kind::Undetermined || after == Kind::Ident)) {
            return next_token_from_handler(p);
          }
          kind = Kind::Decimal;
          length = static_cast<std::uint32_t>(digits_end - p);
        } else if (*p == '/' && (p[1] == '*' || p[1] == '/')) {
          // A comment comes before one token in forty (in some sources most of
          // them `/* Name */`, in others line comments). A comment after a
          // comment goes back to the loop that read the first: a call from
          // here per comment of a run would grow the stack with the run,
          // wherever the compiler does not make it a jump.
          if constexpr (AFTER_COMMENT) {
            source_.position = p;
            return ANOTHER_COMMENT;
          } else {
            return next_token_after_comment(p);
          }
        } else {
          return next_token_from_handler(p);
        }
      } else if (kind == Kind::Skip) {
        return next_token_words_loop();
      }
      return fast_token<AFTER_COMMENT>(p, p + length, kind);
    }
  }
  const unsigned tail = scan::identifier_parts_in_block(p + 1);
  if (tail == 16) [[unlikely]]
    return next_token_long_name<AFTER_COMMENT>(p);
  const char* name_end = p + 1 + tail;
  // A name going on with an escape or a non-ASCII letter.
  if (BYTE_TABLES.continues_name[static_cast<std::uint8_t>(*name_end)]) [[unlikely]] {
    return next_token_words_loop();
  }
  // Keywords are at most 11 bytes long, so a name the lengths let through
  // is one to which the lookup applies.
  static_assert(keyword_detail::MAX_LEN < 16);
  const unsigned length = tail + 1;
  kind = Kind::Ident;
  if ((BYTE_TABLES.keyword_lengths[static_cast<std::uint8_t>(*p)] >> length) & 1) {
    std::uint64_t w0;
    std::uint64_t w1;
    std::memcpy(&w0, p, 8);
    std::memcpy(&w1, p + 8, 8);
    kind = match_keyword_words(w0, w1, length);
  }
  return fast_token<AFTER_COMMENT>(p, name_end, kind);
}

TokenWords Lexer::next_token_from_handler(const char* p) {
  // What the loop does for the byte, with no frame of its own to set up.
  source_.position = p;
  token_.start = offset_of(p);
  const Kind kind = BYTE_HANDLERS[static_cast<std::uint8_t>(*p)](*this);
  if (kind == Kind::Skip) [[unlikely]]
    return next_token_words_loop();
  return finish_token_words(kind);
}

template <bool AFTER_COMMENT>
TokenWords Lexer::next_token_after_long_run(const char* p) {
  source_.position = scan::skip_line_break_run(p, source_.end);
  // Nothing was met since the token began but white space: starting again
  // clears no annotation flag that was set for it.
  return next_token_words_fast<AFTER_COMMENT>();
}

template <bool AFTER_COMMENT>
TokenWords Lexer::next_token_long_name(const char* p) {
  // Most long names end in the next block; the rest go on out of line, so
  // that this takes no frame and leaves the block's constants to the
  // compares.
  const char* name_end = p + 17;
  if (source_.end - name_end < 16) [[unlikely]] {
    return next_token_longer_name<AFTER_COMMENT>(p, name_end);
  }
  const unsigned more = scan::identifier_parts_in_block(name_end);
  name_end += more;
  if (more == 16) [[unlikely]]
    return next_token_longer_name<AFTER_COMMENT>(p, name_end);
  return finish_long_name<AFTER_COMMENT>(p, name_end);
}

template <bool AFTER_COMMENT>
TokenWords Lexer::next_token_longer_name(const char* p, const char* from) {
  const char* name_end = scan::find_identifier_end(from, source_.end);
  if (name_end == source_.end) [[unlikely]]
    return next_token_words_loop();
  return finish_long_name<AFTER_COMMENT>(p, name_end);
}

template <bool AFTER_COMMENT>
TokenWords Lexer::finish_long_name(const char* p, const char* name_end) {
  if (BYTE_TABLES.continues_name[static_cast<std::uint8_t>(*name_end)]) [[unlikely]] {
    return next_token_words_loop();
  }
  // Longer than every keyword.
  return fast_token<AFTER_COMMENT>(p, name_end, Kind::Ident);
}

TokenWords Lexer::next_token_after_comment(const char* p) {
  // What the loop does at `//` and `/*`, but for the dispatch; each turn
  // reads one comment of a run.
  for (;;) {
    if (p[1] == '/') {
      token_.start = offset_of(p);
      source_.position = p + 2;
      skip_single_line_comment();
    } else if (!skip_plain_block_comment(p)) [[unlikely]] {
      token_.start = offset_of(p);
      source_.position = p + 2;
      const Kind kind = skip_block_comment();
      if (kind != Kind::Skip) [[unlikely]]
        return finish_token_words(kind);
    }
    const TokenWords words = next_token_words_fast<true>();
    if (words.high != ANOTHER_COMMENT.high) [[likely]]
      return words;
    p = source_.position;
  }
}

template TokenWords Lexer::next_token_words_fast<false>();

TokenWords Lexer::next_token_words_loop() {
  Kind kind;
  for (;;) {
    if (source_.end - source_.position <= 1) [[unlikely]] {
      kind = next_token_at_end();
      break;
    }
    // Most tokens are separated by exactly one space.
    if (*source_.position == ' ') ++source_.position;
    token_.start = offset();
    const std::uint8_t b = static_cast<std::uint8_t>(*source_.position);
    kind = TOKEN_START[b];
    if (kind == Kind::Ident) [[likely]] {
      kind = identifier_or_keyword();
      break;
    }
    if (kind != Kind::Undetermined) {
      // Line breaks and indentation end most lines; handled here they cost
      // no dispatch (the handler does the same for the last byte).
      if (kind == Kind::Skip) {
        skip_line_break();
        continue;
      }
      ++source_.position;
      break;
    }
    kind = BYTE_HANDLERS[b](*this);
    if (kind != Kind::Skip) break;
  }
  return finish_token_words(kind);
}

Kind Lexer::next_token_at_end() {
  token_.start = offset();
  if (at_end()) return Kind::Eof;
  Kind kind = BYTE_HANDLERS[peek()](*this);
  if (kind != Kind::Skip) return kind;
  token_.start = source_length();
  return Kind::Eof;
}

Token Lexer::lookahead() {
  LexerCheckpoint saved = checkpoint();
  Token token = next_token();
  rewind(std::move(saved));
  return token;
}

LexerCheckpoint Lexer::checkpoint() const {
  ErrorSnapshot snapshot = errors.empty()
                               ? ErrorSnapshot::empty()
                               : ErrorSnapshot::of_count(static_cast<std::uint32_t>(errors.size()));
  return LexerCheckpoint{token_, std::move(snapshot), offset()};
}

LexerCheckpoint Lexer::checkpoint_with_errors() const {
  ErrorSnapshot snapshot = errors.empty() ? ErrorSnapshot::empty() : ErrorSnapshot::full(errors);
  return LexerCheckpoint{token_, std::move(snapshot), offset()};
}

void Lexer::rewind(LexerCheckpoint&& checkpoint) {
  switch (checkpoint.errors.tag) {
    case ErrorSnapshot::Tag::Empty:
      errors.clear();
      break;
    case ErrorSnapshot::Tag::Count:
      if (checkpoint.errors.count <= errors.size()) {
        errors.truncate(checkpoint.errors.count);
      }
      break;
    case ErrorSnapshot::Tag::Full:
      errors.assign(std::move(checkpoint.errors.saved));
      break;
  }
  source_.position = source_.start + checkpoint.position;
  token_ = checkpoint.token;
}

std::uint32_t Lexer::next_char() {
  if (at_end()) zyf_abort("internal error: next_char at the end of the source");
  DecodedChar c = decode_utf8(source_.position, source_.end);
  source_.position += c.length;
  return c.code_point;
}

std::uint32_t Lexer::peek_char() const {
  return decode_utf8(source_.position, source_.end).code_point;
}

void Lexer::report_invalid_character() {
  std::uint32_t start = offset();
  std::uint32_t c = next_char();
  push_error(diagnostics::invalid_character(c, Span{start, offset()}));
}

void Lexer::report_unexpected_char() {
  if (at_end()) {
    report_unexpected_end_of_file();
    return;
  }
  push_error(diagnostics::invalid_character(peek_char(), Span::at(offset())));
}

void Lexer::report_unexpected_end_of_file() {
  push_error(diagnostics::unexpected_end_of_file(Span::at(offset())));
}

std::string_view Lexer::escaped_string_value(const Token& token) const {
  const ArenaStr* cooked = escaped_strings_.find(token.start);
  if (cooked == nullptr) zyf_abort("no entry found for key");
  return cooked->view();
}

ArenaStr Lexer::template_cooked(const Token& token) const {
  if (token.escaped) {
    const ArenaStr* cooked = escaped_templates_.find(token.start);
    if (cooked == nullptr) zyf_abort("no entry found for key");
    return *cooked;
  }
  return ArenaStr::from_source(template_raw(token));
}

std::string_view Lexer::template_raw(const Token& token) const {
  // Every chunk opens with one delimiter byte (backtick or `}`) and closes
  // with a backtick (1 byte) or `${` (2 bytes).
  std::uint32_t close =
      token.kind == Kind::TemplateHead || token.kind == Kind::TemplateMiddle ? 2 : 1;
  std::uint32_t start = token.start + 1;
  std::uint32_t end = token.end >= start + close ? token.end - close : start;
  return source_text().substr(start, end - start);
}

void Lexer::save_escaped_string(ArenaStr text) {
  escaped_strings_.insert(token_.start, text);
  token_.set(TokenInProgress::ESCAPED);
}

void Lexer::save_escaped_template(ArenaStr text) {
  escaped_templates_.insert(token_.start, text);
  token_.set(TokenInProgress::ESCAPED);
}

}  // namespace zyf
