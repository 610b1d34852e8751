// The lexer: turns the UTF-8 source of one parse into tokens on demand,
// through a 256-entry table of byte handlers. It records comments,
// irregular whitespace and lexical errors as it goes; cooked values of
// escaped literals and names go into side maps keyed by token start.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "zyf_allocator/allocator.h"
#include "zyf_allocator/arena_str.h"
#include "zyf_allocator/string_builder.h"
#include "zyf_data_structures/replay_list.h"
#include "zyf_diagnostics/diagnostic.h"
#include "zyf_parser/lexer/keyword.h"
#include "zyf_parser/lexer/kind.h"
#include "zyf_parser/lexer/offset_map.h"
#include "zyf_parser/lexer/scan.h"
#include "zyf_parser/lexer/token.h"
#include "zyf_parser/lexer/trivia.h"
#include "zyf_span/source_type.h"

namespace zyf {

// The token being built: its start, and its flags where they sit in the
// second word of a Token (the kind's byte left zero). Every flag update
// rewrites the whole word, so that finishing the token reads it back as one
// word: flag bytes stored one by one and read back together would stall the
// store buffer on every token.
struct TokenInProgress {
  static constexpr std::uint64_t ON_NEW_LINE = std::uint64_t{1} << 8;
  static constexpr std::uint64_t ESCAPED = std::uint64_t{1} << 16;
  static constexpr std::uint64_t LONE_SURROGATES = std::uint64_t{1} << 24;
  static constexpr std::uint64_t HAS_SEPARATOR = std::uint64_t{1} << 32;

  std::uint32_t start = 0;
  std::uint64_t flags = 0;

  bool is_on_new_line() const { return (flags & ON_NEW_LINE) != 0; }
  bool escaped() const { return (flags & ESCAPED) != 0; }
  bool lone_surrogates() const { return (flags & LONE_SURROGATES) != 0; }
  void set(std::uint64_t flag) { flags |= flag; }
};
// Each flag bit is the low bit of the byte that the flag takes in a Token.
static_assert(offsetof(Token, kind) == 8 && offsetof(Token, is_on_new_line) == 9 &&
              offsetof(Token, escaped) == 10 && offsetof(Token, lone_surrogates) == 11 &&
              offsetof(Token, has_separator) == 12);

// A Token as two words: start and end, then kind and flags.
struct TokenWords {
  std::uint64_t low;
  std::uint64_t high;
};
static_assert(sizeof(TokenWords) == sizeof(Token));

// What the fast path gives back, after a comment, at the start of the next
// comment: no token has that kind.
inline constexpr TokenWords ANOTHER_COMMENT{0, kind_number(Kind::Skip)};

// What a checkpoint keeps of the lexer's error list.
struct ErrorSnapshot {
  enum class Tag : std::uint8_t { Empty, Count, Full };
  Tag tag = Tag::Empty;
  std::uint32_t count = 0;           // Count: the list's length
  std::vector<ZyfDiagnostic> saved;  // Full: a copy of every error

  static ErrorSnapshot empty() { return {}; }
  static ErrorSnapshot of_count(std::uint32_t n) { return {Tag::Count, n, {}}; }
  static ErrorSnapshot full(const ReplayList<ZyfDiagnostic>& errors);
};

// A saved lexer position. Comments, irregular whitespace, the trivia flags
// and the side maps are never rolled back.
struct LexerCheckpoint {
  TokenInProgress token;  // the token being built
  ErrorSnapshot errors;
  std::uint32_t position;
};

struct LexerSource {
  const char* start;
  const char* end;
  const char* position;  // the next byte to read; on a character boundary between tokens
};

enum class EscapeMode : std::uint8_t { String, Template };

class Lexer {
 public:
  // `source_text` must be valid UTF-8 and shorter than 2^32 bytes.
  Lexer(Allocator& allocator, std::string_view source_text, SourceType source_type);

  // ---- Tokens ------------------------------------------------------------
  // The next token, skipping whitespace and comments.
  Token next_token() { return std::bit_cast<Token>(next_token_words()); }
  // The same, stored into `out`: the parser's step to each token. The two
  // words come back in registers and go straight into `out`; a Token
  // returned from out of line takes a trip through the stack, and a Token
  // built by a cast takes a stack slot in every frame that moves the parser.
  void next_token_into(Token& out) {
    const TokenWords words = next_token_words();
    std::memcpy(static_cast<void*>(&out), &words, sizeof(Token));
  }
  TokenWords next_token_words() { return next_token_words_fast<false>(); }
  // The token next_token would return now; the cursor, the token being
  // built and the error list are left as they were.
  Token lookahead();

