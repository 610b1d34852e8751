// Hooks of the TypeScript nodes: a class's implements clause, the `?` of a
// mapped type, an enum member's computed flag, the name of a global
// augmentation, and the module declaration that folds a dotted name.
#include <vector>

#include "zyf_estree/generated/estree_writers.h"

namespace zyf {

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

void serialize_mapped_type_optional(EstreeSerializer& s, const MappedTypeModifier& optional) {
  // Unlike `readonly`, an absent `?` is written as false, not null.
  s.put(optional == MappedTypeModifier::Absent ? std::string_view("false") : json_text(optional));
}

void serialize_enum_member_computed(EstreeSerializer& s, const TSEnumMemberName& id) {
  const bool bracketed = id.tag == TSEnumMemberNameTag::ComputedString ||
                         id.tag == TSEnumMemberNameTag::TemplateString;
  s.write_bool(bracketed);
}

void serialize_global_identifier_js(EstreeSerializer& s, const Span& global_span) {
  serialize_identifier_name_js(s, IdentifierName{global_span, ArenaStr::from_source("global")});
}

void serialize_global_identifier_ts(EstreeSerializer& s, const Span& global_span) {
  serialize_identifier_name_ts(s, IdentifierName{global_span, ArenaStr::from_source("global")});
}

namespace {

// The parts of a dotted name, outermost first. Most names have few parts, so
// the first ones live on the stack.
class NameParts {
 public:
  void push(const BindingIdentifier* part) {
    if (count_ < INLINE) inline_[count_] = part;
    else heap_.push_back(part);
    ++count_;
  }
  const BindingIdentifier& operator[](std::size_t i) const {
    return *(i < INLINE ? inline_[i] : heap_[i - INLINE]);
  }
  std::size_t size() const { return count_; }

 private:
  static constexpr std::size_t INLINE = 4;
  const BindingIdentifier* inline_[INLINE] = {};
  std::vector<const BindingIdentifier*> heap_;
  std::size_t count_ = 0;
};

// The identifier of a declaration in a dotted chain, which is never a string.
const BindingIdentifier& chain_identifier(const TSModuleDeclaration& node) {
  if (!node.id.is_identifier()) zyf_abort("internal error: entered unreachable code");
  return node.id.as_identifier();
}

template <bool TS>
void write_identifier(EstreeSerializer& s, const BindingIdentifier& id) {
  if (TS) serialize_binding_identifier_ts(s, id);
  else serialize_binding_identifier_js(s, id);
}

// The TSQualifiedName of parts [0, n), nested to the left, spanning the
// first part's start to the last part's end. Identifiers hold no literal,
// so the nested names need no path entries of their own.
template <bool TS>
void write_qualified_name(EstreeSerializer& s, const NameParts& parts, std::size_t n) {
  s.put("{\"type\":\"TSQualifiedName\",\"left\":");
  if (n == 2) write_identifier<TS>(s, parts[0]);
  else write_qualified_name<TS>(s, parts, n - 1);
  s.put(",\"right\":");
  write_identifier<TS>(s, parts[n - 1]);
  s.end_leaf(Span{parts[0].span.start, parts[n - 1].span.end});
}

template <bool TS>
void write_module_declaration(EstreeSerializer& s, const TSModuleDeclaration& node) {
  s.push_path();
  s.set_key("id", 2);
  s.put("{\"type\":\"TSModuleDeclaration\",\"id\":");
  const TSModuleBody* body = &node.body;
  if (!body->is_absent() && body->is_ts_module_declaration()) {
    // `namespace a.b.c {}` is held as three declarations, each the body of
    // the one before; the document shows one, named by the whole chain.
    NameParts parts;
    parts.push(&chain_identifier(node));
    while (!body->is_absent() && body->is_ts_module_declaration()) {
      const TSModuleDeclaration& inner = *body->as_ts_module_declaration();
      parts.push(&chain_identifier(inner));
      body = &inner.body;
    }
    write_qualified_name<TS>(s, parts, parts.size());
  } else if (TS) {
    serialize_ts_module_declaration_name_ts(s, node.id);
  } else {
    serialize_ts_module_declaration_name_js(s, node.id);
  }
  // Without a body (`declare module "m";`) the key is left out.
  if (!body->is_absent()) {
    s.set_key("body", 4);
    s.put(",\"body\":");
    if (TS) serialize_ts_module_block_ts(s, *body->as_ts_module_block());
    else serialize_ts_module_block_js(s, *body->as_ts_module_block());
  }
  s.put(",\"kind\":");
  s.put(json_text(node.kind));
  s.put(node.declare ? ",\"declare\":true,\"global\":false"
                     : ",\"declare\":false,\"global\":false");
  s.end_node(node.span);
}

}  // namespace

void serialize_module_declaration_js(EstreeSerializer& s, const TSModuleDeclaration& node) {
  write_module_declaration<false>(s, node);
}

void serialize_module_declaration_ts(EstreeSerializer& s, const TSModuleDeclaration& node) {
  write_module_declaration<true>(s, node);
}

}  // namespace zyf
