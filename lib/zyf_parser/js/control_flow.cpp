// The statements that steer control: if, the loops, switch, try, break,
// continue, return, throw, with and debugger. Checks that need scopes or
// labels (a `break` outside a loop, duplicate `default` clauses, strict-mode
// `with`) belong to semantic analysis.
#include "zyf_parser/js/statement_internal.h"

#include "zyf_parser/diagnostics.h"
#include "zyf_parser/parser.h"

namespace zyf {

namespace {

// Parses with `In` set (a `for` head clears it) and puts the flag back.
template <class Parse>
auto with_in(Parser& p, Parse parse) -> decltype(parse()) {
  const ParserContext saved = p.context;
  p.set_context(ParserContext::In, true);
  auto result = parse();
  p.context = saved;
  return result;
}

// At `using` in a `for` head: a declaration when a binding follows on the
// same line. `for (using of x)` iterates over the identifier `using`, while
// `for (using of = a;;)` (and `of: T =` in TypeScript) declares `of`, as
// does an escaped `o\u0066`, which is no `of` keyword.
bool starts_for_using_declaration(Parser& p) {
  LexerCheckpoint cp = p.lexer.checkpoint();
  const Token next = p.lexer.next_token();
  bool result = !next.is_on_new_line && kind_is_identifier_like(next.kind);
  if (result && next.kind == Kind::Of && !next.escaped) {
    const Kind after = p.lexer.next_token().kind;
    result = after == Kind::Eq || (p.is_ts && after == Kind::Colon);
  }
  p.lexer.rewind(std::move(cp));
  return result;
}

}  // namespace

Statement Parser::parse_if_statement() {
  const std::uint32_t start = cur_start();
  advance(Kind::If);
  Expression test = parse_paren_expression();
  Statement consequent = parse_statement_list_item(StatementContext::If);
  Statement alternate = Statement::absent();
  if (at(Kind::Else)) {
    advance(Kind::Else);
    alternate = parse_statement_list_item(StatementContext::If);
  }
  return Statement::from(alloc(IfStatement{
      .span = end_span(start), .test = test, .consequent = consequent, .alternate = alternate}));
}

Statement Parser::parse_while_statement() {
  const std::uint32_t start = cur_start();
  advance(Kind::While);
  Expression test = parse_paren_expression();
  Statement body = parse_statement_list_item(StatementContext::While);
  return Statement::from(
      alloc(WhileStatement{.span = end_span(start), .test = test, .body = body}));
}

Statement Parser::parse_do_while_statement() {
  const std::uint32_t start = cur_start();
  advance(Kind::Do);
  Statement body = parse_statement_list_item(StatementContext::Do);
  expect(Kind::While);
  Expression test = parse_paren_expression();
  // No semicolon is needed after `do ... while (...)`, not even on the
  // same line; one that is there belongs to the statement.
  eat(Kind::Semicolon);
  return Statement::from(
      alloc(DoWhileStatement{.span = end_span(start), .body = body, .test = test}));
}

Statement Parser::parse_with_statement() {
  const std::uint32_t start = cur_start();
  advance(Kind::With);
  Expression object = parse_paren_expression();
  Statement body = parse_statement_list_item(StatementContext::With);
  return Statement::from(alloc(
      WithStatement{.span = end_span(start), .object = object, .body = body, .scope_id = 0}));
}

Statement Parser::parse_for_statement() {
  const std::uint32_t start = cur_start();
  advance(Kind::For);
  bool is_await = false;
  if (at(Kind::Await)) {
    is_await = true;
    if (!in_context(ParserContext::Await)) push_error(diagnostics::await_outside_async(cur_span()));
    advance(Kind::Await);
  }
  const Span paren = cur_span();
  expect(Kind::LParen);

  const std::uint32_t head_start = cur_start();
  switch (cur_kind()) {
    case Kind::Const:
      advance(Kind::Const);
      return parse_for_variable_head(start, paren, head_start, VariableDeclarationKind::Const,
                                     is_await);
    case Kind::Var:
      advance(Kind::Var);
      return parse_for_variable_head(start, paren, head_start, VariableDeclarationKind::Var,
                                     is_await);
    case Kind::Let: {
      // `let` declares unless what follows cannot start a binding:
      // `for (let in o)`, `for (let.x of y)` use the identifier.
      const Kind next = lexer.lookahead().kind;
      if (next != Kind::In && next != Kind::Instanceof &&
          (next == Kind::LBrack || next == Kind::LCurly || kind_is_identifier_name(next))) {
        advance(Kind::Let);
        return parse_for_variable_head(start, paren, head_start, VariableDeclarationKind::Let,
                                       is_await);
      }
      break;
    }
    case Kind::Semicolon:
    case Kind::RParen:
      return parse_for_loop_rest(start, paren, ForInit::absent(), is_await);
    case Kind::Await:
      if (is_using_declaration_start()) return parse_for_using_head(start, paren, is_await);
      break;
    case Kind::Using:
      if (starts_for_using_declaration(*this)) return parse_for_using_head(start, paren, is_await);
      break;
    default:
      break;
  }

  const Kind first_kind = cur_kind();
  const bool first_escaped = token.escaped;
  const ParserContext saved = context;
  set_context(ParserContext::In, false);
  Expression init = parse_expression();
  context = saved;
  if (at(Kind::In)) {
    return parse_for_in_rest(start, paren, is_await,
                             ForInOfLeft::from(expression_to_assignment_target(init)));
  }
  if (at(Kind::Of)) {
    if (first_kind == Kind::Async && !is_await && init.is_identifier_reference() &&
        !first_escaped) {
      push_error(diagnostics::for_of_async(init.span()));
    }
    if (first_kind == Kind::Let) push_error(diagnostics::for_of_let(init.span()));
    return parse_for_of_rest(start, paren, is_await,
                             ForInOfLeft::from(expression_to_assignment_target(init)));
  }
  return parse_for_loop_rest(start, paren, ForInit::from(init), is_await);
}

Statement Parser::parse_for_variable_head(std::uint32_t start, Span paren,
                                          std::uint32_t declaration_start,
                                          VariableDeclarationKind kind, bool is_await) {
  const ParserContext saved = context;
  set_context(ParserContext::In, false);
  ArenaBox<VariableDeclaration> declaration =
      parse_variable_declaration(declaration_start, kind, false, false);
  context = saved;
  if (at(Kind::In)) {
    return parse_for_in_rest(start, paren, is_await,
                             ForInOfLeft::from_variable_declaration(declaration.ptr));
  }
  if (at(Kind::Of)) {
    return parse_for_of_rest(start, paren, is_await,
                             ForInOfLeft::from_variable_declaration(declaration.ptr));
  }
  return parse_for_loop_rest(start, paren, ForInit::from_variable_declaration(declaration.ptr),
                             is_await);
}

Statement Parser::parse_for_using_head(std::uint32_t start, Span paren, bool is_await) {
  // As in the other declaration heads, `in` ends the initializer here.
  const ParserContext saved = context;
  set_context(ParserContext::In, false);
  VariableDeclaration declaration = parse_using_declaration(StatementContext::For);
  context = saved;
  if (at(Kind::In)) {
    push_error(declaration.kind == VariableDeclarationKind::AwaitUsing
                   ? diagnostics::for_in_await_using(declaration.span)
                   : diagnostics::for_in_using(declaration.span));
  }
  VariableDeclaration* boxed = alloc(declaration);
  if (at(Kind::In)) {
    return parse_for_in_rest(start, paren, is_await, ForInOfLeft::from_variable_declaration(boxed));
  }
  if (at(Kind::Of)) {
    return parse_for_of_rest(start, paren, is_await, ForInOfLeft::from_variable_declaration(boxed));
  }
  return parse_for_loop_rest(start, paren, ForInit::from_variable_declaration(boxed), is_await);
}

Statement Parser::parse_for_loop_rest(std::uint32_t start, Span paren, ForInit init,
                                      bool is_await) {
  expect(Kind::Semicolon);
  if (init.is_variable_declaration()) {
    for (const VariableDeclarator& declarator : init.as_variable_declaration()->declarations) {
      check_missing_initializer(declarator);
    }
  }
  Expression test = Expression::absent();
  if (!at(Kind::RParen) && !at(Kind::Semicolon)) {
    test = with_in(*this, [&] { return parse_expression(); });
  }
  expect(Kind::Semicolon);
  Expression update = Expression::absent();
  if (!at(Kind::RParen)) update = with_in(*this, [&] { return parse_expression(); });
  expect_closing_token(*this, Kind::RParen, paren);
  if (is_await) push_error(diagnostics::for_await_not_of(end_span(start)));
  Statement body = parse_statement_list_item(StatementContext::For);
  return Statement::from(alloc(ForStatement{.span = end_span(start),
                                            .init = init,
                                            .test = test,
                                            .update = update,
                                            .body = body,
                                            .scope_id = 0}));
}

Statement Parser::parse_for_in_rest(std::uint32_t start, Span paren, bool is_await,
                                    ForInOfLeft left) {
  advance(Kind::In);
  Expression right = parse_expression();
  expect_closing_token(*this, Kind::RParen, paren);
  if (is_await) push_error(diagnostics::for_await_not_of(end_span(start)));
  Statement body = parse_statement_list_item(StatementContext::For);
  return Statement::from(alloc(ForInStatement{
      .span = end_span(start), .left = left, .right = right, .body = body, .scope_id = 0}));
}

Statement Parser::parse_for_of_rest(std::uint32_t start, Span paren, bool is_await,
                                    ForInOfLeft left) {
  advance(Kind::Of);
  Expression right = parse_assignment_expression(true);
  expect_closing_token(*this, Kind::RParen, paren);
  Statement body = parse_statement_list_item(StatementContext::For);
  return Statement::from(alloc(ForOfStatement{.span = end_span(start),
                                              .left = left,
                                              .right = right,
                                              .body = body,
                                              .scope_id = 0,
                                              .await = is_await}));
}

Statement Parser::parse_switch_statement() {
  const std::uint32_t start = cur_start();
  advance(Kind::Switch);
  Expression discriminant = parse_paren_expression();
  const Span open = cur_span();
  expect(Kind::LCurly);
  ArenaVec<SwitchCase> cases = new_vec<SwitchCase>();
  while (!at(Kind::Eof) && !at(Kind::Undetermined) && !at(Kind::RCurly) && !has_fatal_error()) {
    const std::uint32_t clause_start = cur_start();
    Expression test = Expression::absent();
    if (at(Kind::Case)) {
      advance(Kind::Case);
      test = parse_expression();
    } else if (at(Kind::Default)) {
      advance(Kind::Default);
    } else {
      set_fatal_error(diagnostics::expect_switch_clause(cur_span()));
      cases.push(SwitchCase{
          .span = Span{0, 0}, .test = Expression::absent(), .consequent = new_vec<Statement>()});
      break;
    }
    expect(Kind::Colon);
    ArenaVec<Statement> consequent = new_vec<Statement>();
    while (!at(Kind::Case) && !at(Kind::Default) && !at(Kind::RCurly) && !at(Kind::Eof) &&
           !at(Kind::Undetermined) && !has_fatal_error()) {
      Statement statement = parse_statement_list_item(StatementContext::StatementList);
      if (statement.is_variable_declaration() && statement.payload != 0) {
        const VariableDeclaration* declaration = statement.as_variable_declaration();
        if (declaration->kind == VariableDeclarationKind::Using ||
            declaration->kind == VariableDeclarationKind::AwaitUsing) {
          push_error(diagnostics::using_declaration_in_case(declaration->span));
        }
      }
      consequent.push(statement);
    }
    cases.push(
        SwitchCase{.span = end_span(clause_start), .test = test, .consequent = consequent});
  }
  expect_closing_token(*this, Kind::RCurly, open);
  return Statement::from(alloc(SwitchStatement{.span = end_span(start),
                                               .discriminant = discriminant,
                                               .cases = cases,
                                               .scope_id = 0}));
}

Statement Parser::parse_try_statement() {
  const std::uint32_t start = cur_start();
  advance(Kind::Try);
  ArenaBox<BlockStatement> block = parse_block_statement();
  ArenaBox<CatchClause> handler = ArenaBox<CatchClause>::none();
  ArenaBox<BlockStatement> finalizer = ArenaBox<BlockStatement>::none();
  if (at(Kind::Catch)) handler = parse_catch_clause();
  if (at(Kind::Finally)) {
    advance(Kind::Finally);
    finalizer = parse_block_statement();
  }
  if (!handler && !finalizer) {
    push_error(diagnostics::missing_catch_or_finally(Span::at(block->span.end)));
  }
  return Statement::from(alloc(TryStatement{
      .span = end_span(start), .block = block, .handler = handler, .finalizer = finalizer}));
}

ArenaBox<CatchClause> Parser::parse_catch_clause() {
  const std::uint32_t start = cur_start();
  advance(Kind::Catch);
  CatchParameter param = CatchParameter::absent();
  if (at(Kind::LParen)) {
    advance(Kind::LParen);
    BindingPattern pattern = parse_binding_pattern();
    ArenaBox<TSTypeAnnotation> annotation = optional_type_annotation(*this);
    const std::uint32_t param_end = annotation ? annotation->span.end : pattern.span().end;
    expect(Kind::RParen);
    param = CatchParameter{.span = Span{pattern.span().start, param_end},
                           .pattern = pattern,
                           .typeAnnotation = annotation};
  }
  ArenaBox<BlockStatement> body = parse_block_statement();
  return ArenaBox<CatchClause>{alloc(
      CatchClause{.span = end_span(start), .param = param, .body = body, .scope_id = 0})};
}

Statement Parser::parse_break_or_continue_statement() {
  const std::uint32_t start = cur_start();
  const bool is_break = at(Kind::Break);
  advance(cur_kind());
  LabelIdentifier label = LabelIdentifier::absent();
  if (!at(Kind::Eof) && !at(Kind::RCurly) && !at(Kind::Semicolon) && !token.is_on_new_line) {
    label = parse_label_identifier();
  }
  asi();
  if (is_break) {
    return Statement::from(alloc(BreakStatement{.span = end_span(start), .label = label}));
  }
  return Statement::from(alloc(ContinueStatement{.span = end_span(start), .label = label}));
}

Statement Parser::parse_return_statement() {
  const std::uint32_t start = cur_start();
  advance(Kind::Return);
  Expression argument = Expression::absent();
  if (at(Kind::Semicolon)) {
    advance(Kind::Semicolon);
  } else if (!at(Kind::Eof) && !at(Kind::RCurly) && !token.is_on_new_line) {
    argument = with_in(*this, [&] { return parse_expression(); });
    asi();
  }
  if (!in_context(ParserContext::Return)) {
    push_error(diagnostics::return_outside_function(Span{start, start + 6}));
  }
  return Statement::from(alloc(ReturnStatement{.span = end_span(start), .argument = argument}));
}

Statement Parser::parse_throw_statement() {
  const std::uint32_t start = cur_start();
  const Span keyword = cur_span();
  advance(Kind::Throw);
  if (token.is_on_new_line) push_error(diagnostics::illegal_newline(keyword, cur_span()));
  Expression argument = parse_expression();
  asi();
  return Statement::from(alloc(ThrowStatement{.span = end_span(start), .argument = argument}));
}

Statement Parser::parse_debugger_statement() {
  const std::uint32_t start = cur_start();
  advance(Kind::Debugger);
  asi();
  return Statement::from(alloc(DebuggerStatement{.span = end_span(start)}));
}

}  // namespace zyf
