// Hooks of the TypeScript nodes that JavaScript nodes hold: a class's
// implements clause, and the placeholder for TypeScript nodes whose writers
// are yet to come.
#include "zyf_estree/generated/estree_writers.h"

namespace zyf {

// Placeholder: a TypeScript node (a type, a type parameter list, an index
// signature or a TypeScript declaration) as {"type":<its type>,span}.
void ts_pending(EstreeSerializer& s, std::string_view type, Span span) {
  s.put("{\"type\":\"");
  s.put(type);
  s.put("\"");
  s.end_leaf(span);
}

namespace {

// A type name written as the expression it reads as: `A.B.C` is nested
// MemberExpressions, `this` a ThisExpression.
template <bool TS>
void write_implements_expression(EstreeSerializer& s, const TSTypeName& name) {
  switch (name.tag) {
    case TSTypeNameTag::IdentifierReference:
      if (TS) serialize_identifier_reference_ts(s, *name.as_identifier_reference());
      else serialize_identifier_reference_js(s, *name.as_identifier_reference());
      return;
    case TSTypeNameTag::ThisExpression:
      if (TS) serialize_this_expression_ts(s, *name.as_this_expression());
      else serialize_this_expression_js(s, *name.as_this_expression());
      return;
    case TSTypeNameTag::TSQualifiedName: {
      const TSQualifiedName& q = *name.as_ts_qualified_name();
      s.push_path();
      s.set_key("object", 6);
      s.put("{\"type\":\"MemberExpression\",\"object\":");
      write_implements_expression<TS>(s, q.left);
      s.set_key("property", 8);
      s.put(",\"property\":");
      if (TS) serialize_identifier_name_ts(s, q.right);
      else serialize_identifier_name_js(s, q.right);
      s.put(",\"optional\":false,\"computed\":false");
      s.end_node(q.span);
      return;
    }
    default:
      break;
  }
  zyf_abort("TSTypeName holds a tag that no variant uses");
}

}  // namespace

void serialize_implements_expression_js(EstreeSerializer& s, const TSTypeName& expression) {
  write_implements_expression<false>(s, expression);
}

void serialize_implements_expression_ts(EstreeSerializer& s, const TSTypeName& expression) {
  write_implements_expression<true>(s, expression);
}

}  // namespace zyf