  // ---- Checkpoints -------------------------------------------------------
  // Counts the errors (Empty or Count): enough when nothing removes errors.
  LexerCheckpoint checkpoint() const;
  // Copies the errors (Empty or Full): for speculation that may remove one.
  LexerCheckpoint checkpoint_with_errors() const;
  void rewind(LexerCheckpoint&& checkpoint);

  // ---- Re-scans the parser asks for --------------------------------------
  // The next JSX child from the cursor (text, `<`, `{` or Eof); no
  // whitespace is skipped. The parser checks the token before it.
  Token next_jsx_child();
  // Splits the just-lexed `<=`, `<<` (length 2) or `<<=` (3) into `<`.
  Token relex_as_left_angle(std::uint32_t length);
  // Splits the just-lexed `>>` (length 2) or `>>>` (3) into `>`.
  Token relex_as_right_angle(std::uint32_t length);
  // Extends the just-lexed `>` token to the longest of `>=`, `>>`, `>>=`,
  // `>>>`, `>>>=` (or keeps `>`), where the grammar allows it; the result
  // keeps the token's line-break flag.
  Token rescan_right_angle(const Token& current);
  // The template chunk that follows a substitution, read from its closing
  // `}` at `right_brace`: TemplateMiddle or TemplateTail (or an error kind).
  Token read_template_continuation(std::uint32_t right_brace);
  // Extends a JSX name over `-` and identifier parts from a non-ASCII byte.
  void continue_jsx_identifier();
  // Finishes a token the parser scanned itself (a regular expression):
  // from `start` to the cursor, with the given kind.
  Token finish_token_at(std::uint32_t start, Kind kind) {
    token_.start = start;
    return finish_token(kind);
  }

  // ---- Values ------------------------------------------------------------
  // The value of a token: the cooked text when escaped, else the text
  // between the quotes (strings), after the `#` (private names) or the
  // token's text. Inline, as the parser asks it of most names and strings.
  std::string_view string_value(const Token& token) const {
    if (token.escaped) [[unlikely]]
      return escaped_string_value(token);
    const std::string_view text = source_text();
    switch (token.kind) {
      case Kind::Str:
        return text.substr(token.start + 1, token.end - token.start - 2);
      case Kind::PrivateIdentifier:
        return text.substr(token.start + 1, token.end - token.start - 1);
      default:
        return text.substr(token.start, token.end - token.start);
    }
  }
  // The cooked text of an escaped token.
  [[gnu::noinline]] std::string_view escaped_string_value(const Token& token) const;
  // The cooked text of a template chunk; absent (ArenaStr::none()) when the
  // chunk has an invalid escape.
  ArenaStr template_cooked(const Token& token) const;
  // The raw text of a template chunk, without its delimiters.
  std::string_view template_raw(const Token& token) const;

  // ---- Cursor and state ----------------------------------------------------
  std::string_view source_text() const {
    return std::string_view(source_.start, static_cast<std::size_t>(source_.end - source_.start));
  }
  std::uint32_t source_length() const {
    return static_cast<std::uint32_t>(source_.end - source_.start);
  }
  std::uint32_t offset() const { return offset_of(source_.position); }
  // Moves the cursor (the hashbang, the parser's own scans). Must be a
  // character boundary.
  void set_offset(std::uint32_t offset) { source_.position = source_.start + offset; }
  // After a fatal error: every later token is Eof at the end of the source.
  void move_to_end() { source_.position = source_.end; }
  SourceType source_type() const { return source_type_; }

  TriviaBuilder trivia;
  ReplayList<ZyfDiagnostic> errors;
  // Set by the JSX parser around the next_token call that reads an
  // attribute value: quotes then read raw text up to the matching quote.
  bool jsx_attribute_value_mode = false;

