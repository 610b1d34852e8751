// The tightest level of the type grammar: keyword types, literal and
// template literal types, `this`, type references and qualified names,
// `typeof` queries, `import(...)` types, parenthesized types and the JSDoc
// prefix forms. Tuples, mapped types and type literals are in
// object_types.cpp.
#include "zyf_parser/delimited_list.h"
#include "zyf_parser/diagnostics.h"
#include "zyf_parser/nesting.h"
#include "zyf_parser/parser.h"
#include "zyf_parser/ts/ts_internal.h"

namespace zyf {

namespace {

TSType parse_ts_import_type(Parser& p);
TSType parse_ts_literal_type(Parser& p);
// After the `-` at `start` has been consumed.
TSType parse_ts_negative_number_literal_type(Parser& p, std::uint32_t start);
TSType parse_ts_parenthesized_type(Parser& p);
TSType parse_ts_template_literal_type(Parser& p);
TSType parse_ts_type_query(Parser& p);
TSType parse_ts_type_reference(Parser& p);

// Builds a type node that holds nothing but its span. The span is passed in because the callers
// have already advanced past the keyword, when the current token is the one after it.
template <class Node>
TSType keyword_type(Parser& p, Span span) {
  return TSType::from(p.build([&] { return Node{.span = span}; }));
}

// A keyword type for `kind`, or absent when the keyword names no type.
TSType keyword_type_of(Parser& p, Kind kind, Span span) {
  // These kinds mirror the first group of cases in parse_ts_non_array_type, which sends them here
  // through parse_keyword_type. A kind added there but not here would come back as an absent type.
  // `void` and `this` are built by their own cases.
  switch (kind) {
    case Kind::Any:
      return keyword_type<TSAnyKeyword>(p, span);
    case Kind::BigInt:
      return keyword_type<TSBigIntKeyword>(p, span);
    case Kind::Boolean:
      return keyword_type<TSBooleanKeyword>(p, span);
    case Kind::Never:
      return keyword_type<TSNeverKeyword>(p, span);
    case Kind::Null:
      return keyword_type<TSNullKeyword>(p, span);
    case Kind::Number:
      return keyword_type<TSNumberKeyword>(p, span);
    case Kind::Object:
      return keyword_type<TSObjectKeyword>(p, span);
    case Kind::String:
      return keyword_type<TSStringKeyword>(p, span);
    case Kind::Symbol:
      return keyword_type<TSSymbolKeyword>(p, span);
    case Kind::Undefined:
      return keyword_type<TSUndefinedKeyword>(p, span);
    case Kind::Unknown:
      return keyword_type<TSUnknownKeyword>(p, span);
    default:
      return TSType::absent();
  }
}

// The name of the current identifier or keyword token, consumed.
IdentifierName take_identifier_name(Parser& p) {
  // Span and text are both read from the current token, so the name has to be built before the
  // advance; afterwards they would belong to the token that follows.
  IdentifierName name{.span = p.cur_span(), .name = p.str(p.current_string_value())};
  p.advance(p.cur_kind());
  return name;
}

// The second argument of an import type, as the TypeScript compiler reads
// it: `{ with: { key: value, ... } }`, one `with` property (a trailing comma
// allowed) whose object has names or strings for keys and no spread, method
// or shorthand; written as the ObjectExpression it looks like.
[[gnu::noinline]] ArenaBox<ObjectExpression> parse_import_type_options(Parser& p) {
  // In `{ with: { type: "json" } }`, counting from the first brace, the inner object covers 8 to
  // 24, the `with` property 2 to 24 and the outer object 0 to 26. Each span is closed right after
  // its last token is consumed, so the build calls cannot be moved past later tokens.
  const std::uint32_t start = p.cur_start();
  p.expect(Kind::LCurly);
  // The name is kept before `expect` moves on, because it becomes the key of the outer property
  // once the inner object has been read.
  const IdentifierName with{.span = p.cur_span(), .name = p.str(p.current_string_value())};
  p.expect(Kind::With);
  p.expect(Kind::Colon);
  const std::uint32_t attributes_start = p.cur_start();
  p.expect(Kind::LCurly);
  ContextGuard context_guard(p);
  // Attribute values are full expressions inside braces, so `in` is an operator there even if the
  // surrounding context had turned it off. The guard is created before the context is changed.
  p.set_context(ParserContext::In, true);
  ScratchList<ObjectLiteralEntry> attributes = p.scratch_list<ObjectLiteralEntry>();
  // An empty `{}` skips the loop and gives an empty list. The other two conditions stop the loop
  // at the end of an unclosed list and after a fatal error, where no further attribute can be
  // read.
  while (!p.at(Kind::RCurly) && !is_list_end(p.cur_kind()) && !p.has_fatal_error()) {
    const std::uint32_t attribute_start = p.cur_start();
    PropertyKey key;
    if (p.at(Kind::Str)) {
      key = PropertyKey::from(p.parse_literal_expression());
    } else if (kind_is_identifier_name(p.cur_kind())) {
      // Keywords are accepted as keys too, as in `{ default: "x" }`. The node copies the token's
      // span and text, so it is built before the token is skipped.
      key = PropertyKey::from(p.build([&] {
        return IdentifierName{.span = p.cur_span(), .name = p.str(p.current_string_value())};
      }));
      p.bump_any();
    } else {
      // A spread, a computed key or a number ends up here, since none of them starts with a name
      // or a string. A method or a shorthand gets past the key and is stopped by the `:` expected
      // next.
      p.set_fatal_error(diagnostics::identifier_or_string_expected(p.cur_span()));
      break;
    }
    p.expect(Kind::Colon);
    const Expression value = p.parse_assignment_expression(true);
    attributes.push(ObjectLiteralEntry::from(p.build([&] {
      return ObjectProperty{.span = p.end_span(attribute_start),
                            .key = key,
                            .value = value,
                            .kind = PropertyKind::Init,
                            .method = false,
                            .shorthand = false,
                            .computed = false};
    })));
    // Without a comma the list is over. After a trailing comma the loop condition sees the `}` and
    // ends the list without reading another key.
    if (!p.eat(Kind::Comma)) break;
  }
  const ArenaVec<ObjectLiteralEntry> attribute_list = attributes.finish(p.allocator);
  p.expect(Kind::RCurly);
  ObjectExpression* object = p.build([&] {
    return ObjectExpression{.span = p.end_span(attributes_start), .properties = attribute_list};
  });
  // Built before the optional comma is eaten, so that the property's span ends at the inner `}`
  // and leaves the comma out.
  ObjectProperty* property = p.build([&] {
    return ObjectProperty{.span = p.end_span(with.span.start),
                          .key = PropertyKey::from(p.alloc(with)),
                          .value = Expression::from(object),
                          .kind = PropertyKind::Init,
                          .method = false,
                          .shorthand = false,
                          .computed = false};
  });
  // One trailing comma may follow the `with` property. The closing brace is expected straight
  // after it, so a second property is an error.
  p.eat(Kind::Comma);
  p.expect(Kind::RCurly);
  ScratchList<ObjectLiteralEntry> options = p.scratch_list<ObjectLiteralEntry>();
  options.push(ObjectLiteralEntry::from(property));
  const ArenaVec<ObjectLiteralEntry> option_list = options.finish(p.allocator);
  return ArenaBox<ObjectExpression>{p.build(
      [&] { return ObjectExpression{.span = p.end_span(start), .properties = option_list}; })};
}

// The cases of the primary dispatch that need more than a call live out of
// line, so that the dispatch, which every nesting level of a type passes
// through, keeps a small stack frame.

// `string` and the other keyword types; `string.x` names a type in a
// namespace called `string`.
[[gnu::noinline]] TSType parse_keyword_type(Parser& p) {
  // Kind and span are saved before the advance, since the node is built only after the token
  // behind the keyword has been checked.
  const Kind kind = p.cur_kind();
  const Span span = p.cur_span();
  ParserCheckpoint cp = p.checkpoint();
  p.advance(kind);
  if (p.at(Kind::Dot)) {
    // Going back to the keyword lets the reference parser read the whole name from its first part,
    // so `string.x` becomes a qualified name with `string` on the left.
    p.rewind(std::move(cp));
    return parse_ts_type_reference(p);
  }
  p.commit(std::move(cp));
  return keyword_type_of(p, kind, span);
}

[[gnu::noinline]] TSType parse_this_type(Parser& p) {
  const Span span = p.cur_span();
  p.advance(Kind::This);
  // `this is T` is a predicate only when `is` stands on the same line. On a new line `is` may be
  // the name of the next member, so `this` is then a complete type.
  if (p.at(Kind::Is) && !p.token.is_on_new_line)
    return p.parse_ts_this_type_predicate(span.start, span);
  return keyword_type<TSThisType>(p, span);
}

[[gnu::noinline]] TSType parse_asserts_or_reference(Parser& p) {
  // `asserts` is a keyword only by context. Unless a predicate starts here, it is an ordinary type
  // name, as in `x: asserts`, and the token is left for the reference parser.
  if (!p.is_asserts_predicate_start()) return parse_ts_type_reference(p);
  const std::uint32_t start = p.cur_start();
  p.advance(Kind::Asserts);
  return p.parse_ts_asserts_predicate(start);
}

// `-1` and `-1n`; a `-` before anything else fails as a type reference.
[[gnu::noinline]] TSType parse_minus_type(Parser& p) {
  const std::uint32_t start = p.cur_start();
  ParserCheckpoint cp = p.checkpoint();
  p.advance(Kind::Minus);
  // Whether `-` starts a number shows only in the token after it, hence the checkpoint. With `-x`
  // the rewind makes `-` current again, so parse_ts_type_name finds no name and calls
  // set_unexpected at the `-` instead of accepting `x`.
  if (kind_is_number(p.cur_kind())) {
    p.commit(std::move(cp));
    return parse_ts_negative_number_literal_type(p, start);
  }
  p.rewind(std::move(cp));
  return parse_ts_type_reference(p);
}

[[gnu::noinline]] TSType parse_no_substitution_template_type(Parser& p) {
  const std::uint32_t start = p.cur_start();
  ArenaVec<TemplateElement> quasis = p.new_vec<TemplateElement>();
  quasis.push(p.parse_template_element(false));
  // A template without `${}` is a literal type: a TemplateLiteral with one quasi and an empty
  // expression list, wrapped in TSLiteralType. Templates with substitutions begin with
  // TemplateHead and become a TSTemplateLiteralType instead.
  TemplateLiteral* literal = p.build([&] {
    return TemplateLiteral{
        .span = p.end_span(start), .quasis = quasis, .expressions = p.new_vec<Expression>()};
  });
  return TSType::from(p.build(
      [&] { return TSLiteralType{.span = literal->span, .literal = TSLiteral::from(literal)}; }));
}

// The JSDoc prefix forms `?`, `?T` and `!T`.
[[gnu::noinline]] TSType parse_jsdoc_prefix_type(Parser& p) {
  const std::uint32_t start = p.cur_start();
  if (p.at(Kind::Bang)) {
    p.advance(Kind::Bang);
    // The operand of `!` is read without array suffixes, so in `!T[]` it is just `T` and the
    // brackets are left to the caller. `?` below takes a whole type, so in `?T[]` the operand is
    // `T[]`.
    TSType inner = p.parse_ts_non_array_type();
    return TSType::from(p.build([&] {
      return TSJSDocNonNullableType{
          .span = p.end_span(start), .typeAnnotation = inner, .postfix = false};
    }));
  }
  // The decision is made by looking ahead while `?` is still current. In `Array<?>` the next token
  // is `>`, which cannot start a type, so `?` stands alone; in `Array<?string>` the default case
  // reads `string` as the operand.
  switch (p.lexer.lookahead().kind) {
    case Kind::Comma:
    case Kind::Assign:
    case Kind::Pipe:
    case Kind::GreaterThan:
    case Kind::RCurly:
    case Kind::RParen: {
      // The `?` stands for a type of its own; what follows is not read.
      const Span span = p.cur_span();
      p.advance(Kind::Question);
      return TSType::from(p.build([&] { return TSJSDocUnknownType{.span = span}; }));
    }
    default:
      break;
  }
  p.advance(Kind::Question);
  TSType inner = p.parse_ts_type();
  return TSType::from(p.build([&] {
    return TSJSDocNullableType{
        .span = p.end_span(start), .typeAnnotation = inner, .postfix = false};
  }));
}

}  // namespace

TSType Parser::parse_ts_non_array_type() {
  // Nested types come back through this function, so the depth is counted here, before any
  // dispatch. Past the limit a placeholder is returned and no token is consumed.
  DepthGuard guard(*this);
  if (guard.exceeded()) return placeholder<TSType>();
  const Kind kind = cur_kind();
  switch (kind) {
    case Kind::Any:
    case Kind::BigInt:
    case Kind::Boolean:
    case Kind::Never:
    case Kind::Null:
    case Kind::Number:
    case Kind::Object:
    case Kind::String:
    case Kind::Symbol:
    case Kind::Undefined:
    case Kind::Unknown:
      return parse_keyword_type(*this);
    // `void` is a reserved word and cannot name a namespace, so unlike the keywords above it is
    // not checked for a following `.`.
    case Kind::Void: {
      const Span span = cur_span();
      advance(Kind::Void);
      return keyword_type<TSVoidKeyword>(*this, span);
    }
    case Kind::This:
      return parse_this_type(*this);
    case Kind::Typeof:
      return parse_ts_type_query(*this);
    case Kind::Import:
      return parse_ts_import_type(*this);
    case Kind::Asserts:
      return parse_asserts_or_reference(*this);
    case Kind::True:
    case Kind::False:
    case Kind::Str:
      return parse_ts_literal_type(*this);
    case Kind::Minus:
      return parse_minus_type(*this);
    case Kind::NoSubstitutionTemplate:
      return parse_no_substitution_template_type(*this);
    case Kind::TemplateHead:
      return parse_ts_template_literal_type(*this);
    case Kind::LCurly:
      // Both forms start with `{`, and the test runs while that brace is still current. `{ [K in
      // T]: U }` is a mapped type; `{ [k: string]: U }` is a type literal with an index signature.
      return is_mapped_type_start() ? parse_ts_mapped_type() : parse_ts_type_literal();
    case Kind::LBrack:
      return parse_ts_tuple_type();
    case Kind::LParen:
      return parse_ts_parenthesized_type(*this);
    case Kind::Question:
    case Kind::Bang:
      return parse_jsdoc_prefix_type(*this);
    default:
      // Number tokens have several kinds, so a predicate tests them rather than a case. Everything
      // left goes to the reference parser, which means a token that can start no type is reported
      // by parse_ts_type_name.
      if (kind_is_number(kind)) return parse_ts_literal_type(*this);
      return parse_ts_type_reference(*this);
  }
}

TSTypeName Parser::parse_ts_type_name() {
  const std::uint32_t start = cur_start();
  TSTypeName name;
  // `this` can be the leftmost part of a name in a query such as `typeof this.x`. A plain `this`
  // type does not come this way, because the dispatch sends it to parse_this_type.
  if (at(Kind::This)) {
    ThisExpression* node = build([&] { return ThisExpression{.span = cur_span()}; });
    advance(Kind::This);
    name = TSTypeName::from(node);
  } else if (kind_is_identifier_name(cur_kind())) {
    IdentifierReference* node = build([&] {
      return IdentifierReference{
          .span = cur_span(), .name = str(current_string_value()), .reference_id = 0};
    });
    advance(cur_kind());
    name = TSTypeName::from(node);
  } else {
    // No token is consumed on this path. The caller still gets a usable name, an empty reference
    // with a zero span, so no code that builds on the result has to handle an absent one.
    set_unexpected();
    name = TSTypeName::from(build([&] {
      return IdentifierReference{
          .span = Span{0, 0}, .name = ArenaStr::empty_string(), .reference_id = 0};
    }));
  }
  return parse_ts_qualified_name_rest(start, name);
}

TSTypeName Parser::parse_ts_qualified_name_rest(std::uint32_t start, TSTypeName left) {
  // `A.B.C` nests one node per `.`: counted link by link, over a name that
  // is one level high.
  ChainHeight chain(*this, 1);
  // The name grows to the left, with each node starting at `start`: `A.B.C` gives `A.B` over 0 to
  // 3, then the full name over 0 to 5 with `A.B` as its left side. The height is counted only when
  // a `.` is present, and the loop ends once the limit refuses another link.
  while (at(Kind::Dot) && chain.grow(1)) {
    advance(Kind::Dot);
    IdentifierName right;
    // Keywords are allowed after a `.`, as in `A.default`. Anything else is an error, and a
    // placeholder fills the right side so that the node is complete.
    if (kind_is_identifier_name(cur_kind())) {
      right = take_identifier_name(*this);
    } else {
      set_unexpected();
      right = placeholder<IdentifierName>();
    }
    left = TSTypeName::from(build(
        [&] { return TSQualifiedName{.span = end_span(start), .left = left, .right = right}; }));
  }
  return left;
}

namespace {

TSType parse_ts_type_reference(Parser& p) {
  const std::uint32_t start = p.cur_start();
  TSTypeName name = p.parse_ts_type_name();
  ArenaBox<TSTypeParameterInstantiation> arguments = p.parse_ts_type_reference_arguments();
  // The span is closed after the type arguments, so it covers `A.B<C>` as a whole, while the name
  // inside ends at `B`.
  return TSType::from(p.build([&] {
    return TSTypeReference{.span = p.end_span(start), .typeName = name, .typeArguments = arguments};
  }));
}

TSType parse_ts_type_query(Parser& p) {
  const std::uint32_t start = p.cur_start();
  p.advance(Kind::Typeof);
  TSTypeQueryExprName expr_name;
  ArenaBox<TSTypeParameterInstantiation> arguments = ArenaBox<TSTypeParameterInstantiation>::none();
  if (p.at(Kind::Import)) {
    // Type arguments after an import belong to the import type, which reads them itself. In
    // `typeof import("m").f<T>` the `<T>` is therefore stored on the TSImportType, and the query's
    // own arguments stay empty.
    TSType import_type = parse_ts_import_type(p);
    // parse_ts_import_type always builds an import type.
    expr_name = TSTypeQueryExprName::from(import_type.as_ts_import_type());
  } else {
    expr_name = TSTypeQueryExprName::from(p.parse_ts_type_name());
    // A `<` on the next line may begin something else, such as a generic call signature after the
    // member `a: typeof b` in an object type, so arguments must start on the same line.
    if (!p.token.is_on_new_line) arguments = p.parse_ts_type_arguments();
  }
  return TSType::from(p.build([&] {
    return TSTypeQuery{
        .span = p.end_span(start), .exprName = expr_name, .typeArguments = arguments};
  }));
}

TSType parse_ts_import_type(Parser& p) {
  const std::uint32_t start = p.cur_start();
  p.expect(Kind::Import);
  p.expect(Kind::LParen);
  StringLiteral source;
  if (p.at(Kind::Str)) {
    source = p.parse_string_literal();
  } else {
    // A wrong argument is still read as a whole type, which brings the parser to the `,` or `)` it
    // needs next. The error is recorded with push_error, and an empty string takes the place of
    // the source.
    TSType type = p.parse_ts_type();
    Span span = type.span();
    // A type with an empty span gives the error no text to point at, so the current token is used
    // instead.
    if (span.start == span.end) span = p.cur_span();
    p.push_error(diagnostics::string_literal_expected(span));
    source = StringLiteral{.span = span,
                           .value = ArenaStr::empty_string(),
                           .raw = ArenaStr::none(),
                           .lone_surrogates = 0};
  }
  ArenaBox<ObjectExpression> options = ArenaBox<ObjectExpression>::none();
  if (p.eat(Kind::Comma)) options = parse_import_type_options(p);
  p.expect(Kind::RParen);
  TSImportTypeQualifier qualifier = TSImportTypeQualifier::absent();
  if (p.eat(Kind::Dot)) {
    const std::uint32_t qualifier_start = p.cur_start();
    IdentifierName first;
    if (kind_is_identifier_name(p.cur_kind())) {
      first = take_identifier_name(p);
    } else {
      p.set_unexpected();
      first = p.placeholder<IdentifierName>();
    }
    // A single name is stored as it is; each further `.` wraps the qualifier so far as the left
    // side of a new node. The parts are IdentifierName nodes, unlike the leftmost part of an
    // ordinary type name, because they name exports of the module and not something in scope.
    qualifier = TSImportTypeQualifier::from(p.alloc(first));
    ChainHeight chain(p, 1);
    // The same link-by-link height limit as in parse_ts_qualified_name_rest, starting from one
    // level for the first name.
    while (p.at(Kind::Dot) && chain.grow(1)) {
      p.advance(Kind::Dot);
      IdentifierName right;
      if (kind_is_identifier_name(p.cur_kind())) {
        right = take_identifier_name(p);
      } else {
        p.set_unexpected();
        right = p.placeholder<IdentifierName>();
      }
      qualifier = TSImportTypeQualifier::from(p.build([&] {
        return TSImportTypeQualifiedName{
            .span = p.end_span(qualifier_start), .left = qualifier, .right = right};
      }));
    }
  }
  ArenaBox<TSTypeParameterInstantiation> arguments = p.parse_ts_type_reference_arguments();
  return TSType::from(p.build([&] {
    return TSImportType{.span = p.end_span(start),
                        .source = source,
                        .options = options,
                        .qualifier = qualifier,
                        .typeArguments = arguments};
  }));
}

TSType parse_ts_literal_type(Parser& p) {
  const std::uint32_t start = p.cur_start();
  Expression value = p.parse_literal_expression();
  TSLiteral literal;
  // The literal reader returns a general Expression, while a TSLiteral takes particular node
  // types, so the tag picks the conversion. A new literal form in the dispatch needs a case here,
  // or it turns into a placeholder.
  switch (value.tag) {
    case Expression::Tag::BooleanLiteral:
      literal = TSLiteral::from(value.as_boolean_literal());
      break;
    case Expression::Tag::NumericLiteral:
      literal = TSLiteral::from(value.as_numeric_literal());
      break;
    case Expression::Tag::BigIntLiteral:
      literal = TSLiteral::from(value.as_bigint_literal());
      break;
    case Expression::Tag::StringLiteral:
      literal = TSLiteral::from(value.as_string_literal());
      break;
    default:
      // Only after an error: the literal reader returned its placeholder.
      return p.placeholder<TSType>();
  }
  return TSType::from(
      p.build([&] { return TSLiteralType{.span = p.end_span(start), .literal = literal}; }));
}

TSType parse_ts_negative_number_literal_type(Parser& p, std::uint32_t start) {
  Expression value = p.parse_literal_expression();
  // `start` is the position of the `-`, which the caller has consumed. For `-1` the negation
  // covers 0 to 2 and its argument 1 to 2. The caller has also checked that a number follows.
  UnaryExpression* negation = p.build([&] {
    return UnaryExpression{
        .span = p.end_span(start), .argument = value, .operator_ = UnaryOperator::UnaryNegation};
  });
  return TSType::from(p.build(
      [&] { return TSLiteralType{.span = negation->span, .literal = TSLiteral::from(negation)}; }));
}

TSType parse_ts_template_literal_type(Parser& p) {
  const std::uint32_t start = p.cur_start();
  ArenaVec<TemplateElement> quasis = p.new_vec<TemplateElement>();
  ArenaVec<TSType> types = p.new_vec<TSType>();
  quasis.push(p.parse_template_element(false));
  // A complete template has one more quasi than types: with X and Y substituted between the texts
  // a, b and c, there are three quasis and two types. Each round reads one type and then the text
  // after it.
  while (!p.has_fatal_error()) {
    types.push(p.parse_ts_type());
    if (p.has_fatal_error()) break;
    // Every type of a template is closed by the `}` that resumes its text.
    if (!p.at(Kind::RCurly)) {
      p.set_expect_error(Kind::TemplateTail);
      break;
    }
    // The lexer has read this `}` as ordinary punctuation. It has to read again from the brace's
    // start position as template text, and the result replaces the current token; otherwise the
    // text after the brace would be split into ordinary tokens.
    p.token = p.lexer.read_template_continuation(p.token.start);
    if (p.at(Kind::TemplateMiddle)) {
      quasis.push(p.parse_template_element(false));
      continue;
    }
    if (p.at(Kind::TemplateTail)) {
      quasis.push(p.parse_template_element(false));
      break;
    }
    // An unterminated template: the lexer has said why.
    p.set_unexpected();
    break;
  }
  return TSType::from(p.build([&] {
    return TSTemplateLiteralType{.span = p.end_span(start), .quasis = quasis, .types = types};
  }));
}

TSType parse_ts_parenthesized_type(Parser& p) {
  const std::uint32_t start = p.cur_start();
  p.advance(Kind::LParen);
  TSType inner = p.parse_ts_type();
  p.expect(Kind::RParen);
  // Without preserve_parens the inner type keeps its own span, so `(A)` gives `A` over 1 to 2.
  // With it, a wrapper over 0 to 3 is built.
  if (!p.options.preserve_parens) return inner;
  return TSType::from(p.build(
      [&] { return TSParenthesizedType{.span = p.end_span(start), .typeAnnotation = inner}; }));
}

}  // namespace

}  // namespace zyf
