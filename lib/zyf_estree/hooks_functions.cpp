// Hooks of functions: the body of an arrow function.
#include "zyf_estree/generated/estree_writers.h"

namespace zyf {

namespace {

// The expression of a concise body (one ExpressionStatement), else null.
const Expression* concise_body(const ArrowFunctionExpression& node) {
  if (!node.expression) return nullptr;
  if (node.body->statements.empty())
    zyf_abort("an arrow function with a concise body holds no statement");
  const Statement& first = node.body->statements.front();
  return first.is_expression_statement() ? &first.as_expression_statement()->expression : nullptr;
}

}  // namespace

void serialize_arrow_function_body_js(EstreeSerializer& s, const ArrowFunctionExpression& node) {
  if (const Expression* e = concise_body(node)) serialize_expression_js(s, *e);
  else serialize_function_body_js(s, *node.body);
}

void serialize_arrow_function_body_ts(EstreeSerializer& s, const ArrowFunctionExpression& node) {
  if (const Expression* e = concise_body(node)) serialize_expression_ts(s, *e);
  else serialize_function_body_ts(s, *node.body);
}

}  // namespace zyf