  // ---- Scanning steps, called by the byte handlers -------------------------
  Allocator& allocator() { return *allocator_; }
  TokenInProgress& token_being_built() { return token_; }
  const char* pos() const { return source_.position; }
  const char* end() const { return source_.end; }
  bool at_end() const { return source_.position >= source_.end; }
  std::uint32_t remaining() const {
    return static_cast<std::uint32_t>(source_.end - source_.position);
  }
  std::uint32_t offset_of(const char* p) const {
    return static_cast<std::uint32_t>(p - source_.start);
  }
  void set_pos(const char* p) { source_.position = p; }
  void advance(std::uint32_t n) { source_.position += n; }
  // The byte at the cursor (requires !at_end()).
  std::uint8_t peek() const { return static_cast<std::uint8_t>(*source_.position); }
  // The byte n places after the cursor, or 0 past the end.
  std::uint8_t peek_at(std::uint32_t n) const {
    return remaining() > n ? static_cast<std::uint8_t>(source_.position[n]) : 0;
  }
  bool next_is(char c) const { return !at_end() && *source_.position == c; }
  bool eat(char c) {
    if (!next_is(c)) return false;
    ++source_.position;
    return true;
  }
  // Decodes the character at the cursor and moves past it (requires !at_end()).
  std::uint32_t next_char();
  std::uint32_t peek_char() const;
  bool is_script() const { return source_type_.is_script(); }

  void push_error(ZyfDiagnostic error) { errors.push_back(std::move(error)); }
  void report_invalid_character();
  void report_unexpected_char();
  void report_unexpected_end_of_file();
  // Ends the token being built with `kind`: attaches the pending comments,
  // clears the per-token state.
  Token finish_token(Kind kind) { return std::bit_cast<Token>(finish_token_words(kind)); }
  TokenWords finish_token_words(Kind kind) {
    trivia.attach_pending(token_.start);
    return assemble_token(kind);
  }
  // finish_token_words where no comment waits for the token.
  TokenWords assemble_token(Kind kind) {
    trivia.previous_kind = kind;
    trivia.saw_newline = false;
    // The token is assembled in two registers, its start and end in one word,
    // its kind and flags in the other.
    const std::uint64_t low = std::uint64_t{token_.start} | (std::uint64_t{offset()} << 32);
    const std::uint64_t high = std::uint64_t{kind_number(kind)} | token_.flags;
    token_ = TokenInProgress{};
    return TokenWords{low, high};
  }

  // A token the fast path read from `start` to `end`; after a comment, the
  // comments waiting for a token lead it.
  template <bool AFTER_COMMENT>
  TokenWords fast_token(const char* start, const char* end, Kind kind) {
    token_.start = offset_of(start);
    source_.position = end;
    if constexpr (AFTER_COMMENT) trivia.attach_pending_inline(token_.start);
    return assemble_token(kind);
  }

  // Identifiers (identifier.cpp; the ASCII fast path is here, inline).
  // The text of an ASCII-started identifier after its first byte (source,
  // or cooked when it has escapes); the cursor is on the first byte.
  std::string_view identifier_tail() {
    const char* start = source_.position;
    const char* p = scan::find_identifier_end(start + 1, source_.end);
    source_.position = p;
    if (p != source_.end) [[likely]] {
      auto b = static_cast<std::uint8_t>(*p);
      if (b >= 0x80) [[unlikely]]
        return identifier_tail_unicode(start);
      if (b == '\\') [[unlikely]]
        return identifier_tail_escaped(start);
    }
    return std::string_view(start + 1, static_cast<std::size_t>(p - start - 1));
  }
  // An ASCII-started identifier: its keyword kind, or Ident.
  Kind identifier_or_keyword() {
    std::string_view tail = identifier_tail();
    // The first byte and the tail are contiguous (in the source, or in the
    // cooked text when the name has escapes).
    const char* name = tail.data() - 1;
    bool readable16 = !token_.escaped() && source_.end - name >= 16;
    return match_keyword_fast(name, tail.size() + 1, readable16);
  }
  [[gnu::noinline]] std::string_view identifier_tail_unicode(const char* start);
  [[gnu::noinline]] std::string_view identifier_tail_escaped(const char* start);
  std::string_view identifier_continue_unicode(const char* start);
  std::string_view identifier_continue(const char* start);
  std::string_view identifier_with_escapes(const char* start);
  std::string_view unescape_identifier(StringBuilder& builder, bool at_start);
  Kind identifier_starting_with_escape();
  void save_escaped_string(ArenaStr text);
  void save_escaped_template(ArenaStr text);
  Kind read_private_identifier();
  Kind read_private_identifier_slow();
  Kind identifier_from_non_ascii();

  // Numbers (numeric.cpp).
  Kind read_number_digit();
  Kind read_number_zero();
  Kind read_number_dot();
  Kind read_decimal_fraction();
  Kind read_non_decimal_number(Kind kind);
  Kind read_exponent(Kind kind);
  void read_decimal_digits();
  Kind check_after_number(Kind kind);

