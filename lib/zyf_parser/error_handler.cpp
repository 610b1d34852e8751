// Error recovery: the one fatal error of a parse, the choice of error for an
// unexpected token (the lexer's own explanation, a merge-conflict marker, or
// "Unexpected token"), the escaped-keyword report, the placeholders, and the
// missing separator of a delimited list.
#include "zyf_parser/delimited_list.h"
#include "zyf_parser/diagnostics.h"
#include "zyf_parser/parser.h"

namespace zyf {

namespace {

std::optional<Span> find_diff_marker(const Parser& p);

}  // namespace

void Parser::set_fatal_error(ZyfDiagnostic error) {
  if (fatal) return;
  lexer.move_to_end();
  fatal = FatalError{std::move(error), errors.size(), token.kind == Kind::Eof, false, false, depth};
  sync_peak_cap();
}

void Parser::set_unexpected() {
  // An Eof or Undetermined token that a lexer error path produced comes with
  // the lexer's explanation; such an Eof spans from the failed construct.
  bool from_lexer_error_path = token.kind == Kind::Undetermined ||
                               (token.kind == Kind::Eof && token.start < lexer.source_length());
  if (!fatal && from_lexer_error_path && !lexer.errors.empty()) {
    std::size_t index = lexer.errors.size() - 1;
    ZyfDiagnostic error = lexer.errors.take_back();
    taken_lexer_errors.push_back(TakenLexerError{index, error.clone()});
    set_fatal_error(std::move(error));
    fatal->from_lexer = true;
    return;
  }
  if (std::optional<Span> start = find_diff_marker(*this)) {
    std::optional<Span> middle;
    std::optional<Span> end;
    lookahead([&] {
      while (!at(Kind::Eof)) {
        advance(token.kind);
        if (std::optional<Span> marker = find_diff_marker(*this)) {
          char c = source_text[marker->start];
          if (c == '=' && !middle) middle = marker;
          if (c == '>') {
            end = marker;
            break;
          }
        }
      }
      return 0;
    });
    set_fatal_error(diagnostics::diff_marker(*start, middle, end));
    return;
  }
  set_fatal_error(diagnostics::unexpected_token(token.span()));
}

namespace {

std::optional<Span> find_diff_marker(const Parser& p) {
  if (p.token.start != 0 && !p.token.is_on_new_line) return std::nullopt;
  if (p.source_text.size() - p.token.start < 7) return std::nullopt;
  char c = p.source_text[p.token.start];
  if (c != '<' && c != '=' && c != '>' && c != '|') return std::nullopt;
  for (std::uint32_t i = 1; i < 7; ++i) {
    if (p.source_text[p.token.start + i] != c) return std::nullopt;
  }
  return Span{p.token.start, p.token.start + 7};
}

}  // namespace

void Parser::report_escaped_keyword(Span span) {
  errors.push_back(diagnostics::escaped_keyword(span));
}

void DepthGuard::exceed() {
  exceeded_ = true;
  parser_.set_nesting_error();
}

void Parser::set_nesting_error() {
  if (fatal) return;
  set_fatal_error(diagnostics::nesting_depth_exceeded(token.span()));
  fatal->nesting_limit = true;
}

void report_missing_list_separator(Parser& p, Kind closing, Span open) {
  p.set_fatal_error(
      diagnostics::expect_closing_or_separator(kind_to_str(closing), kind_to_str(Kind::Comma),
                                               kind_to_str(p.cur_kind()), p.cur_span(), open));
}

}  // namespace zyf
