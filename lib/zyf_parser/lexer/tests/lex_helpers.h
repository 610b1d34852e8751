// Shared helpers of the lexer tests: lex a whole text, describe tokens.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zyf_allocator/allocator.h"
#include "zyf_parser/lexer/lexer.h"

namespace zyf::testing {

struct Lexed {
  std::string text;
  std::unique_ptr<Allocator> allocator = std::make_unique<Allocator>();
  std::unique_ptr<Lexer> lexer;
  std::vector<Token> tokens;  // up to and including the first Eof

  // The kinds' names joined by spaces, without the final Eof.
  std::string kinds() const {
    std::string out;
    for (const Token& t : tokens) {
      if (t.kind == Kind::Eof) break;
      if (!out.empty()) out += ' ';
      out += kind_debug_name(t.kind);
    }
    return out;
  }
  // The error messages joined by " | ".
  std::string error_messages() const {
    std::string out;
    for (const ZyfDiagnostic& e : lexer->errors) {
      if (!out.empty()) out += " | ";
      out += e.message();
    }
    return out;
  }
  Span error_span(std::size_t i) const {
    const LabeledSpan& l = lexer->errors.at(i).label_list()->at(0);
    return Span{static_cast<std::uint32_t>(l.span.offset),
                static_cast<std::uint32_t>(l.span.offset + l.span.length)};
  }
};

inline Lexed lex(std::string_view text, SourceType type = SourceType::js()) {
  Lexed out;
  out.text = std::string(text);
  out.lexer = std::make_unique<Lexer>(*out.allocator, out.text, type);
  for (int guard = 0; guard < 100000; ++guard) {
    Token t = out.lexer->next_token();
    out.tokens.push_back(t);
    if (t.kind == Kind::Eof) break;
  }
  return out;
}

}  // namespace zyf::testing
