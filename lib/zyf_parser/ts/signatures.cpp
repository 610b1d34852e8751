// The members of object type literals and interface bodies: property,
// method, call, construct, index and accessor signatures. Class bodies
// reuse the index signature.
#include "zyf_parser/delimited_list.h"
#include "zyf_parser/diagnostics.h"
#include "zyf_parser/parser.h"
#include "zyf_parser/ts/ts_internal.h"

namespace zyf {

namespace {

// After the `get` or `set` keyword of the member starting at `start`.
TSSignature parse_ts_accessor_signature(Parser& p, std::uint32_t start, TSMethodSignatureKind kind);
TSSignature parse_ts_call_or_construct_signature(Parser& p, bool construct);
TSSignature parse_ts_type_member(Parser& p);

// One `;` or `,` directly after a member belongs to it; none is needed.
void eat_member_separator(Parser& p) {
  // At most one separator is taken. The callers eat it before they build the node, so the member's
  // span includes it: `a: T;` covers 0 to 5.
  if (!p.eat(Kind::Semicolon)) p.eat(Kind::Comma);
}

// `:` and a return type, parsed with conditional types allowed, or none.
ArenaBox<TSTypeAnnotation> parse_signature_return_type(Parser& p) {
  if (!p.eat(Kind::Colon)) return ArenaBox<TSTypeAnnotation>::none();
  return p.parse_ts_return_type();
}

}  // namespace

ArenaVec<TSSignature> Parser::parse_ts_object_type_body() {
  // The brace's span is kept so that the error for an unclosed body can point at the place where
  // the body was opened.
  const Span open = cur_span();
  expect(Kind::LCurly);
  ArenaVec<TSSignature> members = new_vec<TSSignature>();
  // Members need no separator between them, so the loop ends on the closing brace, on the end of
  // an unclosed list or on a fatal error. `{}` gives an empty list.
  while (!is_list_end(cur_kind()) && !at(Kind::RCurly) && !has_fatal_error()) {
    members.push(parse_ts_type_member(*this));
  }
  if (!at(Kind::RCurly)) {
    set_fatal_error(diagnostics::expect_closing("}", kind_to_str(cur_kind()), cur_span(), open));
  }
  advance(Kind::RCurly);
  return members;
}

namespace {

TSSignature parse_ts_type_member(Parser& p) {
  DepthGuard guard(p);
  // Object types nest through their members, so depth is counted here as well. A TSSignature has
  // to hold some node, and a placeholder index signature serves for that; no token is consumed.
  if (guard.exceeded()) {
    return TSSignature::from(p.placeholder<ArenaBox<TSIndexSignature>>().ptr);
  }
  const std::uint32_t start = p.cur_start();
  if (p.at(Kind::New)) {
    const Kind next = p.lexer.lookahead().kind;
    // `new` opens a construct signature only before `<` or `(`. In `{ new: T }` or `{ new?: T }`
    // it is a property name and falls through to the key below.
    if (next == Kind::LessThan || next == Kind::LParen) {
      return parse_ts_call_or_construct_signature(p, true);
    }
  } else if (p.at(Kind::LParen) || p.at(Kind::LessThan)) {
    return parse_ts_call_or_construct_signature(p, false);
  }

  // Modifiers are read before the index signature test, because in `readonly [k: string]: T` the
  // `[` becomes current only after them.
  Modifiers modifiers = p.parse_class_element_modifiers(true, false);
  // This test has to precede the property key, since a computed key also starts with `[`. Index
  // signatures check modifiers by their own rule, so the general member check comes after this
  // branch.
  if (p.is_ts_index_signature_start()) {
    p.verify_index_signature_modifiers(modifiers, ModifierFlags::READONLY);
    return TSSignature::from(p.parse_ts_index_signature(start, modifiers.flags).ptr);
  }
  p.verify_type_member_modifiers(modifiers);
  if (p.at(Kind::Get) || p.at(Kind::Set)) {
    // The kind is noted first, because a successful try_parse_modifier moves past the keyword.
    // When it fails, as for `{ get: T }` or `{ get(): T }`, the word is read below as the member's
    // key.
    const TSMethodSignatureKind kind =
        p.at(Kind::Get) ? TSMethodSignatureKind::Get : TSMethodSignatureKind::Set;
    if (p.try_parse_modifier()) return parse_ts_accessor_signature(p, start, kind);
  }

  PropertyKeyResult key = p.parse_property_key();
  const bool optional = p.eat(Kind::Question);
  if (p.at(Kind::LParen) || p.at(Kind::LessThan)) {
    // `readonly` suits a property but not a method, and which of the two this is becomes known
    // only at the `(` or `<` after the key and its `?`.
    p.reject_readonly_modifier(modifiers);
    ArenaBox<TSTypeParameterDeclaration> type_parameters = p.parse_ts_type_parameters();
    FormalParametersResult params =
        p.parse_formal_parameters(FunctionKind::Declaration, FormalParameterKind::Signature);
    ArenaBox<TSTypeAnnotation> return_type = parse_signature_return_type(p);
    eat_member_separator(p);
    return TSSignature::from(p.build([&] {
      return TSMethodSignature{.span = p.end_span(start),
                               .key = key.key,
                               .typeParameters = type_parameters,
                               .this_param = params.this_param,
                               .params = params.params,
                               .returnType = return_type,
                               .scope_id = 0,
                               .computed = key.computed,
                               .optional = optional,
                               .kind = TSMethodSignatureKind::Method};
    }));
  }
  // The annotation may be missing: `{ a }` is a property with no type.
  ArenaBox<TSTypeAnnotation> annotation = p.parse_ts_type_annotation();
  eat_member_separator(p);
  return TSSignature::from(p.build([&] {
    return TSPropertySignature{.span = p.end_span(start),
                               .key = key.key,
                               .typeAnnotation = annotation,
                               .computed = key.computed,
                               .optional = optional,
                               .readonly = modifiers.contains(ModifierKind::Readonly)};
  }));
}

TSSignature parse_ts_call_or_construct_signature(Parser& p, bool construct) {
  const std::uint32_t start = p.cur_start();
  if (construct) p.expect(Kind::New);
  ArenaBox<TSTypeParameterDeclaration> type_parameters = p.parse_ts_type_parameters();
  FormalParametersResult params =
      p.parse_formal_parameters(FunctionKind::Declaration, FormalParameterKind::Signature);
  // The error does not stop parsing. The construct signature node has no field for a `this`
  // parameter, so it is left out of the tree, while a call signature keeps it.
  if (construct && params.this_param) {
    p.push_error(diagnostics::constructor_this_parameter(params.this_param->span));
  }
  ArenaBox<TSTypeAnnotation> return_type = parse_signature_return_type(p);
  eat_member_separator(p);
  if (construct) {
    return TSSignature::from(p.build([&] {
      return TSConstructSignatureDeclaration{.span = p.end_span(start),
                                             .typeParameters = type_parameters,
                                             .params = params.params,
                                             .returnType = return_type,
                                             .scope_id = 0};
    }));
  }
  return TSSignature::from(p.build([&] {
    return TSCallSignatureDeclaration{.span = p.end_span(start),
                                      .typeParameters = type_parameters,
                                      .this_param = params.this_param,
                                      .params = params.params,
                                      .returnType = return_type,
                                      .scope_id = 0};
  }));
}

TSSignature parse_ts_accessor_signature(Parser& p, std::uint32_t start,
                                        TSMethodSignatureKind kind) {
  // The keyword is already consumed, so `start` comes from the caller and also covers any
  // modifiers before it. The parameter list is read directly after the key, which is why the node
  // has no type parameters.
  PropertyKeyResult key = p.parse_property_key();
  FormalParametersResult params =
      p.parse_formal_parameters(FunctionKind::Declaration, FormalParameterKind::Signature);
  ArenaBox<TSTypeAnnotation> return_type = parse_signature_return_type(p);
  eat_member_separator(p);
  // The checks run once the whole signature has been read, so a setter such as `set x(v): T` still
  // yields a node, with its return type in place, next to the error.
  if (kind == TSMethodSignatureKind::Set) {
    p.check_setter_parameters(*params.params);
    if (return_type) p.push_error(diagnostics::setter_return_type(return_type->span));
  } else {
    p.check_getter(*params.params);
  }
  p.check_accessor_this_parameter(params.this_param.get());
  return TSSignature::from(p.build([&] {
    return TSMethodSignature{.span = p.end_span(start),
                             .key = key.key,
                             .typeParameters = ArenaBox<TSTypeParameterDeclaration>::none(),
                             .this_param = params.this_param,
                             .params = params.params,
                             .returnType = return_type,
                             .scope_id = 0,
                             .computed = key.computed,
                             .optional = false,
                             .kind = kind};
  }));
}

}  // namespace

bool Parser::is_ts_index_signature_start() {
  if (!at(Kind::LBrack)) return false;
  // The scan looks at a few tokens after `[`. `[k: string]` and `[a, b]` are index signatures,
  // while `[k]` and `[a.b]` are computed names.
  return lookahead([&] {
    advance(Kind::LBrack);
    const Kind first = cur_kind();
    // `[...` and `[]` can only open an index signature (the second then
    // lacks its parameter); `[[` opens a computed name such as `[[a]]`.
    if (first == Kind::Ellipsis || first == Kind::RBrack) return true;
    // After a modifier a name settles it, as in `[readonly k: string]`. Otherwise the modifier
    // word may be the parameter's own name: for `[readonly: string]` the switch below finds the
    // `:` and accepts it.
    if (is_modifier_kind(first)) {
      advance(first);
      if (cur_kind() == Kind::Ident || ts::is_contextual_keyword_before_yield(cur_kind()))
        return true;
    } else if (first == Kind::Ident || ts::is_contextual_keyword_before_yield(first)) {
      advance(first);
    } else {
      return false;
    }
    switch (cur_kind()) {
      case Kind::Colon:
      case Kind::Comma:
        return true;
      // `?` alone is not enough, because `[a ? b : c]` is a computed name holding a conditional
      // expression. Only `:`, `,` or `]` directly after it marks an optional parameter, which is
      // then reported when the signature is parsed.
      case Kind::Question:
        advance(Kind::Question);
        return at(Kind::Colon) || at(Kind::Comma) || at(Kind::RBrack);
      default:
        return false;
    }
  });
}

ArenaBox<TSIndexSignature> Parser::parse_ts_index_signature(std::uint32_t start,
                                                            ModifierFlags flags) {
  const Span open = cur_span();
  expect(Kind::LBrack);
  ArenaVec<TSIndexSignatureParameter> parameters = new_vec<TSIndexSignatureParameter>();
  auto parse_parameter = [&] {
    const Span name_span = cur_span();
    ArenaStr name = ArenaStr::empty_string();
    if (kind_is_identifier_name(cur_kind())) {
      name = str(current_string_value());
      advance(cur_kind());
    } else {
      set_unexpected();
    }
    // The `?` is reported and skipped, so the annotation after it is still read.
    if (at(Kind::Question)) {
      push_error(diagnostics::index_signature_optional_parameter(cur_span()));
      advance(Kind::Question);
    }
    ArenaBox<TSTypeAnnotation> annotation = parse_ts_type_annotation();
    if (!annotation) {
      set_unexpected();
      // The placeholder keeps one entry per parameter read, so the count check below does not add
      // a second complaint for a lone parameter without a type.
      parameters.push(TSIndexSignatureParameter::placeholder(allocator));
      return;
    }
    parameters.push(TSIndexSignatureParameter{
        .span = end_span(name_span.start), .name = name, .typeAnnotation = annotation});
  };
  // The list reader accepts any number of parameters and hands a trailing comma to the second
  // callback. That lets the errors name the actual mistake instead of an unexpected token.
  parse_delimited_list(*this, Kind::RBrack, open, parse_parameter, [&](Span comma) {
    push_error(diagnostics::trailing_comma_not_allowed("Index signature declarations", comma));
  });
  expect(Kind::RBrack);
  // Covers both an empty `[]` and two or more parameters. Parsing goes on, and the node keeps the
  // parameters as read.
  if (parameters.size() != 1) {
    push_error(diagnostics::index_signature_parameter_count(end_span(start)));
  }
  ArenaBox<TSTypeAnnotation> annotation = parse_ts_type_annotation();
  // Unlike a wrong count, a missing type is fatal: `[k: string]` with no `: T` after it gives no
  // signature node.
  if (!annotation) {
    return fatal_error<ArenaBox<TSIndexSignature>>(
        diagnostics::index_signature_missing_type(end_span(start)));
  }
  eat_member_separator(*this);
  // Both flags come from modifiers the caller has already read and checked. The type member caller
  // passes READONLY as the permitted one; `static` has a use when a class body reuses this
  // function.
  return ArenaBox<TSIndexSignature>{build([&] {
    return TSIndexSignature{.span = end_span(start),
                            .parameters = parameters,
                            .typeAnnotation = annotation,
                            .readonly = has(flags, ModifierFlags::READONLY),
                            .static_ = has(flags, ModifierFlags::STATIC)};
  })};
}

}  // namespace zyf
