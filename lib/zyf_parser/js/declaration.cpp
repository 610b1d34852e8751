// Variable declarations (`var`, `let`, `const`, `using`, `await using`):
// declarators with their TypeScript marks, the initializer rules, and the
// decision whether `let`, `using` or `await` starts a declaration.
#include "zyf_parser/diagnostics.h"
#include "zyf_parser/js/expression_internal.h"
#include "zyf_parser/parser.h"

namespace zyf {

namespace {

VariableDeclarator parse_variable_declarator(Parser& p, bool check_initializer,
                                             VariableDeclarationKind kind);

// The tokens after `let` that make it the start of an expression (an
// operator, a member access or a call), never a declaration.
bool continues_let_expression(Kind kind) {
  switch (kind) {
    case Kind::In:
    case Kind::Instanceof:
    case Kind::Amp:
    case Kind::LogicalAndAssign:
    case Kind::AmpAssign:
    case Kind::Caret:
    case Kind::CaretAssign:
    case Kind::Assign:
    case Kind::Equals:
    case Kind::StrictEquals:
    case Kind::GreaterThanEquals:
    case Kind::LessThan:
    case Kind::LessThanEquals:
    case Kind::Minus:
    case Kind::MinusAssign:
    case Kind::NotEquals:
    case Kind::StrictNotEquals:
    case Kind::Percent:
    case Kind::PercentAssign:
    case Kind::Pipe:
    case Kind::LogicalOrAssign:
    case Kind::PipeAssign:
    case Kind::Plus:
    case Kind::PlusAssign:
    case Kind::CoalesceAssign:
    case Kind::GreaterThan:
    case Kind::ShiftLeft:
    case Kind::ShiftLeftAssign:
    case Kind::ShiftRight:
    case Kind::UnsignedShiftRight:
    case Kind::UnsignedShiftRightAssign:
    case Kind::ShiftRightAssign:
    case Kind::Slash:
    case Kind::SlashAssign:
    case Kind::Star:
    case Kind::Exponent:
    case Kind::ExponentAssign:
    case Kind::StarAssign:
    case Kind::Dot:
    case Kind::LParen:
    case Kind::QuestionDot:
      return true;
    default:
      return false;
  }
}

// What may follow `let` in a declaration: a name (reserved words included,
// so that they are reported as such), or a pattern.
bool can_start_let_binding(Kind kind) {
  return kind == Kind::LBrack || kind == Kind::LCurly ||
         (kind_is_identifier_name(kind) && kind != Kind::In && kind != Kind::Instanceof);
}

}  // namespace

ArenaBox<VariableDeclaration> Parser::parse_variable_declaration(std::uint32_t start,
                                                                 VariableDeclarationKind kind,
                                                                 bool statement, bool declare) {
  const VariableDeclarator first = parse_variable_declarator(*this, statement, kind);
  ArenaVec<VariableDeclarator> declarations;
  if (!at(Kind::Comma)) {
    // Most declarations declare one name: its list is allocated at that
    // length without a pass through the scratch stack.
    declarations = ArenaVec<VariableDeclarator>::with_capacity(allocator, 1);
    declarations.push(first);
  } else {
    ScratchList<VariableDeclarator> list = scratch_list<VariableDeclarator>();
    list.push(first);
    while (at(Kind::Comma)) {
      advance(Kind::Comma);
      list.push(parse_variable_declarator(*this, statement, kind));
    }
    declarations = list.finish(allocator);
  }
  if (statement) asi();
  return ArenaBox<VariableDeclaration>{build([&] {
    return VariableDeclaration{
        .span = end_span(start), .declarations = declarations, .kind = kind, .declare = declare};
  })};
}

namespace {

VariableDeclarator parse_variable_declarator(Parser& p, bool check_initializer,
                                             VariableDeclarationKind kind) {
  const std::uint32_t start = p.cur_start();
  BindingPattern id = binding_pattern(p);
  bool definite = false;
  Span definite_span{0, 0};
  ArenaBox<TSTypeAnnotation> annotation = ArenaBox<TSTypeAnnotation>::none();
  if (p.is_ts) {
    if (id.is_binding_identifier() && p.at(Kind::Bang) && !p.token.is_on_new_line) {
      definite_span = p.cur_span();
      p.advance(Kind::Bang);
      definite = true;
    }
    if (p.at(Kind::Question)) {
      p.push_error(diagnostics::optional_declaration_not_allowed(p.cur_span()));
      p.advance(Kind::Question);
    }
    if (p.at(Kind::Colon)) annotation = p.parse_ts_type_annotation();
  }
  Expression init = Expression::absent();
  if (p.at(Kind::Assign)) {
    p.advance(Kind::Assign);
    init = p.parse_assignment_expression(true);
  }
  VariableDeclarator declarator{.span = p.end_span(start),
                                .id = id,
                                .typeAnnotation = annotation,
                                .init = init,
                                .kind = kind,
                                .definite = definite};
  // A declarator with an initializer lacks none: most are not looked at.
  if (check_initializer && init.is_absent()) p.check_missing_initializer(declarator);
  if (definite) {
    if (!init.is_absent()) {
      p.push_error(diagnostics::definite_with_initializer(definite_span));
    } else if (!annotation) {
      p.push_error(diagnostics::definite_without_type(definite_span));
    }
  }
  return declarator;
}

}  // namespace

void Parser::check_missing_initializer(const VariableDeclarator& declarator) {
  if (!declarator.init.is_absent() || in_context(ParserContext::Ambient)) return;
  if (!declarator.id.is_binding_identifier()) {
    push_error(diagnostics::missing_destructuring_initializer(declarator.id.span()));
  } else if (declarator.kind == VariableDeclarationKind::Const) {
    push_error(diagnostics::missing_const_initializer(declarator.id.span()));
  }
}

Statement Parser::parse_lexical_declaration_statement(std::uint32_t start,
                                                      VariableDeclarationKind kind,
                                                      StatementContext statement_context) {
  ArenaBox<VariableDeclaration> declaration = parse_variable_declaration(start, kind, true, false);
  if (is_single_statement_context(statement_context) && kind != VariableDeclarationKind::Var) {
    push_error(diagnostics::lexical_declaration_single_statement(declaration->span));
  }
  return Statement::from(declaration.ptr);
}

Statement Parser::parse_let_statement(StatementContext statement_context) {
  const std::uint32_t start = cur_start();
  const Kind next = lexer.lookahead().kind;
  const bool in_list = !is_single_statement_context(statement_context);
  bool declaration;
  if (in_list && can_start_let_binding(next)) {
    declaration = true;
  } else if (continues_let_expression(next)) {
    Expression expression = parse_expression();
    return parse_expression_statement(start, expression);
  } else if (!in_list) {
    // `if (a) let [x] = y` is a declaration (and an error); any other
    // token leaves `let` an identifier.
    declaration = next == Kind::LBrack;
  } else {
    // In a list, `let;` is the identifier. In a module `let` is reserved, so
    // anything else is a declaration that fails at its binding; in a script
    // a token that cannot start a binding (`let && x`, `let: x`, `let }`)
    // leaves `let` an identifier, as in sloppy code.
    declaration = next != Kind::Semicolon && source_type.is_module();
  }
  if (!declaration) return parse_expression_or_labeled_statement();
  advance(Kind::Let);
  return parse_lexical_declaration_statement(start, VariableDeclarationKind::Let,
                                             statement_context);
}

bool Parser::is_identifier_or_brace_on_same_line() {
  const Token next = lexer.lookahead();
  return !next.is_on_new_line && (kind_is_identifier_like(next.kind) || next.kind == Kind::LCurly);
}

bool Parser::is_await_using_declaration() {
  // Two tokens past `await`: a lexer checkpoint is enough, and leaves no
  // trace in the parser.
  LexerCheckpoint cp = lexer.checkpoint();
  const Token using_token = lexer.next_token();
  bool result = false;
  if (using_token.kind == Kind::Using && !using_token.is_on_new_line) {
    const Token name = lexer.next_token();
    result = kind_is_identifier_like(name.kind) && !name.is_on_new_line;
  }
  lexer.rewind(std::move(cp));
  return result;
}

Statement Parser::parse_using_statement(StatementContext statement_context) {
  VariableDeclaration declaration = parse_using_declaration(statement_context);
  asi();
  declaration.span = end_span(declaration.span.start);
  if (is_single_statement_context(statement_context)) {
    push_error(diagnostics::lexical_declaration_single_statement(declaration.span));
  }
  return Statement::from(alloc(declaration));
}

VariableDeclaration Parser::parse_using_declaration(StatementContext statement_context) {
  const std::uint32_t start = cur_start();
  VariableDeclarationKind kind = VariableDeclarationKind::Using;
  if (at(Kind::Await)) {
    advance(Kind::Await);
    kind = VariableDeclarationKind::AwaitUsing;
  }
  expect(Kind::Using);
  ArenaVec<VariableDeclarator> declarations = new_vec<VariableDeclarator>();
  for (;;) {
    VariableDeclarator declarator = parse_variable_declarator(*this, true, kind);
    if (!declarator.id.is_binding_identifier()) {
      push_error(diagnostics::using_binding_pattern(declarator.id.span()));
    }
    if (statement_context != StatementContext::For && declarator.init.is_absent()) {
      push_error(diagnostics::missing_using_initializer(declarator.id.span()));
    }
    declarations.push(declarator);
    if (!at(Kind::Comma)) break;
    advance(Kind::Comma);
  }
  return VariableDeclaration{
      .span = end_span(start), .declarations = declarations, .kind = kind, .declare = false};
}

}  // namespace zyf
