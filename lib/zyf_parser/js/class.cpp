// Classes as declarations and expressions: the name, the heritage clauses,
// and the body's member loop, which tells static blocks, constructors,
// accessors and index signatures apart before the member parsers run.
#include "zyf_parser/diagnostics.h"
#include "zyf_parser/js/class_heritage.h"
#include "zyf_parser/parser.h"

namespace zyf {

namespace {

// One member of a class body, from its decorators and modifiers on.
ClassElement parse_class_member(Parser& p);

// The tokens a member name (or the `*` of a generator) can start with.
bool can_begin_member_name(Kind kind) {
  // `*` and `[` count because parse_class_element gets the token unread and deals with the
  // generator mark or the computed key itself. The check runs after the accessor, constructor and
  // index signature branches, so it decides only what those leave over.
  return kind_is_identifier_name(kind) || kind_is_number(kind) || kind == Kind::Str ||
         kind == Kind::LBrack || kind == Kind::Star || kind == Kind::PrivateIdentifier;
}

// Each decorator gets its own error and parsing goes on. The callers, static blocks and index
// signatures, then build their nodes without the decorators.
void reject_decorators(Parser& p, const ArenaVec<Decorator>& decorators) {
  for (const Decorator& d : decorators) {
    p.push_error(diagnostics::decorators_not_valid_here(d.span));
  }
}

// The `static` written after a `readonly` in an index signature's modifiers.
const Modifier* static_after_readonly(const Modifiers& modifiers) {
  // Order is what counts: `static readonly` returns null, while `readonly static` returns the
  // `static` modifier so that the error can point at it.
  bool readonly_seen = false;
  for (const Modifier& m : modifiers.list) {
    if (m.kind == ModifierKind::Readonly) readonly_seen = true;
    if (m.kind == ModifierKind::Static && readonly_seen) return &m;
  }
  return nullptr;
}

// What a class that is not parsed stands for: no name, no members.
ArenaBox<Class> empty_class(Parser& p, ClassType type) {
  // The body is a real node with an empty list, not an absent one, because parse_class_statement
  // reads `declaration->body->span` without a check.
  ClassBody* body = p.build([&] {
    return ClassBody{.span = Span{0, 0}, .body = p.new_vec<ClassElement>()};
  });
  return ArenaBox<Class>{p.build([&] {
    return Class{.span = Span{0, 0},
                 .decorators = p.new_vec<Decorator>(),
                 .id = BindingIdentifier::absent(),
                 .typeParameters = ArenaBox<TSTypeParameterDeclaration>::none(),
                 .superClass = Expression::absent(),
                 .superTypeArguments = ArenaBox<TSTypeParameterInstantiation>::none(),
                 .implements = p.new_vec<TSClassImplements>(),
                 .body = ArenaBox<ClassBody>{body},
                 .scope_id = 0,
                 .type = type,
                 .abstract = false,
                 .declare = false};
  })};
}

}  // namespace

ArenaBox<Class> Parser::parse_class(std::uint32_t start, ClassType type, const Modifiers& modifiers,
                                    ArenaVec<Decorator> decorators) {
  // `class extends class extends ...` nests through heritage clauses alone.
  DepthGuard guard(*this);
  // This returns before `class` is consumed, so the current token is still the keyword.
  if (guard.exceeded()) return empty_class(*this, type);
  advance(Kind::Class);
  // In `@a class {}` used as an expression the span starts at `@a`. A declaration keeps the start
  // its caller passed.
  if (type == ClassType::ClassExpression && !decorators.empty()) {
    start = decorators[0].span.start;
  }
  // A missing name is no error here: whether one is needed is decided later.
  BindingIdentifier id = BindingIdentifier::absent();
  // `implements` could pass as a name, so it is excluded: in `class implements I {}` it opens the
  // heritage clause and the class stays unnamed.
  if (kind_is_identifier_like(token.kind) && !at(Kind::Implements)) id = parse_binding_identifier();
  ArenaBox<TSTypeParameterDeclaration> type_parameters =
      is_ts ? parse_ts_type_parameters() : ArenaBox<TSTypeParameterDeclaration>::none();

  ClassHeritage heritage = parse_class_heritage();
  Expression super_class = Expression::absent();
  ArenaBox<TSTypeParameterInstantiation> super_type_arguments =
      ArenaBox<TSTypeParameterInstantiation>::none();
  // Only the first entry becomes the superclass. `class A extends B, C {}` keeps `B` and reports
  // one error on `C`; the loop starts at 1 for that reason.
  if (!heritage.extends.empty()) {
    super_class = heritage.extends[0].expression;
    super_type_arguments = heritage.extends[0].type_arguments;
    for (std::uint32_t i = 1; i < heritage.extends.size(); ++i) {
      push_error(diagnostics::multiple_class_extends(heritage.extends[i].span));
    }
  }

  // Saved before the brace is consumed, because both the body's span and the error for a missing
  // `}` refer back to it.
  Span open = cur_span();
  expect(Kind::LCurly);
  ScratchList<ClassElement> list = scratch_list<ClassElement>();
  // An unclosed body never reaches `}`, so end of input, an undetermined token and a fatal error
  // must end the loop too.
  while (!at(Kind::Eof) && !at(Kind::Undetermined) && !at(Kind::RCurly) && !has_fatal_error()) {
    if (at(Kind::Semicolon)) {
      // A run of semicolons adds no element to the body: `a;; b` gives two members.
      while (eat(Kind::Semicolon)) {
      }
      continue;
    }
    list.push(parse_class_member(*this));
  }
  const ArenaVec<ClassElement> elements = list.finish(allocator);
  // Tested by hand instead of with `expect`, so that the error can name the token found and also
  // point at the opening brace.
  if (at(Kind::RCurly)) {
    advance(Kind::RCurly);
  } else {
    set_fatal_error(diagnostics::expect_closing("}", kind_to_str(token.kind), cur_span(), open));
    bump_any();
  }
  ClassBody* body =
      build([&] { return ClassBody{.span = end_span(open.start), .body = elements}; });

  // Only `declare` and `abstract` are accepted on a class. The check comes after the body, so its
  // errors are pushed after those of the members.
  verify_modifiers(modifiers, ModifierFlags::DECLARE | ModifierFlags::ABSTRACT, true);
  return ArenaBox<Class>{build([&] {
    // Absent decorator and implements lists are replaced by empty ones, so a finished class node
    // has real vectors in both fields, as in empty_class.
    return Class{.span = end_span(start),
                 .decorators = decorators.is_absent() ? new_vec<Decorator>() : decorators,
                 .id = id,
                 .typeParameters = type_parameters,
                 .superClass = super_class,
                 .superTypeArguments = super_type_arguments,
                 .implements = heritage.implements.is_absent() ? new_vec<TSClassImplements>()
                                                               : heritage.implements,
                 .body = ArenaBox<ClassBody>{body},
                 .scope_id = 0,
                 .type = type,
                 .abstract = modifiers.contains(ModifierKind::Abstract),
                 .declare = modifiers.contains(ModifierKind::Declare)};
  })};
}

Statement Parser::parse_class_statement(std::uint32_t start, StatementContext statement_context,
                                        const Modifiers& modifiers,
                                        ArenaVec<Decorator> decorators) {
  ArenaBox<Class> declaration =
      parse_class(start, ClassType::ClassDeclaration, modifiers, decorators);
  // The class is parsed in full and still returned; only the error is added. Its span covers the
  // header alone: in `if (x) class A {}` it runs from 7, the `class`, to 15, the `{`.
  if (is_single_statement_context(statement_context)) {
    push_error(diagnostics::invalid_class_declaration(
        Span{declaration->span.start, declaration->body->span.start}));
  }
  return Statement::from(declaration.ptr);
}

// Clauses are taken in any order and number, so that misplaced or repeated ones are reported and
// parsing still reaches the body. An absent list means the clause has not been seen yet, which is
// different from an empty one.
ClassHeritage Parser::parse_class_heritage() {
  ClassHeritage heritage{.extends = ArenaVec<ClassHeritageEntry>::none(),
                         .implements = ArenaVec<TSClassImplements>::none(),
                         .implements_keyword = Span{0, 0}};
  while (true) {
    if (at(Kind::Extends)) {
      Span keyword = cur_span();
      // A repeated `extends` gets only the first error, even when an `implements` came before it.
      if (!heritage.extends.is_absent()) {
        push_error(diagnostics::extends_clause_already_seen(keyword));
      } else if (!heritage.implements.is_absent()) {
        push_error(diagnostics::extends_after_implements(keyword, heritage.implements_keyword));
      }
      advance(Kind::Extends);
      // A second `extends` clause starts a new list, so `extends B extends C` leaves `C` as the
      // superclass. Repeated `implements` clauses are joined instead.
      heritage.extends = new_vec<ClassHeritageEntry>();
      do {
        std::uint32_t start = cur_start();
        Expression expression = parse_left_hand_side_expression();
        ArenaBox<TSTypeParameterInstantiation> type_arguments;
        // `B<T>` may have been read as one instantiation expression.
        if (expression.is_ts_instantiation_expression()) {
          // Unwrapped so that both routes give the same shape: for `extends B<T>` the expression
          // is `B` and `<T>` goes in its own field.
          const TSInstantiationExpression* instantiation =
              expression.as_ts_instantiation_expression();
          type_arguments = instantiation->typeArguments;
          expression = instantiation->expression;
        } else {
          type_arguments = parse_ts_type_arguments();
        }
        heritage.extends.push(ClassHeritageEntry{
            .span = end_span(start), .expression = expression, .type_arguments = type_arguments});
      } while (eat(Kind::Comma));
    } else if (at(Kind::Implements)) {
      Span keyword = cur_span();
      if (heritage.implements.is_absent()) {
        // The first keyword's position is kept for the errors on a later `extends` or a second
        // `implements`.
        heritage.implements_keyword = keyword;
        heritage.implements = parse_ts_implements_clause();
        // An absent result would make the clause look unseen, and a later `implements` would not
        // be reported as a repeat.
        if (heritage.implements.is_absent()) heritage.implements = new_vec<TSClassImplements>();
      } else {
        push_error(
            diagnostics::implements_clause_already_seen(keyword, heritage.implements_keyword));
        for (const TSClassImplements& entry : parse_ts_implements_clause()) {
          heritage.implements.push(entry);
        }
      }
    } else {
      return heritage;
    }
  }
}

namespace {

ClassElement parse_class_member(Parser& p) {
  // Taken before the decorators and modifiers, so that the member's span includes them.
  std::uint32_t start = p.cur_start();
  ArenaVec<Decorator> decorators = p.parse_decorators();
  Modifiers modifiers = p.parse_class_element_modifiers(true, true);

  // The `{` after it decides: a member that is merely named `static`, as in `static() {}`, goes on
  // to the branches below.
  if (p.at(Kind::Static) && p.lexer.lookahead().kind == Kind::LCurly) {
    reject_decorators(p, decorators);
    p.reject_all_modifiers(modifiers);
    p.advance(Kind::Static);
    // A static block is its own function-like scope: `await` is reserved
    // in it, `yield` and `return` are not available.
    ContextGuard context_guard(p);
    // The order of these two calls matters: the first clears all three flags and the second turns
    // `await` back on. Swapped, they would leave it off.
    p.set_context(ParserContext::Yield | ParserContext::Await | ParserContext::Return, false);
    p.set_context(ParserContext::Await, true);
    ArenaBox<BlockStatement> block = p.parse_block_statement();
    // Only the statement list of the block is kept, and the span starts at the member, not at the
    // `{`.
    return ClassElement::from(p.build([&] {
      return StaticBlock{.span = p.end_span(start), .body = block->body, .scope_id = 0};
    }));
  }

  // Placed after the static block branch, which already rejects every modifier, so that an
  // `export` there is not reported twice.
  p.reject_export_on_class_element(modifiers);
  bool is_abstract = modifiers.contains(ModifierKind::Abstract);
  // Saved because try_parse_modifier moves past `get` or `set` when it succeeds, and the
  // accessor's kind is chosen afterwards. When it fails, as for a method named `get` in `get()
  // {}`, the branches below treat the word as a name.
  Kind kind = p.token.kind;
  ClassElement element;
  if ((kind == Kind::Get || kind == Kind::Set) && p.try_parse_modifier()) {
    element = p.parse_class_getter_setter(
        start, modifiers, decorators, is_abstract,
        kind == Kind::Get ? MethodDefinitionKind::Get : MethodDefinitionKind::Set);
  } else if (!modifiers.contains(ModifierKind::Static) && kind == Kind::Constructor) {
    // A member name, which may be written with escapes: `c\u006fnstructor`.
    IdentifierName* name = p.build([&] {
      // Name and span are read before bump_any, while the constructor's name is still the current
      // token. With `static` in front this branch is skipped, and `static constructor() {}` is
      // parsed as an ordinary member.
      return IdentifierName{.span = p.cur_span(), .name = p.str(p.current_string_value())};
    });
    p.bump_any();
    element = p.parse_class_constructor(start, PropertyKey::from(name), modifiers, decorators);
  } else if (!modifiers.contains(ModifierKind::Static) && kind == Kind::Str &&
             p.lexer.lookahead().kind == Kind::LParen &&
             p.current_string_value() == "constructor") {
    // The quoted form counts as a constructor only with `(` right after it, so `"constructor" = 1`
    // goes to parse_class_element.
    StringLiteral* literal = p.build([&] { return p.parse_string_literal(); });
    element = p.parse_class_constructor(start, PropertyKey::from(literal), modifiers, decorators);
  } else if (p.is_ts && p.at(Kind::LBrack) && p.is_ts_index_signature_start()) {
    // Index signatures are TypeScript's: in JavaScript a `[` always opens a
    // computed key, as in `[[a]]() {}`.
    reject_decorators(p, decorators);
    p.verify_index_signature_modifiers(modifiers, ModifierFlags::STATIC | ModifierFlags::READONLY);
    // The flags checked above carry no order, so `readonly static [k: string]: T` passes them and
    // needs this separate test.
    if (const Modifier* misplaced = static_after_readonly(modifiers)) {
      p.push_error(diagnostics::modifier_must_precede(*misplaced, ModifierKind::Readonly));
    }
    element = ClassElement::from(p.parse_ts_index_signature(start, modifiers.flags).ptr);
  } else if (!can_begin_member_name(kind)) {
    return p.unexpected<ClassElement>();
  } else if (modifiers.contains(ModifierKind::Declare)) {
    // The ambient context covers this one member and ends with the guard's scope, so the next
    // member is parsed without it.
    ContextGuard context_guard(p);
    p.set_context(ParserContext::Ambient, true);
    element = p.parse_class_element(start, modifiers, decorators, is_abstract);
  } else {
    element = p.parse_class_element(start, modifiers, decorators, is_abstract);
  }

  // Decorators belong on the implementation, not on an overload signature.
  if (element.is_method_definition() && !element.as_method_definition()->value->body) {
    // Whether there is a body is known only once the member is parsed, so the decorators are
    // checked here. The member is returned all the same.
    for (const Decorator& d : decorators) p.push_error(diagnostics::decorator_on_overload(d.span));
  }
  return element;
}

}  // namespace

}  // namespace zyf
