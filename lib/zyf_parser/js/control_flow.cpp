// The statements that steer control: if, the loops, switch, try, break,
// continue, return, throw, with and debugger. Checks that need scopes or
// labels (a `break` outside a loop, duplicate `default` clauses, strict-mode
// `with`) belong to semantic analysis.
//
// Every statement here may nest without bound, so each builds its node in
// place in the arena and keeps its stack frame small.
#include "zyf_parser/diagnostics.h"
#include "zyf_parser/js/statement_internal.h"
#include "zyf_parser/parser.h"

namespace zyf {

namespace {

ArenaBox<CatchClause> parse_catch_clause(Parser& p);
// The three `rest` functions finish a `for` once its left side is parsed. They are entered at the
// `in`, at the `of` and, for the classic loop, where the first `;` is expected. `start` is the
// offset of the `for` keyword. `paren` is the span of the opening parenthesis, handed on so that a
// missing `)` can be reported together with it.
Statement parse_for_in_rest(Parser& p, std::uint32_t start, Span paren, bool is_await,
                            ForInOfLeft left);
Statement parse_for_loop_rest(Parser& p, std::uint32_t start, Span paren, ForInit init,
                              bool is_await);
Statement parse_for_of_rest(Parser& p, std::uint32_t start, Span paren, bool is_await,
                            ForInOfLeft left);
Statement parse_for_using_head(Parser& p, std::uint32_t start, Span paren, bool is_await);
Statement parse_for_variable_head(Parser& p, std::uint32_t start, Span paren,
                                  std::uint32_t declaration_start, VariableDeclarationKind kind,
                                  bool is_await);

// At `using` in a `for` head: a declaration when a binding follows on the
// same line. `for (using of x)` iterates over the identifier `using`, while
// `for (using of = a;;)` (and `of: T =` in TypeScript) declares `of`, as
// does an escaped `o\u0066`, which is no `of` keyword.
[[gnu::noinline]] bool starts_for_using_declaration(Parser& p) {
  // One or two tokens are read ahead and then given back. The function has a single exit after the
  // rewind, so both answers leave the lexer where it was.
  LexerCheckpoint cp = p.lexer.checkpoint();
  const Token next = p.lexer.next_token();
  bool result = !next.is_on_new_line && kind_is_identifier_like(next.kind);
  // In `using of of x` the token after the first `of` is another `of`, which is neither `=` nor a
  // type's `:`, so that is no declaration. In `using of = a` the `=` makes it one.
  if (result && next.kind == Kind::Of && !next.escaped) {
    const Kind after = p.lexer.next_token().kind;
    result = after == Kind::Assign || (p.is_ts && after == Kind::Colon);
  }
  p.lexer.rewind(std::move(cp));
  return result;
}

// At `let` in a `for` head: a declaration unless what follows cannot start
// a binding (`for (let in o)`, `for (let.x of y)` use the identifier).
bool starts_for_let_declaration(Parser& p) {
  const Kind next = p.lexer.lookahead().kind;
  // `in` and `instanceof` are identifier names too, so they must be ruled out by hand or `let in
  // o` would pass as a declaration. `let of` does count as one and declares `of`.
  return next != Kind::In && next != Kind::Instanceof &&
         (next == Kind::LBrack || next == Kind::LCurly || kind_is_identifier_name(next));
}

// The checks on a `for (... of` head whose left side is an expression.
[[gnu::noinline]] void check_for_of_expression_head(Parser& p, Kind first_kind, bool first_escaped,
                                                    bool is_await, Expression left) {
  // `first_kind` describes the first token alone, so the identifier test is needed as well: `for
  // (async of xs)` is refused, but `for (async.x of xs)` is not. With `for await`, or with `async`
  // written using an escape, the head is accepted.
  if (first_kind == Kind::Async && !is_await && left.is_identifier_reference() && !first_escaped) {
    push_span_error(p, diagnostics::for_of_async, left.span());
  }
  // Applies to a whole expression that begins with `let`, such as `let.x`, and not just to the
  // bare identifier.
  if (first_kind == Kind::Let) push_span_error(p, diagnostics::for_of_let, left.span());
}

// Runs when the head has turned out to be a classic loop. It cannot run while the declaration is
// being parsed, because `const x` without a value is correct in `for (const x of xs)`.
[[gnu::noinline]] void check_for_loop_declaration(Parser& p, ForInit init) {
  for (const VariableDeclarator& declarator : init.as_variable_declaration()->declarations) {
    p.check_missing_initializer(declarator);
  }
}

// A `for` head that declares with `const`, `var` or `let`.
Statement parse_for_declaration_head(Parser& p, std::uint32_t start, Span paren, bool is_await) {
  // Taken before the keyword is consumed, so that the declaration's span includes `const`, `var`
  // or `let`.
  const std::uint32_t head_start = p.cur_start();
  const Kind keyword = p.cur_kind();
  // The callers come here with one of three keywords, so what is neither `const` nor `var` is
  // `let`.
  const VariableDeclarationKind kind = keyword == Kind::Const ? VariableDeclarationKind::Const
                                       : keyword == Kind::Var ? VariableDeclarationKind::Var
                                                              : VariableDeclarationKind::Let;
  p.advance(keyword);
  return parse_for_variable_head(p, start, paren, head_start, kind, is_await);
}

}  // namespace

// `else if` is read in this loop, not by recursion through the statement
// dispatch, so that a chain of any length costs no nesting. Every link ends
// where the last one does.
Statement Parser::parse_if_statement() {
  // `first` is what the caller gets, `last` is the link that the next `else if` is attached to.
  // The nodes are joined through `alternate` as they are read.
  IfStatement* first = nullptr;
  IfStatement* last = nullptr;
  for (;;) {
    const std::uint32_t start = cur_start();
    IfStatement* node = new_node<IfStatement>(*this);
    advance(Kind::If);
    node->test = parse_paren_expression();
    node->consequent = parse_statement_list_item(StatementContext::If);
    node->alternate = Statement::absent();
    // The end is provisional: it is not known until the whole chain has been read, and the loop at
    // the bottom fills it in.
    node->span = Span{start, start};
    if (last == nullptr) {
      first = node;
    } else {
      last->alternate = Statement::from(node);
    }
    last = node;
    if (!at(Kind::Else)) break;
    advance(Kind::Else);
    // What the dispatch would do with this `if`, but in place.
    if (at(Kind::If) && !has_fatal_error() && !cur_has_no_side_effects_comment()) continue;
    // Takes the final `else` branch. An `if` can arrive here as well, after a fatal error or when
    // a no-side-effects comment precedes it, and is then read by the ordinary dispatch as a
    // statement of its own.
    node->alternate = parse_statement_list_item(StatementContext::If);
    break;
  }
  // In `if (a) b; else if (c) d;` the second `if` starts at offset 15 and the text ends at 24. The
  // two nodes get the spans 0 to 24 and 15 to 24.
  const std::uint32_t end = prev_token_end;
  for (IfStatement* link = first;;) {
    link->span.end = end;
    // The walk stops at `last` and not at an absent `alternate`. The last link's `alternate` may
    // hold a block or another statement from a final `else`, which must not be read as an
    // `IfStatement` of this chain.
    if (link == last) break;
    link = link->alternate.as_if_statement();
  }
  return Statement::from(first);
}

Statement Parser::parse_while_statement() {
  const std::uint32_t start = cur_start();
  WhileStatement* node = new_node<WhileStatement>(*this);
  advance(Kind::While);
  node->test = parse_paren_expression();
  node->body = parse_statement_list_item(StatementContext::While);
  // Set last, as the end of the statement is the end of its body. The other statements built in
  // place close their spans in the same position.
  node->span = end_span(start);
  return Statement::from(node);
}

Statement Parser::parse_do_while_statement() {
  const std::uint32_t start = cur_start();
  DoWhileStatement* node = new_node<DoWhileStatement>(*this);
  advance(Kind::Do);
  node->body = parse_statement_list_item(StatementContext::Do);
  // `advance` is used for a token that has already been tested. What follows the body is not known
  // yet, so `while` goes through `expect`.
  expect(Kind::While);
  node->test = parse_paren_expression();
  // No semicolon is needed after `do ... while (...)`, not even on the
  // same line; one that is there belongs to the statement.
  eat(Kind::Semicolon);
  node->span = end_span(start);
  return Statement::from(node);
}

Statement Parser::parse_with_statement() {
  const std::uint32_t start = cur_start();
  WithStatement* node = new_node<WithStatement>(*this);
  advance(Kind::With);
  node->object = parse_paren_expression();
  node->body = parse_statement_list_item(StatementContext::With);
  node->span = end_span(start);
  return Statement::from(node);
}

// No node is created here, because the first tokens do not tell which of the three loops this is.
// The left side is read first, as a declaration, as nothing or as an expression, and the token
// after it then picks the `rest` function that builds the node.
Statement Parser::parse_for_statement() {
  const std::uint32_t start = cur_start();
  advance(Kind::For);
  bool is_await = false;
  if (at(Kind::Await)) {
    is_await = true;
    if (!in_context(ParserContext::Await)) {
      // The error is pushed and `is_await` stays set, so the loop is still read as `for await`.
      push_span_error(*this, diagnostics::await_outside_async, cur_span());
    }
    advance(Kind::Await);
  }
  const Span paren = cur_span();
  expect(Kind::LParen);

  switch (cur_kind()) {
    case Kind::Const:
    case Kind::Var:
      return parse_for_declaration_head(*this, start, paren, is_await);
    case Kind::Let:
      // When `let` is an identifier, the switch is left and the head is read as an expression
      // below, as with `using` and `await`.
      if (starts_for_let_declaration(*this)) {
        return parse_for_declaration_head(*this, start, paren, is_await);
      }
      break;
    case Kind::Semicolon:
    // `for (;;)` comes here with its `;` still unread. An empty `for ()` takes the same path and
    // meets the `expect` for the first semicolon.
    case Kind::RParen:
      return parse_for_loop_rest(*this, start, paren, ForInit::absent(), is_await);
    case Kind::Await:
      // Separates `for (await using x of y)` from a head that starts with an await expression,
      // such as `for (await f();;)`.
      if (is_using_declaration_start()) return parse_for_using_head(*this, start, paren, is_await);
      break;
    case Kind::Using:
      if (starts_for_using_declaration(*this)) {
        return parse_for_using_head(*this, start, paren, is_await);
      }
      break;
    default:
      break;
  }

  // Kept now because parsing the expression moves past this token, and
  // `check_for_of_expression_head` needs to know how the head began.
  const Kind first_kind = cur_kind();
  const bool first_escaped = token.escaped;
  Expression init = Expression::absent();
  {
    ContextGuard context_guard(*this);
    // With `in` allowed as an operator, `x in o` would be swallowed as one expression and the loop
    // would not be recognised. The guard ends with this block, so the ban does not reach the right
    // side or the body.
    set_context(ParserContext::In, false);
    init = parse_expression();
  }
  if (at(Kind::In)) {
    // The left side was read as an expression and is converted now that its role is known: the
    // array literal in `for ([a, b] in o)` becomes a destructuring target.
    return parse_for_in_rest(*this, start, paren, is_await,
                             ForInOfLeft::from(expression_to_assignment_target(init, true)));
  }
  if (at(Kind::Of)) {
    // Must come before the conversion below, since the check asks whether the expression is a bare
    // identifier.
    check_for_of_expression_head(*this, first_kind, first_escaped, is_await, init);
    return parse_for_of_rest(*this, start, paren, is_await,
                             ForInOfLeft::from(expression_to_assignment_target(init, true)));
  }
  return parse_for_loop_rest(*this, start, paren, ForInit::from(init), is_await);
}

namespace {

// Works like the end of `parse_for_statement`, but for a declaration: `in` and `of` select their
// loops, and any other token is treated as a classic loop, where a missing `;` is met. No
// conversion to an assignment target is needed.
Statement parse_for_variable_head(Parser& p, std::uint32_t start, Span paren,
                                  std::uint32_t declaration_start, VariableDeclarationKind kind,
                                  bool is_await) {
  VariableDeclaration* declaration = nullptr;
  {
    ContextGuard context_guard(p);
    p.set_context(ParserContext::In, false);
    declaration = p.parse_variable_declaration(declaration_start, kind, false, false).ptr;
  }
  if (p.at(Kind::In)) {
    return parse_for_in_rest(p, start, paren, is_await,
                             ForInOfLeft::from_variable_declaration(declaration));
  }
  if (p.at(Kind::Of)) {
    return parse_for_of_rest(p, start, paren, is_await,
                             ForInOfLeft::from_variable_declaration(declaration));
  }
  return parse_for_loop_rest(p, start, paren, ForInit::from_variable_declaration(declaration),
                             is_await);
}

// Entered at `using` or at the `await` before it. `parse_using_declaration` reads both forms, and
// the kind it stores tells them apart.
Statement parse_for_using_head(Parser& p, std::uint32_t start, Span paren, bool is_await) {
  // As in the other declaration heads, `in` ends the initializer here.
  VariableDeclaration* declaration = new_node<VariableDeclaration>(p);
  {
    ContextGuard context_guard(p);
    p.set_context(ParserContext::In, false);
    *declaration = p.parse_using_declaration(StatementContext::For);
  }
  if (p.at(Kind::In)) {
    // `using` has no `for ... in` form. The error marks the declaration, its wording depends on
    // `await`, and the loop is still built.
    push_span_error(p,
                    declaration->kind == VariableDeclarationKind::AwaitUsing
                        ? diagnostics::for_in_await_using
                        : diagnostics::for_in_using,
                    declaration->span);
    return parse_for_in_rest(p, start, paren, is_await,
                             ForInOfLeft::from_variable_declaration(declaration));
  }
  if (p.at(Kind::Of)) {
    return parse_for_of_rest(p, start, paren, is_await,
                             ForInOfLeft::from_variable_declaration(declaration));
  }
  return parse_for_loop_rest(p, start, paren, ForInit::from_variable_declaration(declaration),
                             is_await);
}

Statement parse_for_loop_rest(Parser& p, std::uint32_t start, Span paren, ForInit init,
                              bool is_await) {
  ForStatement* node = new_node<ForStatement>(p);
  node->init = init;
  p.expect(Kind::Semicolon);
  // Done after the first `;` has been asked for. An absent or expression `init` has no declarators
  // to check.
  if (init.is_variable_declaration()) check_for_loop_declaration(p, init);
  node->test = Expression::absent();
  // Either `;` or `)` leaves the condition absent. For `for (;;)` the condition and the update
  // both stay absent. `parse_expression_with_in` permits `in` in these two places.
  if (!p.at(Kind::RParen) && !p.at(Kind::Semicolon)) node->test = p.parse_expression_with_in();
  p.expect(Kind::Semicolon);
  node->update = Expression::absent();
  if (!p.at(Kind::RParen)) node->update = p.parse_expression_with_in();
  expect_closing_token(p, Kind::RParen, paren);
  // `await` is refused here because a classic loop cannot be told from `for ... of` any earlier.
  // The body has not been read yet, so the reported span runs from `for` to the closing
  // parenthesis.
  if (is_await) push_span_error(p, diagnostics::for_await_not_of, p.end_span(start));
  node->body = p.parse_statement_list_item(StatementContext::For);
  node->span = p.end_span(start);
  return Statement::from(node);
}

Statement parse_for_in_rest(Parser& p, std::uint32_t start, Span paren, bool is_await,
                            ForInOfLeft left) {
  ForInStatement* node = new_node<ForInStatement>(p);
  node->left = left;
  p.advance(Kind::In);
  // A full expression, so `for (x in a, b)` is accepted with the comma expression on the right.
  node->right = p.parse_expression();
  expect_closing_token(p, Kind::RParen, paren);
  if (is_await) push_span_error(p, diagnostics::for_await_not_of, p.end_span(start));
  node->body = p.parse_statement_list_item(StatementContext::For);
  node->span = p.end_span(start);
  return Statement::from(node);
}

Statement parse_for_of_rest(Parser& p, std::uint32_t start, Span paren, bool is_await,
                            ForInOfLeft left) {
  ForOfStatement* node = new_node<ForOfStatement>(p);
  node->left = left;
  // The one loop node here that records `await`; the other two kinds report it as an error.
  node->await = is_await;
  p.advance(Kind::Of);
  // One assignment expression, without a comma: in `for (x of a, b)` it stops after `a`, and the
  // check for `)` meets the comma.
  node->right = p.parse_assignment_expression(true);
  expect_closing_token(p, Kind::RParen, paren);
  node->body = p.parse_statement_list_item(StatementContext::For);
  node->span = p.end_span(start);
  return Statement::from(node);
}

// The statements of one `case` or `default` clause.
ArenaVec<Statement> parse_switch_clause_statements(Parser& p) {
  // The fatal-error and end-of-input tests keep this loop from running on when no further
  // statement can be read. `case`, `default` and `}` are left unread for the caller.
  ScratchList<Statement> consequent = p.scratch_list<Statement>();
  while (!p.at(Kind::Case) && !p.at(Kind::Default) && !p.at(Kind::RCurly) && !p.at(Kind::Eof) &&
         !p.at(Kind::Undetermined) && !p.has_fatal_error()) {
    Statement statement = p.parse_statement_list_item(StatementContext::StatementList);
    // The payload is tested before the declaration is read through it, because a statement may
    // carry this tag with a zero payload.
    if (statement.is_variable_declaration() && statement.payload != 0) {
      const VariableDeclaration* declaration = statement.as_variable_declaration();
      if (declaration->kind == VariableDeclarationKind::Using ||
          declaration->kind == VariableDeclarationKind::AwaitUsing) {
        // Concerns declarations placed directly in the clause. In `case 1: { using x = f(); }` the
        // statement seen here is a block, so nothing is reported. The refused declaration stays in
        // the list.
        push_span_error(p, diagnostics::using_declaration_in_case, declaration->span);
      }
    }
    consequent.push(statement);
  }
  return consequent.finish(p.allocator);
}

// Something other than `case` or `default` stands where a clause should begin, as in `switch (x) {
// foo }`. Besides setting the fatal error, this adds an empty clause with the span 0 to 0 and an
// absent test.
[[gnu::cold, gnu::noinline]] void report_missing_switch_clause(Parser& p,
                                                               ScratchList<SwitchCase>& cases) {
  p.set_fatal_error(diagnostics::expect_switch_clause(p.cur_span()));
  cases.push(SwitchCase{
      .span = Span{0, 0}, .test = Expression::absent(), .consequent = p.new_vec<Statement>()});
}

}  // namespace

Statement Parser::parse_switch_statement() {
  const std::uint32_t start = cur_start();
  SwitchStatement* node = new_node<SwitchStatement>(*this);
  advance(Kind::Switch);
  node->discriminant = parse_paren_expression();
  // Kept so that a missing `}` can be reported together with the brace that opened the block.
  const Span open = cur_span();
  expect(Kind::LCurly);
  ScratchList<SwitchCase> cases = scratch_list<SwitchCase>();
  while (!at(Kind::Eof) && !at(Kind::Undetermined) && !at(Kind::RCurly) && !has_fatal_error()) {
    const std::uint32_t clause_start = cur_start();
    // An absent test is what marks a clause as `default` in the tree.
    Expression test = Expression::absent();
    if (at(Kind::Case)) {
      advance(Kind::Case);
      test = parse_expression();
    } else if (at(Kind::Default)) {
      advance(Kind::Default);
    } else {
      report_missing_switch_clause(*this, cases);
      break;
    }
    expect(Kind::Colon);
    ArenaVec<Statement> consequent = parse_switch_clause_statements(*this);
    // The clause ends with its last statement, or with the colon if it has none, as in the first
    // clause of `case 1: case 2: f();`.
    cases.push(SwitchCase{.span = end_span(clause_start), .test = test, .consequent = consequent});
  }
  node->cases = cases.finish(allocator);
  expect_closing_token(*this, Kind::RCurly, open);
  node->span = end_span(start);
  return Statement::from(node);
}

Statement Parser::parse_try_statement() {
  const std::uint32_t start = cur_start();
  TryStatement* node = new_node<TryStatement>(*this);
  advance(Kind::Try);
  node->block = parse_block_statement();
  // Both parts are set to none first, since either may be missing and the test below reads them.
  // `catch` is looked for before `finally`, the order in which the language allows them.
  node->handler = ArenaBox<CatchClause>::none();
  node->finalizer = ArenaBox<BlockStatement>::none();
  if (at(Kind::Catch)) node->handler = parse_catch_clause(*this);
  if (at(Kind::Finally)) {
    advance(Kind::Finally);
    node->finalizer = parse_block_statement();
  }
  if (!node->handler && !node->finalizer) {
    // The error is placed right after the block, where a handler was expected: at offset 6 for
    // `try {}`.
    push_span_error(*this, diagnostics::missing_catch_or_finally, Span::at(node->block->span.end));
  }
  node->span = end_span(start);
  return Statement::from(node);
}

namespace {

// The parameter may be left out, as in `catch { }`. It is therefore set to absent first, and its
// members are filled in only behind a `(`.
ArenaBox<CatchClause> parse_catch_clause(Parser& p) {
  const std::uint32_t start = p.cur_start();
  CatchClause* node = new_node<CatchClause>(p);
  p.advance(Kind::Catch);
  node->param = CatchParameter::absent();
  if (p.at(Kind::LParen)) {
    p.advance(Kind::LParen);
    node->param.pattern = p.parse_binding_pattern();
    node->param.typeAnnotation = optional_type_annotation(p);
    const Span pattern = node->param.pattern.span();
    // The parameter has no node parser of its own, so its span is put together here. In `catch (e:
    // unknown)` it runs from 7 to 17 with the annotation, and for a plain `catch (e)` from 7 to 8.
    node->param.span =
        Span{pattern.start,
             node->param.typeAnnotation ? node->param.typeAnnotation->span.end : pattern.end};
    p.expect(Kind::RParen);
  }
  node->body = p.parse_block_statement();
  node->span = p.end_span(start);
  return ArenaBox<CatchClause>{node};
}

}  // namespace

Statement Parser::parse_break_or_continue_statement() {
  const std::uint32_t start = cur_start();
  // Read before the keyword is consumed, since it decides at the end which of the two nodes is
  // built.
  const bool is_break = at(Kind::Break);
  advance(cur_kind());
  LabelIdentifier label = LabelIdentifier::absent();
  // A label has to be on the keyword's line. With `break` on one line and `foo` on the next, the
  // statement ends after `break`, and `foo` begins a new one.
  if (!at(Kind::Eof) && !at(Kind::RCurly) && !at(Kind::Semicolon) && !token.is_on_new_line) {
    label = parse_label_identifier();
  }
  asi();
  if (is_break) {
    return Statement::from(
        build([&] { return BreakStatement{.span = end_span(start), .label = label}; }));
  }
  return Statement::from(
      build([&] { return ContinueStatement{.span = end_span(start), .label = label}; }));
}

Statement Parser::parse_return_statement() {
  const std::uint32_t start = cur_start();
  ReturnStatement* node = new_node<ReturnStatement>(*this);
  advance(Kind::Return);
  node->argument = Expression::absent();
  // With a line break after `return`, the argument stays absent and the next line is a separate
  // statement. The bare forms need no `asi()`: a `;` is consumed here, and `}`, the end of input
  // or a new line ends the statement already.
  if (at(Kind::Semicolon)) {
    advance(Kind::Semicolon);
  } else if (!at(Kind::Eof) && !at(Kind::RCurly) && !token.is_on_new_line) {
    node->argument = parse_expression_with_in();
    asi();
  }
  if (!in_context(ParserContext::Return)) {
    // The error covers the keyword alone, which is six characters long. It is pushed after the
    // argument has been read, and the node is still returned.
    push_span_error(*this, diagnostics::return_outside_function, Span{start, start + 6});
  }
  node->span = end_span(start);
  return Statement::from(node);
}

Statement Parser::parse_throw_statement() {
  const std::uint32_t start = cur_start();
  ThrowStatement* node = new_node<ThrowStatement>(*this);
  const Span keyword = cur_span();
  advance(Kind::Throw);
  // `throw` cannot stand without an argument, so a line break does not end it as it ends `return`.
  // The break is reported with the spans of both tokens, and the expression on the next line is
  // still taken as the argument.
  if (token.is_on_new_line) [[unlikely]] {
    push_error(diagnostics::illegal_newline(keyword, cur_span()));
  }
  node->argument = parse_expression();
  asi();
  node->span = end_span(start);
  return Statement::from(node);
}

Statement Parser::parse_debugger_statement() {
  const std::uint32_t start = cur_start();
  advance(Kind::Debugger);
  // Comes before the node is built, so that a written semicolon counts towards the statement's
  // span.
  asi();
  return Statement::from(build([&] { return DebuggerStatement{.span = end_span(start)}; }));
}

}  // namespace zyf
