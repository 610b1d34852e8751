// The parser's entry: state set-up, the hashbang, the body, and the fixed
// sequence of end checks that decides which errors the result holds.
#include "zyf_parser/parser.h"

#include "zyf_data_structures/deep_stack.h"

#include "zyf_parser/diagnostics.h"

namespace zyf {

namespace {

// The largest length whose end offset still fits a 32-bit span: a source of exactly 0xFFFFFFFF
// bytes is parsed, one byte more is not.
constexpr std::uint64_t MAX_SOURCE_LENGTH = 0xFFFFFFFFull;
// What the lexer reads instead of a source too long for 32-bit offsets.
constexpr char NUL_TEXT[1] = {'\0'};

ParserContext initial_context(ParsingOptions options, SourceType source_type) {
  ParserContext context = ParserContext::In;
  if (source_type.is_module()) context = context | ParserContext::Await;
  if (options.return_outside_functions) context = context | ParserContext::Return;
  if (source_type.is_typescript_definition()) context = context | ParserContext::Ambient;
  return context;
}

// The caller guarantees i < text.size(); only the two bytes after an E2 are bounds-checked here,
// so a sequence cut off by the end of the text is no terminator. Masking the last byte with 0xFE
// folds A9 onto A8, so one comparison covers both separators.
bool is_line_terminator_at(std::string_view text, std::size_t i) {
  char c = text[i];
  if (c == '\n' || c == '\r') return true;
  // U+2028 and U+2029: E2 80 A8 and E2 80 A9.
  return static_cast<unsigned char>(c) == 0xE2 && i + 2 < text.size() &&
         static_cast<unsigned char>(text[i + 1]) == 0x80 &&
         (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xA8;
}

}  // namespace

// The two texts differ only for a source that is too long: the lexer then reads the replacement,
// while source_text keeps the caller's whole input.
Parser::Parser(std::string_view lexer_text, std::string_view source, Allocator& arena,
               ParsingOptions parsing_options, SourceType type)
    : source_text(source),
      allocator(arena),
      options(parsing_options),
      source_type(type),
      is_ts(type.is_typescript()),
      lexer(arena, lexer_text, type),
      context(initial_context(parsing_options, type)),
      module_record_builder(arena) {}

ParserReturn Parser::parse(std::string_view source_text, Allocator& allocator,
                           ParsingOptions options, SourceType source_type) {
  // The recursion follows the source's nesting, whatever thread calls.
  return with_deep_stack(
      [&] { return parse_on_this_stack(source_text, allocator, options, source_type); });
}

ParserReturn Parser::parse_on_this_stack(std::string_view source_text, Allocator& allocator,
                                         ParsingOptions options, SourceType source_type) {
  // A source that is too long still takes the whole path below, on a single NUL byte, so the
  // result is built as usual and its errors are replaced near the end.
  const bool too_long = source_text.size() > MAX_SOURCE_LENGTH;
  std::string_view lexer_text = too_long ? std::string_view(NUL_TEXT, 1) : source_text;
  Parser p(lexer_text, source_text, allocator, options, source_type);

  Program program{};
  program.span = Span{0, static_cast<std::uint32_t>(source_text.size())};
  program.source_text = ArenaStr::from_source(source_text);
  program.hashbang = Hashbang::absent();
  program.scope_id = 0;
  program.sourceType = source_type;

  // The hashbang line is the program's, not a comment.
  if (lexer_text.size() >= 2 && lexer_text[0] == '#' && lexer_text[1] == '!') {
    // The scan starts after the two marker bytes and stops at the terminator, which is left for
    // the lexer. For "#!/bin/node" and a newline, end is 11 and the value is "/bin/node".
    std::size_t end = 2;
    while (end < lexer_text.size() && !is_line_terminator_at(lexer_text, end)) ++end;
    p.lexer.set_offset(static_cast<std::uint32_t>(end));
    p.token =
        Token{0, static_cast<std::uint32_t>(end), Kind::HashbangComment, true, false, false, false};
    // Until a token is consumed, end_span measures to here instead of to offset 0.
    p.prev_token_end = static_cast<std::uint32_t>(end);
    program.hashbang = Hashbang{.span = Span{0, static_cast<std::uint32_t>(end)},
                                .value = ArenaStr::from_source(lexer_text.substr(2, end - 2))};
  }
  // The grammar routines expect the current token to be loaded already.
  p.token = p.lexer.next_token();

  DirectivesAndStatements body = p.parse_directives_and_statements(/*top_level=*/true);
  program.directives = body.directives;
  program.body = body.statements;

  // A reference to the lexer's own list, because the Flow test below still needs the comments
  // after a fatal error has emptied program.comments.
  const std::vector<CommentRecord>& comments = p.lexer.trivia.comments;
  program.comments = ArenaVec<CommentRecord>::with_capacity(
      allocator,
      static_cast<std::uint32_t>(comments.size() > UINT32_MAX ? (arena_vec_capacity_overflow(), 0)
                                                              : comments.size()));
  if (!comments.empty()) {
    program.comments.extend(comments.data(), static_cast<std::uint32_t>(comments.size()));
  }

  ParserReturn result;
  // A replayed unit's errors stand in a list as one entry, so both lists are expanded before they
  // are truncated or walked below.
  p.errors.expand_runs();
  p.lexer.errors.expand_runs();
  if (p.fatal) {
    FatalError fatal = std::move(*p.fatal);
    p.fatal.reset();
    // Errors pushed while the parse unwound are dropped: with errors_len 2 and five errors now,
    // the last three go and the fatal one becomes the third.
    p.errors.truncate(fatal.errors_len);
    // A fatal error made at the end of the file, when the lexer has already
    // explained why the file ended early, would only repeat that.
    bool drop = fatal.at_end && !fatal.from_lexer && !p.lexer.errors.empty();
    if (!drop) p.errors.push_back(std::move(fatal.diagnostic));
    // The tree is emptied, and panicked set, even when the diagnostic itself was dropped.
    program.span = Span{0, 0};
    program.hashbang = Hashbang::absent();
    program.comments = ArenaVec<CommentRecord>::make(allocator);
    program.directives = ArenaVec<Directive>::make(allocator);
    program.body = ArenaVec<Statement>::make(allocator);
    result.panicked = true;
  }

  // An entry still in the index was never converted to a pattern: `({a = 1})` is reported, `({a =
  // 1} = b)` is not. Running after the truncation keeps these reports beside a fatal error.
  for (const auto& [start, entry] : p.cover_initializers) {
    if (p.cover_initializer_index.contains(start)) {
      p.errors.push_back(diagnostics::object_literal_assignment(entry.span));
    }
  }

  if (too_long) {
    p.lexer.errors.clear();
    p.errors.clear();
    p.errors.push_back(diagnostics::source_too_long());
    result.panicked = true;
  }

  bool flow = false;
  // Only a JavaScript source that already has errors is tested, and only its first comment; a Flow
  // file that parses without errors is returned normally.
  if ((!p.lexer.errors.empty() || !p.errors.empty()) && source_type.is_javascript() &&
      !comments.empty()) {
    Span first = comments.front().span();
    if (first.source_text(lexer_text).find("@flow") != std::string_view::npos) {
      flow = true;
      p.errors.clear();
      result.errors.push_back(diagnostics::flow_not_supported(first));
      result.is_flow_language = true;
    }
  }

  std::vector<ZyfDiagnostic> module_errors;
  // Built for Flow sources too, since the record is part of the result; only its errors are held
  // back, there and for TypeScript.
  result.module_record = p.module_record_builder.build(module_errors);

  if (!flow) {
    // Errors are grouped as lexer, parser, then module errors, not sorted by position.
    result.errors.reserve(p.lexer.errors.size() + p.errors.size() + module_errors.size());
    for (ZyfDiagnostic& e : p.lexer.errors) result.errors.push_back(std::move(e));
    for (ZyfDiagnostic& e : p.errors) result.errors.push_back(std::move(e));
    if (source_type.is_javascript()) {
      for (ZyfDiagnostic& e : module_errors) result.errors.push_back(std::move(e));
    }
  }

  // The kind is settled only now, from the finished record; the parse itself ran with the type as
  // given.
  if (source_type.is_unambiguous()) {
    program.sourceType = source_type.with_module_kind(
        result.module_record.has_module_syntax ? ModuleKind::Module : ModuleKind::Script);
  }
  // Copied last, after every change to program above.
  result.program = program;
  result.irregular_whitespaces = std::move(p.lexer.trivia.irregular_whitespaces);
  result.irregular_whitespaces.shrink_to_fit();
  return result;
}

}  // namespace zyf
