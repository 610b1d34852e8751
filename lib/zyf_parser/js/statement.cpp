// Statement lists with their directive prologues, blocks, the statement
// dispatch on the first token, labelled and expression statements, and the
// no-side-effects annotation of a statement's leading comment.
#include "zyf_parser/diagnostics.h"
#include "zyf_parser/js/statement_internal.h"
#include "zyf_parser/parser.h"

namespace zyf {

namespace {

// The statement becomes a directive when it is a string literal standing
// alone: `("use strict")` starts before its string and is no directive.
// Out of line: only a prologue's statements come here.
[[gnu::noinline]] bool take_directive(Parser& p, Statement statement,
                                      ArenaVec<Directive>& directives) {
  // Returns true only after pushing a directive, and the caller then leaves the statement out of
  // the ordinary list, so a statement lands in exactly one of the two lists.
  if (!statement.is_expression_statement()) return false;
  const ExpressionStatement* node = statement.as_expression_statement();
  if (!node->expression.is_string_literal()) return false;
  const StringLiteral* literal = node->expression.as_string_literal();
  if (literal->span.start != node->span.start) return false;
  // The text between the quotes, escapes as written.
  const std::uint32_t length = literal->span.end - literal->span.start;
  // For `"use strict"` at offset 0 the literal spans 0 to 12, so the length is 12 and the slice
  // takes 10 characters from offset 1. The length is unsigned: without the test, a literal shorter
  // than two characters would wrap `length - 2` to a huge count.
  const std::string_view inner =
      p.source_text.substr(literal->span.start + 1, length >= 2 ? length - 2 : 0);
  // The literal node is copied into the directive by value, while the directive's own span is that
  // of the whole statement.
  directives.push(Directive{.span = node->span, .expression = *literal, .directive = p.str(inner)});
  return true;
}

// Sets the flag on the node in place, so the expression must already be parsed. Only a function
// expression or an arrow function is marked directly; a call or an object that merely contains a
// function is left alone.
void mark_function_pure(Expression expression) {
  if (expression.is_function()) {
    expression.as_function()->pure = true;
  } else if (expression.is_arrow_function_expression()) {
    expression.as_arrow_function_expression()->pure = true;
  }
}

// A `const` declaration marks the function its first declarator holds.
void mark_const_declaration_pure(const VariableDeclaration* declaration) {
  // `let` and `var` are skipped. In `const a = () => {}, b = () => {}` only the arrow held by `a`
  // is marked, because only index 0 is read below.
  if (declaration == nullptr || declaration->kind != VariableDeclarationKind::Const ||
      declaration->declarations.empty()) {
    return;
  }
  mark_function_pure(declaration->declarations[0].init);
}

// Shared by plain declarations and `export` declarations, so both forms follow the same rules.
// Classes, enums and other declarations fall through unmarked.
void mark_declaration_pure(Declaration declaration) {
  if (declaration.is_variable_declaration()) {
    mark_const_declaration_pure(declaration.as_variable_declaration());
  } else if (declaration.is_function() && declaration.as_function() != nullptr) {
    declaration.as_function()->pure = true;
  }
}

// What a no-side-effects comment before a statement marks: the function
// that the statement declares or exports.
[[gnu::noinline]] void apply_no_side_effects(Statement statement) {
  // The cases below dereference the node behind the tag, so a statement with a zero payload has to
  // leave first. The nested export values get the same test before they are used.
  if (statement.payload == 0) return;
  switch (statement.tag) {
    case Statement::Tag::VariableDeclaration:
    case Statement::Tag::Function:
      mark_declaration_pure(statement.as_declaration());
      return;
    case Statement::Tag::ExportDefaultDeclaration: {
      // A default export can hold its function as a declaration, as a function expression or as an
      // arrow, each under its own tag, so all three are tried. Any other exported value stays
      // unmarked.
      ExportDefaultValue value = statement.as_export_default_declaration()->declaration;
      if (value.payload == 0) return;
      if (value.is_function_declaration()) {
        value.as_function_declaration()->pure = true;
      } else if (value.is_function()) {
        value.as_function()->pure = true;
      } else if (value.is_arrow_function_expression()) {
        value.as_arrow_function_expression()->pure = true;
      }
      return;
    }
    case Statement::Tag::ExportNamedDeclaration: {
      Declaration declaration = statement.as_export_named_declaration()->declaration;
      // An export need not carry a declaration; `export { a }` has none, and then there is nothing
      // to mark.
      if (!declaration.is_absent() && declaration.payload != 0) mark_declaration_pure(declaration);
      return;
    }
    default:
      return;
  }
}

// `const` declarations, and `const enum` in TypeScript.
[[gnu::noinline]] Statement parse_const_statement(Parser& p, std::uint32_t start,
                                                  StatementContext statement_context) {
  // `const` is consumed before the choice, so both paths below start on the token after it and
  // rely on `start` for the beginning of the statement.
  p.advance(Kind::Const);
  if (p.is_ts && p.at(Kind::Enum)) {
    ArenaVec<Modifier> list = p.new_vec<Modifier>();
    // `const` has become a modifier of the enum. Since it is the last token consumed,
    // `prev_token_end` closes its span: with `const enum E {}` at offset 0 the modifier covers 0
    // to 5.
    list.push(Modifier{.span = Span{start, p.prev_token_end}, .kind = ModifierKind::Const});
    const Modifiers modifiers{list, ModifierFlags::CONST};
    return Statement::from(Declaration::from(p.parse_ts_enum_declaration(start, modifiers).ptr));
  }
  return p.parse_lexical_declaration_statement(start, VariableDeclarationKind::Const,
                                               statement_context);
}

// Decorators before a class or an export.
[[gnu::noinline]] Statement parse_decorated_statement(Parser& p, std::uint32_t start,
                                                      StatementContext statement_context) {
  // The decorators come before anything that tells what they belong to, so they are parsed first
  // and handed to whichever declaration follows.
  ArenaVec<Decorator> decorators = p.parse_decorators();
  if (p.at(Kind::Export)) {
    // The export is given the position of its own `export` token, not that of the first decorator:
    // for `@d export class C {}` it receives 3. The class path below passes `start` instead, which
    // is 0 for `@d class C {}`.
    return p.parse_export_declaration(p.cur_start(), decorators, statement_context);
  }
  // Modifiers such as `abstract` may stand between the decorators and `class`, so they are read
  // before the test for the class keyword.
  const Modifiers modifiers = p.parse_class_element_modifiers(false, false);
  if (p.at(Kind::Class)) {
    return p.parse_class_statement(start, statement_context, modifiers, decorators);
  }
  return p.unexpected<Statement>();
}

// A TypeScript declaration that starts with a modifier or a contextual
// keyword. Its own modifiers decide its context: `declare` makes it ambient,
// `async` lets it await.
[[gnu::noinline]] Statement parse_ts_declaration_statement(Parser& p, std::uint32_t start) {
  ContextGuard context_guard(p);
  const Modifiers modifiers = p.parse_statement_modifiers();
  // The context is rebuilt from the saved one once the modifiers are known. Await is cleared
  // first, so a declaration without `async` does not inherit it from an enclosing async function.
  // Ambient is only ever switched on here, so a declaration inside an ambient context stays
  // ambient without a `declare` of its own.
  p.context = context_guard.saved() & ~ParserContext::Await;
  if (modifiers.contains(ModifierKind::Declare)) p.set_context(ParserContext::Ambient, true);
  if (modifiers.contains(ModifierKind::Async)) p.set_context(ParserContext::Await, true);
  return Statement::from(p.parse_declaration(start, modifiers, p.new_vec<Decorator>()));
}

// `if (a) interface I {}`: a type declaration is the body of no `if`, loop
// or `with` (a label may stand before one).
[[gnu::cold, gnu::noinline]] void check_type_declaration_outside_block(Parser& p,
                                                                       Statement statement) {
  // Runs on the finished statement because the error points at the declared name. The caller still
  // returns the statement, so it keeps its place in the tree.
  if (statement.is_ts_interface_declaration()) {
    p.push_error(diagnostics::declaration_outside_block(
        "interface", statement.as_ts_interface_declaration()->id.span));
  } else if (statement.is_ts_type_alias_declaration()) {
    p.push_error(diagnostics::declaration_outside_block(
        "type", statement.as_ts_type_alias_declaration()->id.span));
  }
}

}  // namespace

// The error is fatal, unlike those added with `push_error`, and the statement loops in this file
// test `has_fatal_error()` and stop on it. It carries the wanted token, the one found and the span
// of the opening one.
void report_unclosed(Parser& p, Kind closing, Span open) {
  p.set_fatal_error(diagnostics::expect_closing(kind_to_str(closing), kind_to_str(p.cur_kind()),
                                                p.cur_span(), open));
}

// Takes the function that makes the diagnostic rather than a finished one, so the diagnostic is
// built here and the call site passes just a pointer and a span.
[[gnu::noinline]] void push_span_error(Parser& p, ZyfDiagnostic (*make)(Span), Span span) {
  p.push_error(make(span));
}

void parse_statement_list_into(Parser& p, bool top_level, ArenaVec<Directive>& directives,
                               ArenaVec<Statement>& statements) {
  // Both outputs are set before the early return, so an empty list leaves two valid empty vectors.
  directives = p.new_vec<Directive>();
  statements = p.new_vec<Statement>();
  const auto at_list_end = [&] {
    // A `}` ends the list only below the top level, and it is not consumed here, so the caller
    // still finds it. At the top level a stray `}` goes on to the statement parser.
    return p.at(Kind::Eof) || p.at(Kind::Undetermined) || p.has_fatal_error() ||
           (!top_level && p.at(Kind::RCurly));
  };
  if (at_list_end()) return;
  const StatementContext statement_context =
      top_level ? StatementContext::TopLevelStatementList : StatementContext::StatementList;
  ScratchList<Statement> list = p.scratch_list<Statement>();
  bool in_prologue = true;
  do {
    // The loop tests its end at the bottom; the early return above guarantees that a first
    // statement exists to be parsed.
    Statement statement = p.parse_statement_list_item(statement_context);
    if (in_prologue) {
      // In `"a"; "b"; x; "c"` the first two become directives, `x` ends the prologue and `"c"` is
      // an ordinary statement. `continue` in a do-while jumps to the condition, so the end of the
      // list is still checked after a directive.
      if (take_directive(p, statement, directives)) continue;
      in_prologue = false;
    }
    list.push(statement);
  } while (!at_list_end());
  statements = list.finish(p.allocator);
}

DirectivesAndStatements Parser::parse_directives_and_statements(bool top_level) {
  DirectivesAndStatements result;
  parse_statement_list_into(*this, top_level, result.directives, result.statements);
  return result;
}

namespace {

// Converting the result to a `Statement` is work left after the block is parsed. Doing it here
// lets the dispatch keep its own call in tail position.
[[gnu::noinline]] Statement parse_block_as_statement(Parser& p) {
  return Statement::from(p.parse_block_statement().ptr);
}

[[gnu::noinline]] Statement parse_var_statement(Parser& p, std::uint32_t start) {
  p.advance(Kind::Var);
  return Statement::from(
      p.parse_variable_declaration(start, VariableDeclarationKind::Var, true, false).ptr);
}

[[gnu::noinline]] Statement parse_empty_statement(Parser& p, std::uint32_t start) {
  p.advance(Kind::Semicolon);
  return Statement::from(p.build([&] { return EmptyStatement{.span = p.end_span(start)}; }));
}

// `async function` declares; anything else after `async` is an expression
// or, in TypeScript, a declaration with modifiers.
[[gnu::noinline]] Statement parse_async_statement(Parser& p, std::uint32_t start,
                                                  StatementContext statement_context) {
  // The lookahead leaves `async` as the current token, which the other two branches need. A line
  // break before `function` rules out the declaration: in `async\nfunction f() {}`, `async` is an
  // expression and the function a separate statement.
  const Token next = p.lexer.lookahead();
  if (next.kind == Kind::Function && !next.is_on_new_line) {
    p.advance(Kind::Async);
    return p.parse_function_declaration_statement(start, true, statement_context);
  }
  if (p.is_ts && p.is_ts_declaration_start()) {
    return Statement::from(p.parse_declaration_with_modifiers(start));
  }
  return p.parse_expression_or_labeled_statement();
}

// `import.meta` and `import(...)` are expressions.
[[gnu::noinline]] Statement parse_import_statement(Parser& p, std::uint32_t start,
                                                   StatementContext statement_context) {
  // Decided by lookahead, so `import` is still the current token when the expression parser takes
  // over. It is consumed only once the declaration form is certain.
  const Kind next = p.lexer.lookahead().kind;
  if (next == Kind::Dot || next == Kind::LParen) return p.parse_expression_or_labeled_statement();
  p.advance(Kind::Import);
  return p.parse_import_declaration(start,
                                    statement_context == StatementContext::TopLevelStatementList);
}

// The statement that the current token starts. Every case ends in a call
// in tail position, so that the recursion through nested statements keeps
// no frame of this dispatch.
[[gnu::noinline]] Statement dispatch_statement(Parser& p, StatementContext statement_context) {
  // Taken before any token is consumed; the helpers that advance past the first keyword need it
  // for the span of their node.
  const std::uint32_t start = p.cur_start();
  switch (p.cur_kind()) {
    case Kind::LCurly:
      return parse_block_as_statement(p);
    case Kind::Semicolon:
      return parse_empty_statement(p, start);
    case Kind::Var:
      return parse_var_statement(p, start);
    case Kind::Let:
      // A `let` written with a unicode escape does not count as the keyword, so it is parsed as an
      // identifier in an expression.
      if (p.token.escaped) return p.parse_expression_or_labeled_statement();
      return p.parse_let_statement(statement_context);
    case Kind::Const:
      return parse_const_statement(p, start, statement_context);
    case Kind::Using:
      // `using` is also an ordinary name. `using x = f()` declares, while `using(x)` is a call and
      // takes the expression path.
      if (p.is_identifier_or_brace_on_same_line()) {
        return p.parse_using_statement(statement_context);
      }
      return p.parse_expression_or_labeled_statement();
    case Kind::Await:
      if (p.is_await_using_declaration()) return p.parse_using_statement(statement_context);
      return p.parse_expression_or_labeled_statement();
    case Kind::Function:
      return p.parse_function_declaration_statement(start, false, statement_context);
    case Kind::Async:
      return parse_async_statement(p, start, statement_context);
    case Kind::Class:
      return p.parse_class_statement(start, statement_context, Modifiers::none(),
                                     p.new_vec<Decorator>());
    case Kind::At:
      return parse_decorated_statement(p, start, statement_context);
    case Kind::Import:
      return parse_import_statement(p, start, statement_context);
    case Kind::Export:
      return p.parse_export_declaration(start, p.new_vec<Decorator>(), statement_context);
    case Kind::If:
      return p.parse_if_statement();
    case Kind::Do:
      return p.parse_do_while_statement();
    case Kind::While:
      return p.parse_while_statement();
    case Kind::For:
      return p.parse_for_statement();
    case Kind::Switch:
      return p.parse_switch_statement();
    case Kind::Try:
      return p.parse_try_statement();
    case Kind::With:
      return p.parse_with_statement();
    case Kind::Break:
    case Kind::Continue:
      return p.parse_break_or_continue_statement();
    case Kind::Return:
      return p.parse_return_statement();
    case Kind::Throw:
      return p.parse_throw_statement();
    case Kind::Debugger:
      return p.parse_debugger_statement();
    case Kind::Enum:
    case Kind::Accessor:
    case Kind::Abstract:
    case Kind::Declare:
    case Kind::Module:
    case Kind::Namespace:
    case Kind::Readonly:
    case Kind::Type:
    case Kind::Global:
    case Kind::Interface:
    case Kind::Private:
    case Kind::Protected:
    case Kind::Public:
    case Kind::Static:
      // These words can be plain identifiers too: `type = 1` is an assignment even in TypeScript.
      // Only a token that really starts a declaration leaves the expression path, and without
      // TypeScript none does.
      if (p.is_ts && p.is_ts_declaration_start()) {
        // Read before the declaration is parsed, because afterwards the current token is no longer
        // the keyword.
        const bool type_keyword = p.at(Kind::Type) || p.at(Kind::Interface);
        Statement statement = parse_ts_declaration_statement(p, start);
        if (type_keyword && is_single_statement_context(statement_context) &&
            statement_context != StatementContext::Label) {
          check_type_declaration_outside_block(p, statement);
        }
        return statement;
      }
      return p.parse_expression_or_labeled_statement();
    // Identifiers, literals and operators arrive here, and so do labels, which are recognized only
    // after their name has been parsed as an expression.
    default:
      return p.parse_expression_or_labeled_statement();
  }
}

// A statement after a no-side-effects comment: the function it declares or
// exports is marked.
[[gnu::cold, gnu::noinline]] Statement parse_annotated_statement(
    Parser& p, StatementContext statement_context) {
  // The function node exists only once the statement has been parsed, so marking comes second.
  Statement statement = dispatch_statement(p, statement_context);
  apply_no_side_effects(statement);
  return statement;
}

}  // namespace

// Nested statements from blocks and labels come back through this function, so the guard counts
// each level: `{ a: ; }` enters it three times, for the block, the labelled statement and the
// empty one. Past the limit a placeholder is returned and nothing is dispatched. A new construct
// that parses nested statements should enter here rather than call the dispatch, or its depth goes
// uncounted.
Statement Parser::parse_statement_list_item(StatementContext statement_context) {
  DepthGuard guard(*this);
  if (guard.exceeded()) return placeholder<Statement>();
  // The annotation is the current token's, read before any look ahead.
  if (cur_has_no_side_effects_comment()) [[unlikely]] {
    return parse_annotated_statement(*this, statement_context);
  }
  return dispatch_statement(*this, statement_context);
}

[[gnu::noinline]] ArenaBox<BlockStatement> Parser::parse_block_statement() {
  // Kept for two uses: the closing check below receives it as the matching opening brace, and its
  // start begins the span of the block.
  const Span open = cur_span();
  BlockStatement* node = new_node<BlockStatement>(*this);
  expect(Kind::LCurly);
  ScratchList<Statement> body = scratch_list<Statement>();
  // The same end conditions as in a nested statement list, but without a prologue: the string in
  // `{ "use strict"; }` remains an expression statement.
  while (!at(Kind::Eof) && !at(Kind::Undetermined) && !at(Kind::RCurly) && !has_fatal_error()) {
    body.push(parse_statement_list_item(StatementContext::StatementList));
  }
  // The body is stored before the closing brace is checked, so the statements already parsed are
  // in the node even when the brace is absent.
  node->body = body.finish(allocator);
  expect_closing_token(*this, Kind::RCurly, open);
  node->span = end_span(open.start);
  return ArenaBox<BlockStatement>{node};
}

namespace {

// Called with `:` as the current token. The name was parsed as an identifier reference, so its
// span and name are copied into a label node.
[[gnu::noinline]] Statement parse_labeled_statement(Parser& p, std::uint32_t start,
                                                    const IdentifierReference& identifier) {
  LabeledStatement* node = new_node<LabeledStatement>(p);
  node->label = LabelIdentifier{.span = identifier.span, .name = identifier.name};
  p.advance(Kind::Colon);
  // The `Label` context lets the body be judged as a labelled one, as the type declaration check
  // in the dispatch does. In `a: b: x;` the second label is simply the body of the first, one
  // level deeper.
  node->body = p.parse_statement_list_item(StatementContext::Label);
  node->span = p.end_span(start);
  return Statement::from(node);
}

}  // namespace

[[gnu::noinline]] Statement Parser::parse_expression_or_labeled_statement() {
  const std::uint32_t start = cur_start();
  // No lookahead is needed to tell the two forms apart. In `a: x` the expression ends after `a`,
  // and a lone identifier followed by `:` is a label; `a.b` before a colon is not an identifier
  // reference and stays an expression.
  const Expression expression = parse_expression();
  if (expression.is_identifier_reference() && at(Kind::Colon)) {
    return parse_labeled_statement(*this, start, *expression.as_identifier_reference());
  }
  return parse_expression_statement(start, expression);
}

Statement Parser::parse_expression_statement(std::uint32_t start, Expression expression) {
  ExpressionStatement* node = new_node<ExpressionStatement>(*this);
  node->expression = expression;
  // Semicolon handling comes before the end is taken, so that a written semicolon falls inside the
  // span: `x;` at offset 0 covers 0 to 2. A directive takes over this same span.
  asi();
  node->span = end_span(start);
  return Statement::from(node);
}

}  // namespace zyf
