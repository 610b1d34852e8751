// --tokens: the lexer's view of a file. Templates are followed through
// their substitutions (a `}` that closes one continues the template), as
// the parser would drive the lexer; everything else is plain next_token.
#include "modes.h"
#include "print.h"
#include "support/template_follower.h"
#include "zyf_allocator/allocator.h"
#include "zyf_parser/lexer/lexer.h"

namespace zyf::dump {

namespace {

bool is_template_chunk(Kind k) {
  return k == Kind::NoSubstitutionTemplate || k == Kind::TemplateHead ||
         k == Kind::TemplateMiddle || k == Kind::TemplateTail;
}

void append_token(std::string& out, const Lexer& lexer, const Token& t) {
  out += kind_debug_name(t.kind);
  out += ' ';
  append_span(out, t.start, t.end);
  if (t.is_on_new_line) out += " nl";
  if (t.has_separator) out += " sep";
  if (t.lone_surrogates) out += " lone";
  if (t.escaped) {
    out += " escaped ";
    if (is_template_chunk(t.kind)) {
      ArenaStr cooked = lexer.template_cooked(t);
      if (cooked.is_absent()) {
        out += "absent";
      } else {
        append_quoted(out, cooked.view());
      }
    } else {
      append_quoted(out, lexer.string_value(t));
    }
  }
  out += '\n';
}

}  // namespace

bool dump_tokens(const Input& input, std::string& out) {
  Allocator allocator;
  Lexer lexer(allocator, input.text, input.source_type);
  TemplateFollower templates;
  for (;;) {
    Token t = templates.follow(lexer, lexer.next_token());
    append_token(out, lexer, t);
    if (t.kind == Kind::Eof) break;
  }
  for (const CommentRecord& c : lexer.trivia.comments) append_comment(out, c);
  for (Span s : lexer.trivia.irregular_whitespaces) {
    out += "irregular-whitespace ";
    append_span(out, s.start, s.end);
    out += '\n';
  }
  for (const ZyfDiagnostic& e : lexer.errors) append_error_line(out, e);
  return !lexer.errors.empty();
}

}  // namespace zyf::dump
