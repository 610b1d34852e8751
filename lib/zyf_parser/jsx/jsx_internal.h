// Pieces shared by the JSX parser's files.
#pragma once

#include "zyf_parser/parser.h"

namespace zyf::jsx {

// Reads the next JSX child token (text, `<`, `{` or the end) after the
// current token, which must be `expected` (`>` or `}`).
inline void next_child(Parser& p, Kind expected) {
  if (p.token.kind != expected) p.set_expect_error(expected);
  p.prev_token_end = p.token.end;
  p.token = p.lexer.next_jsx_child();
}

// The expression inside JSX braces, with `in` an operator. A container
// reads a whole expression, so that `{a, b}` keeps its tree and the
// semantic analysis reports the comma; after `...` the JSX grammar's
// assignment expression stands, and `{...a, b}` is an error here.
inline Expression parse_braced_expression(Parser& p, bool whole_expression) {
  ContextGuard context_guard(p);
  p.set_context(ParserContext::In, true);
  return whole_expression ? p.parse_expression()
                          : p.parse_assignment_expression(/*allow_return_type_in_arrow=*/true);
}

// Whether the closing tag's name is the opening tag's.
bool names_match(const JSXElementName& opening, const JSXElementName& closing);

}  // namespace zyf::jsx
