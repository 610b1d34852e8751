// Enum, interface and type alias declarations.
#include "zyf_ast/queries.h"
#include "zyf_parser/delimited_list.h"
#include "zyf_parser/diagnostics.h"
#include "zyf_parser/js/class_heritage.h"
#include "zyf_parser/parser.h"
#include "zyf_parser/ts/ts_internal.h"

namespace zyf {

namespace {

TSEnumMember parse_ts_enum_member(Parser& p);

}  // namespace

// Entered with `enum` as the current token. A leading `const` is not looked for here: it must
// already be among the modifiers, and `const_` is read from them.
ArenaBox<TSEnumDeclaration> Parser::parse_ts_enum_declaration(std::uint32_t start,
                                                              const Modifiers& modifiers) {
  advance(Kind::Enum);
  BindingIdentifier id = parse_binding_identifier();
  // Saved before `expect` moves on, because the list reader needs the opening brace's span and the
  // body's own span starts there too.
  const Span open = cur_span();
  expect(Kind::LCurly);
  ArenaVec<TSEnumMember> members = new_vec<TSEnumMember>();
  parse_delimited_list(*this, Kind::RCurly, open,
                       [&] { members.push(parse_ts_enum_member(*this)); });
  expect(Kind::RCurly);
  TSEnumBody body{.span = end_span(open.start), .members = members};
  // CONST is permitted here next to DECLARE, unlike in the interface and type alias routines,
  // since `const enum` is a valid form.
  verify_modifiers(modifiers, ModifierFlags::DECLARE | ModifierFlags::CONST, true);
  return ArenaBox<TSEnumDeclaration>{build([&] {
    return TSEnumDeclaration{.span = end_span(start),
                             .id = id,
                             .body = body,
                             .scope_id = 0,
                             .const_ = modifiers.contains(ModifierKind::Const),
                             .declare = modifiers.contains(ModifierKind::Declare)};
  })};
}

namespace {

// Accepts an identifier or keyword, a string, or either a string or a template without
// substitutions in brackets. Other names set a fatal error, but control still runs to the end, so
// a complete node is returned either way.
TSEnumMember parse_ts_enum_member(Parser& p) {
  const std::uint32_t start = p.cur_start();
  TSEnumMemberName name;
  const Kind kind = p.cur_kind();
  if (kind == Kind::LBrack) {
    p.advance(Kind::LBrack);
    Expression expression;
    {
      ContextGuard context_guard(p);
      // Turns `in` back on as an operator inside the brackets, whatever the surrounding context
      // says. The inner block ends the guard before `]` is read, so the initializer below is not
      // parsed under this setting.
      p.set_context(ParserContext::In, true);
      expression = p.parse_assignment_expression(true);
    }
    p.expect(Kind::RBrack);
    // The expression is parsed in full first and judged by its node afterwards. `['a']` is a
    // string name, and a template with exactly one quasi has no `${}` and so a fixed text. A
    // template such as `a${b}` has two quasis and falls through to the computed name error, while
    // `[1]` gets the numeric one.
    if (expression.is_string_literal()) {
      name = TSEnumMemberName::from_computed_string(expression.as_string_literal());
    } else if (expression.is_template_literal() &&
               expression.as_template_literal()->quasis.size() == 1) {
      name = TSEnumMemberName::from_template_string(expression.as_template_literal());
    } else if (expression.is_numeric_literal()) {
      p.set_fatal_error(diagnostics::numeric_enum_member_name(expression.span()));
    } else {
      p.set_fatal_error(diagnostics::computed_enum_member_name(expression.span()));
    }
  } else if (kind == Kind::Str) {
    StringLiteral* literal = p.build([&] { return p.parse_string_literal(); });
    name = TSEnumMemberName::from_string(literal);
  } else if (kind_is_template_start(kind)) {
    p.set_fatal_error(diagnostics::computed_enum_member_name(p.cur_span()));
  } else if (kind_is_number(kind)) {
    p.set_fatal_error(diagnostics::numeric_enum_member_name(p.cur_span()));
  } else if (kind_is_identifier_name(kind)) {
    // The node is built before the advance, as its span and text both come from the current token.
    name = TSEnumMemberName::from(p.build([&] {
      return IdentifierName{.span = p.cur_span(), .name = p.str(p.current_string_value())};
    }));
    p.advance(kind);
  } else {
    p.set_unexpected();
  }
  // Covers both the errors set above and one raised while the bracketed expression was read, so
  // `name` is never left unset in the node.
  if (p.has_fatal_error()) name = p.placeholder<TSEnumMemberName>();
  Expression initializer = Expression::absent();
  // The initializer is optional: for a plain `A` it stays absent, and for `A = 1` it holds the
  // expression.
  if (p.eat(Kind::Assign)) initializer = p.parse_assignment_expression(true);
  return TSEnumMember{.span = p.end_span(start), .id = name, .initializer = initializer};
}

}  // namespace

ArenaBox<TSInterfaceDeclaration> Parser::parse_ts_interface_declaration(
    std::uint32_t start, const Modifiers& modifiers) {
  // The `interface` keyword has been consumed by the caller, so the current token is the name.
  BindingIdentifier id = parse_binding_identifier();
  ArenaBox<TSTypeParameterDeclaration> type_parameters = parse_ts_type_parameters();
  // The class routine reads the clauses, with its order and repetition
  // checks; an interface keeps its `extends` entries only.
  ClassHeritage heritage = parse_class_heritage();
  const std::uint32_t body_start = cur_start();
  ArenaVec<TSSignature> members = parse_ts_object_type_body();
  TSInterfaceBody* body =
      build([&] { return TSInterfaceBody{.span = end_span(body_start), .body = members}; });
  ArenaVec<TSInterfaceHeritage> extends =
      ArenaVec<TSInterfaceHeritage>::with_capacity(allocator, heritage.extends.size());
  for (const ClassHeritageEntry& entry : heritage.extends) {
    extends.push(TSInterfaceHeritage{
        .span = entry.span, .expression = entry.expression, .typeArguments = entry.type_arguments});
  }
  verify_modifiers(modifiers, ModifierFlags::DECLARE, true);
  // An `implements` clause is read and then reported at its keyword without stopping the parse.
  // Its entries are not stored in the node.
  if (!heritage.implements.is_absent()) {
    push_error(diagnostics::interface_implements(heritage.implements_keyword));
  }
  for (const TSInterfaceHeritage& entry : extends) {
    if (has_fatal_error()) break;
    // Heritage entries are read as expressions, so forms an interface cannot extend get this far.
    // `extends a.b<T>` passes because the type arguments are held apart from the expression;
    // `extends f()` is reported over the whole entry.
    if (!is_identifier_or_static_member_chain(entry.expression)) {
      push_error(diagnostics::invalid_interface_extends(entry.span));
    }
  }
  return ArenaBox<TSInterfaceDeclaration>{build([&] {
    return TSInterfaceDeclaration{.span = end_span(start),
                                  .id = id,
                                  .typeParameters = type_parameters,
                                  .extends = extends,
                                  .body = ArenaBox<TSInterfaceBody>{body},
                                  .scope_id = 0,
                                  .declare = modifiers.contains(ModifierKind::Declare)};
  })};
}

ArenaBox<TSTypeAliasDeclaration> Parser::parse_ts_type_alias_declaration(
    std::uint32_t start, const Modifiers& modifiers) {
  // Unlike the interface routine, this one consumes its own keyword.
  expect(Kind::Type);
  BindingIdentifier id = parse_binding_identifier();
  ArenaBox<TSTypeParameterDeclaration> type_parameters = parse_ts_type_parameters();
  expect(Kind::Assign);
  TSType type;
  // `intrinsic` is a keyword type only when it stands alone after `=`. In `type T =
  // intrinsic.A<B>` it is the leftmost part of a qualified name. Telling them apart means stepping
  // past the word, so its span and text are saved first and the identifier is built from them.
  if (at(Kind::Intrinsic)) {
    const Span span = cur_span();
    const std::string_view text = cur_src();
    advance(Kind::Intrinsic);
    if (at(Kind::Dot)) {
      TSTypeName name = parse_ts_qualified_name_rest(
          span.start, TSTypeName::from(build([&] {
            return IdentifierReference{.span = span, .name = str(text), .reference_id = 0};
          })));
      ArenaBox<TSTypeParameterInstantiation> arguments = parse_ts_type_reference_arguments();
      type = TSType::from(build([&] {
        return TSTypeReference{
            .span = end_span(span.start), .typeName = name, .typeArguments = arguments};
      }));
    } else {
      type = TSType::from(build([&] { return TSIntrinsicKeyword{.span = span}; }));
    }
  } else {
    type = parse_ts_type();
  }
  // Runs before the node is built, so the end of the declaration's span is taken once the
  // statement's end has been dealt with.
  asi();
  verify_modifiers(modifiers, ModifierFlags::DECLARE, true);
  return ArenaBox<TSTypeAliasDeclaration>{build([&] {
    return TSTypeAliasDeclaration{.span = end_span(start),
                                  .id = id,
                                  .typeParameters = type_parameters,
                                  .typeAnnotation = type,
                                  .scope_id = 0,
                                  .declare = modifiers.contains(ModifierKind::Declare)};
  })};
}

}  // namespace zyf