  // Strings and escapes (string.cpp).
  Kind read_string(char quote);
  Kind read_jsx_attribute_string(char quote);
  Kind read_string_escaped(char quote, const char* text_start);
  void read_escape_sequence(StringBuilder& builder, EscapeMode mode, bool& valid);
  int read_four_hex_digits();
  // The code point of `\u{...}` after its `{`, or -1 when the escape is
  // malformed (no digit, no `}`, past U+10FFFF).
  std::int64_t read_braced_code_point();
  void read_unicode_escape(StringBuilder& builder, bool& valid);
  void set_lone_surrogates(StringBuilder& builder);
  void report_unterminated_string();

  // Templates (template.cpp).
  Kind read_template_chunk(Kind at_substitution, Kind at_backtick);
  Kind read_template_chunk_cooked(StringBuilder& builder, bool valid, Kind at_substitution,
                                  Kind at_backtick);
  void report_unterminated_template();

  // Comments (comment.cpp).
  Kind skip_single_line_comment();
  Kind skip_block_comment();
  // A comment `/* ... */` from p (its `/`, `*` next) that holds no `@`, no
  // `*` but its closer's, no byte from 0x80 up and none below 0x0E (line
  // breaks and TAB among them), with 16 bytes before the end from each
  // block of its content: recorded, the cursor after it. False, with nothing
  // done, for any other.
  bool skip_plain_block_comment(const char* p);
  // The rest of skip_plain_block_comment for a comment that may have an
  // annotation, the cursor after it.
  [[gnu::noinline]] bool record_classified_block_comment(const char* p);
  [[gnu::noinline]] Kind report_unterminated_block_comment();

  // Whitespace (byte_handlers.cpp; the line break is inline for next_token).
  Kind skip_line_break() {
    token_.set(TokenInProgress::ON_NEW_LINE);
    trivia.on_line_break();
    // A CR LF pair and the blank lines and indentation after it are one step.
    source_.position = scan::skip_line_break_run(source_.position + 1, source_.end);
    return Kind::Skip;
  }
  Kind skip_irregular_whitespace(std::uint32_t length);
  Kind skip_line_separator();

 private:
  // next_token_words; with AFTER_COMMENT, the token after a comment just
  // read, which the comments waiting for a token then lead.
  template <bool AFTER_COMMENT>
  TokenWords next_token_words_fast();
  // The token loop: every token that next_token_words does not read itself.
  [[gnu::noinline]] TokenWords next_token_words_loop();
  // next_token_words_fast for a token its handler reads, at p.
  [[gnu::noinline]] TokenWords next_token_from_handler(const char* p);
  // next_token_words_fast after 16 bytes of line breaks and indentation,
  // from p, the rest of the run.
  template <bool AFTER_COMMENT>
  [[gnu::noinline]] TokenWords next_token_after_long_run(const char* p);
  // next_token_words_fast for a name at p longer than 16 bytes.
  template <bool AFTER_COMMENT>
  [[gnu::noinline]] TokenWords next_token_long_name(const char* p);
  // next_token_long_name for a name that goes on from `from`, 33 bytes in
  // or near the end.
  template <bool AFTER_COMMENT>
  [[gnu::noinline]] TokenWords next_token_longer_name(const char* p, const char* from);
  // The long name from p to name_end: a token, unless the name goes on with
  // an escape or a non-ASCII byte.
  template <bool AFTER_COMMENT>
  TokenWords finish_long_name(const char* p, const char* name_end);
  // The token after a comment at p (`//` or `/*`), before the fast path's end.
  [[gnu::noinline]] TokenWords next_token_after_comment(const char* p);
  Kind next_token_at_end();

  LexerSource source_;
  // next_token_words reads a token itself only from before here: 17 bytes
  // before the end (the source start for a shorter source).
  const char* fast_path_end_;
  OffsetMap<ArenaStr> escaped_strings_;
  // Absent values (ArenaStr::none()) mark chunks with an invalid escape.
  OffsetMap<ArenaStr> escaped_templates_;
  TokenInProgress token_;
  Allocator* allocator_;
  SourceType source_type_;
};

extern template TokenWords Lexer::next_token_words_fast<false>();

using ByteHandler = Kind (*)(Lexer&);
extern const std::array<ByteHandler, 256> BYTE_HANDLERS;

}  // namespace zyf
