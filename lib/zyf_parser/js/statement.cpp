// Statement lists with their directive prologues, blocks, the statement
// dispatch on the first token, labelled and expression statements, and the
// no-side-effects annotation of a statement's leading comment.
#include "zyf_parser/js/statement_internal.h"

#include "zyf_parser/diagnostics.h"
#include "zyf_parser/parser.h"

namespace zyf {

namespace {

// The statement becomes a directive when it is a string literal standing
// alone: `("use strict")` starts before its string and is no directive.
// Out of line: only a prologue's statements come here.
[[gnu::noinline]] bool take_directive(Parser& p, Statement statement,
                                      ArenaVec<Directive>& directives) {
  if (!statement.is_expression_statement()) return false;
  const ExpressionStatement* node = statement.as_expression_statement();
  if (!node->expression.is_string_literal()) return false;
  const StringLiteral* literal = node->expression.as_string_literal();
  if (literal->span.start != node->span.start) return false;
  // The text between the quotes, escapes as written.
  const std::uint32_t length = literal->span.end - literal->span.start;
  directives.push(Directive{
      .span = node->span,
      .expression = *literal,
      .directive = p.str(p.source_text.substr(literal->span.start + 1, length >= 2 ? length - 2 : 0))});
  return true;
}

void mark_function_pure(Expression expression) {
  if (expression.is_function()) {
    expression.as_function()->pure = true;
  } else if (expression.is_arrow_function_expression()) {
    expression.as_arrow_function_expression()->pure = true;
  }
}

// A `const` declaration marks the function its first declarator holds.
void mark_const_declaration_pure(const VariableDeclaration* declaration) {
  if (declaration == nullptr || declaration->kind != VariableDeclarationKind::Const ||
      declaration->declarations.empty()) {
    return;
  }
  mark_function_pure(declaration->declarations[0].init);
}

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
  if (statement.payload == 0) return;
  switch (statement.tag) {
    case Statement::Tag::VariableDeclaration:
    case Statement::Tag::Function:
      mark_declaration_pure(statement.as_declaration());
      return;
    case Statement::Tag::ExportDefaultDeclaration: {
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
  p.advance(Kind::Const);
  if (p.is_ts && p.at(Kind::Enum)) {
    ArenaVec<Modifier> list = p.new_vec<Modifier>();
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
  ArenaVec<Decorator> decorators = p.parse_decorators();
  if (p.at(Kind::Export)) {
    return p.parse_export_declaration(p.cur_start(), decorators, statement_context);
  }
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
  const ParserContext saved = p.context;
  const Modifiers modifiers = p.parse_statement_modifiers();
  p.context = saved & ~ParserContext::Await;
  if (modifiers.contains(ModifierKind::Declare)) p.set_context(ParserContext::Ambient, true);
  if (modifiers.contains(ModifierKind::Async)) p.set_context(ParserContext::Await, true);
  Statement result =
      Statement::from(p.parse_declaration(start, modifiers, p.new_vec<Decorator>()));
  p.context = saved;
  return result;
}

}  // namespace

namespace {

[[gnu::cold, gnu::noinline]] void report_unclosed(Parser& p, Kind closing, Span open) {
  p.set_fatal_error(diagnostics::expect_closing(kind_to_str(closing), kind_to_str(p.cur_kind()),
                                                p.cur_span(), open));
}

}  // namespace

void expect_closing_token(Parser& p, Kind closing, Span open) {
  if (!p.at(closing)) [[unlikely]] report_unclosed(p, closing, open);
  p.advance(closing);
}

DirectivesAndStatements Parser::parse_directives_and_statements(bool top_level) {
  DirectivesAndStatements result{new_vec<Directive>(), new_vec<Statement>()};
  const auto at_list_end = [&] {
    return at(Kind::Eof) || at(Kind::Undetermined) || has_fatal_error() ||
           (!top_level && at(Kind::RCurly));
  };
  if (at_list_end()) return result;
  const StatementContext statement_context =
      top_level ? StatementContext::TopLevelStatementList : StatementContext::StatementList;
  bool in_prologue = true;
  do {
    Statement statement = parse_statement_list_item(statement_context);
    if (in_prologue) {
      if (take_directive(*this, statement, result.directives)) continue;
      in_prologue = false;
    }
    result.statements.push(statement);
  } while (!at_list_end());
  return result;
}

Statement Parser::parse_statement_list_item(StatementContext statement_context) {
  DepthGuard guard(*this);
  if (guard.exceeded()) return placeholder<Statement>();
  const bool no_side_effects = cur_has_no_side_effects_comment();
  const std::uint32_t start = cur_start();
  Statement result;
  switch (cur_kind()) {
    case Kind::LCurly:
      result = Statement::from(parse_block_statement().ptr);
      break;
    case Kind::Semicolon:
      advance(Kind::Semicolon);
      result = Statement::from(alloc(EmptyStatement{.span = end_span(start)}));
      break;
    case Kind::Var:
      advance(Kind::Var);
      result = Statement::from(
          parse_variable_declaration(start, VariableDeclarationKind::Var, true, false).ptr);
      break;
    case Kind::Let:
      result = token.escaped ? parse_expression_or_labeled_statement()
                             : parse_let_statement(statement_context);
      break;
    case Kind::Const:
      result = parse_const_statement(*this, start, statement_context);
      break;
    case Kind::Using:
      result = is_identifier_or_brace_on_same_line() ? parse_using_statement(statement_context)
                                                     : parse_expression_or_labeled_statement();
      break;
    case Kind::Await:
      result = is_await_using_declaration() ? parse_using_statement(statement_context)
                                            : parse_expression_or_labeled_statement();
      break;
    case Kind::Function:
      result = parse_function_declaration_statement(start, false, statement_context);
      break;
    case Kind::Async: {
      const Token next = lexer.lookahead();
      if (next.kind == Kind::Function && !next.is_on_new_line) {
        advance(Kind::Async);
        result = parse_function_declaration_statement(start, true, statement_context);
      } else if (is_ts && is_ts_declaration_start()) {
        result = Statement::from(parse_declaration_with_modifiers(start));
      } else {
        result = parse_expression_or_labeled_statement();
      }
      break;
    }
    case Kind::Class:
      result = parse_class_statement(start, statement_context, Modifiers::none(),
                                     new_vec<Decorator>());
      break;
    case Kind::At:
      result = parse_decorated_statement(*this, start, statement_context);
      break;
    case Kind::Import: {
      // `import.meta` and `import(...)` are expressions.
      const Kind next = lexer.lookahead().kind;
      if (next == Kind::Dot || next == Kind::LParen) {
        result = parse_expression_or_labeled_statement();
      } else {
        advance(Kind::Import);
        result = parse_import_declaration(
            start, statement_context == StatementContext::TopLevelStatementList);
      }
      break;
    }
    case Kind::Export:
      result = parse_export_declaration(start, new_vec<Decorator>(), statement_context);
      break;
    case Kind::If:
      result = parse_if_statement();
      break;
    case Kind::Do:
      result = parse_do_while_statement();
      break;
    case Kind::While:
      result = parse_while_statement();
      break;
    case Kind::For:
      result = parse_for_statement();
      break;
    case Kind::Switch:
      result = parse_switch_statement();
      break;
    case Kind::Try:
      result = parse_try_statement();
      break;
    case Kind::With:
      result = parse_with_statement();
      break;
    case Kind::Break:
    case Kind::Continue:
      result = parse_break_or_continue_statement();
      break;
    case Kind::Return:
      result = parse_return_statement();
      break;
    case Kind::Throw:
      result = parse_throw_statement();
      break;
    case Kind::Debugger:
      result = parse_debugger_statement();
      break;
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
      result = is_ts && is_ts_declaration_start() ? parse_ts_declaration_statement(*this, start)
                                                  : parse_expression_or_labeled_statement();
      break;
    default:
      result = parse_expression_or_labeled_statement();
      break;
  }
  if (no_side_effects) [[unlikely]] apply_no_side_effects(result);
  return result;
}

ArenaBox<BlockStatement> Parser::parse_block_statement() {
  const Span open = cur_span();
  expect(Kind::LCurly);
  ArenaVec<Statement> body = new_vec<Statement>();
  while (!at(Kind::Eof) && !at(Kind::Undetermined) && !at(Kind::RCurly) && !has_fatal_error()) {
    body.push(parse_statement_list_item(StatementContext::StatementList));
  }
  expect_closing_token(*this, Kind::RCurly, open);
  return ArenaBox<BlockStatement>{
      alloc(BlockStatement{.span = end_span(open.start), .body = body, .scope_id = 0})};
}

Statement Parser::parse_expression_or_labeled_statement() {
  const std::uint32_t start = cur_start();
  Expression expression = parse_expression();
  if (expression.is_identifier_reference() && at(Kind::Colon)) {
    const IdentifierReference* identifier = expression.as_identifier_reference();
    LabelIdentifier label{.span = identifier->span, .name = identifier->name};
    advance(Kind::Colon);
    Statement body = parse_statement_list_item(StatementContext::Label);
    return Statement::from(
        alloc(LabeledStatement{.span = end_span(start), .label = label, .body = body}));
  }
  return parse_expression_statement(start, expression);
}

Statement Parser::parse_expression_statement(std::uint32_t start, Expression expression) {
  asi();
  return Statement::from(
      alloc(ExpressionStatement{.span = end_span(start), .expression = expression}));
}

}  // namespace zyf
