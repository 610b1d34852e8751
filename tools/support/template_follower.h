// Drives the lexer through template literals as the parser does, for tools
// that read a token stream without parsing it: the `}` that closes a
// substitution continues its template, while the braces opened inside the
// substitution are counted off.
#pragma once

#include <vector>

#include "zyf_parser/lexer/lexer.h"

namespace zyf {

class TemplateFollower {
 public:
  // The token to take for `t`, just read by `lexer`: `t` itself, or the
  // template chunk read from `t` when it closes a substitution.
  Token follow(Lexer& lexer, Token t) {
    if (!open_braces_.empty()) {
      if (t.kind == Kind::LCurly) {
        ++open_braces_.back();
      } else if (t.kind == Kind::RCurly) {
        if (open_braces_.back() == 0) {
          open_braces_.pop_back();
          t = lexer.read_template_continuation(t.start);
        } else {
          --open_braces_.back();
        }
      }
    }
    if (t.kind == Kind::TemplateHead || t.kind == Kind::TemplateMiddle) open_braces_.push_back(0);
    return t;
  }

 private:
  // Per open substitution, how many `{` are open inside it.
  std::vector<int> open_braces_;
};

}  // namespace zyf
