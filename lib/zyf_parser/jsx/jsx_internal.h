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

// The expression inside JSX braces: an assignment expression, as the JSX
// grammar has it (`{a, b}` is an error), with `in` an operator.
inline Expression parse_braced_expression(Parser& p) {
  ParserContext saved = p.context;
  p.set_context(ParserContext::In, true);
  Expression expression = p.parse_assignment_expression(/*allow_return_type_in_arrow=*/true);
  p.context = saved;
  return expression;
}

// Whether the closing tag's name is the opening tag's.
bool names_match(const JSXElementName& opening, const JSXElementName& closing);

}  // namespace zyf::jsx
