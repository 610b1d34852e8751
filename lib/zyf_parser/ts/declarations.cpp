// The declaration dispatch that runs once a statement's modifiers have been
// read (`export`, `declare`, `abstract`, ...), the function declarations it
// reaches, and the lookahead that tells a TypeScript declaration from an
// expression statement.
#include "zyf_parser/diagnostics.h"
#include "zyf_parser/parser.h"
#include "zyf_parser/ts/ts_internal.h"

namespace zyf {

namespace {

// The function rows of parse_declaration, at `function` or `async`.
Declaration parse_declaration_function(Parser& p, std::uint32_t start, const Modifiers& modifiers);

}  // namespace

// The statement's modifiers are read first, then the contexts are set from them, and only then is
// the declaration parsed, all while the guard is alive. The order matters because the keyword
// after the modifiers has to be read, and its body parsed, with the contexts those modifiers call
// for.
Declaration Parser::parse_declaration_with_modifiers(std::uint32_t start) {
  ContextGuard context_guard(*this);
  Modifiers modifiers = parse_statement_modifiers();
  // Ambient is only switched on here: a declaration without `declare` leaves the context it finds,
  // so one nested in an ambient declaration stays ambient. Await differs, as the next call assigns
  // it both ways and a declaration without `async` turns it off.
  if (modifiers.contains(ModifierKind::Declare)) set_context(ParserContext::Ambient, true);
  set_context(ParserContext::Await, modifiers.contains(ModifierKind::Async));
  // The decorator list is empty, so the decorator check in parse_declaration has nothing to report
  // on this path.
  return parse_declaration(start, modifiers, new_vec<Decorator>());
}

// Expects the modifiers to be consumed already, with the declaration's own keyword as the current
// token. `start` is handed down so that the node's span can begin ahead of that keyword. A case
// that does not apply breaks out of the switch and ends in `unexpected` at the bottom, so every
// `break` here means a syntax error.
Declaration Parser::parse_declaration(std::uint32_t start, const Modifiers& modifiers,
                                      ArenaVec<Decorator> decorators) {
  if (at(Kind::Class)) {
    return Declaration::from(
        parse_class(start, ClassType::ClassDeclaration, modifiers, decorators).ptr);
  }
  // Classes have returned by now, so each decorator left stands before something that cannot carry
  // one. The errors are pushed rather than fatal, and the declaration is still parsed.
  for (const Decorator& decorator : decorators) {
    push_error(diagnostics::decorators_not_valid_here(decorator.span));
  }
  const Kind kind = cur_kind();
  switch (kind) {
    case Kind::Var:
    case Kind::Let:
    case Kind::Const: {
      const VariableDeclarationKind variable_kind = kind == Kind::Var ? VariableDeclarationKind::Var
                                                    : kind == Kind::Let
                                                        ? VariableDeclarationKind::Let
                                                        : VariableDeclarationKind::Const;
      // The keyword is consumed here, so its kind must be turned into `variable_kind` from the
      // saved `kind` and not from the current token.
      advance(kind);
      verify_modifiers(modifiers, ModifierFlags::DECLARE, true);
      return Declaration::from(parse_variable_declaration(start, variable_kind, true,
                                                          modifiers.contains(ModifierKind::Declare))
                                   .ptr);
    }
    case Kind::Enum:
      if (!is_ts) break;
      return Declaration::from(parse_ts_enum_declaration(start, modifiers).ptr);
    case Kind::Interface:
      if (!is_ts) break;
      // Who consumes the keyword differs by case: `interface`, `namespace` and `module` are
      // consumed here, while the enum, type alias and global routines consume their own. Advancing
      // in both places would swallow the name.
      advance(Kind::Interface);
      return Declaration::from(parse_ts_interface_declaration(start, modifiers).ptr);
    case Kind::Type:
      if (!is_ts) break;
      return Declaration::from(parse_ts_type_alias_declaration(start, modifiers).ptr);
    case Kind::Namespace:
      if (!is_ts) break;
      advance(Kind::Namespace);
      return Declaration::from(parse_ts_module_declaration(start, true, modifiers).ptr);
    case Kind::Module:
      if (!is_ts) break;
      advance(Kind::Module);
      // `module "m"` has a string name and may lack a body, so it has its own routine; `module
      // A.B` is read like a namespace but is marked as a module.
      if (at(Kind::Str))
        return Declaration::from(parse_ts_ambient_module_declaration(start, modifiers).ptr);
      return Declaration::from(parse_ts_module_declaration(start, false, modifiers).ptr);
    case Kind::Global:
      if (!is_ts) break;
      return Declaration::from(parse_ts_global_declaration(start, modifiers).ptr);
    case Kind::Import: {
      advance(Kind::Import);
      // Recorded before the name is read, because `type` may be the name itself. In `import type =
      // a.b` the token after `type` is `=`, so `type` stays the id and the kind stays Value. In
      // `import type X = a.b` a second identifier follows, so the id becomes `X` and the kind
      // becomes Type.
      const bool maybe_type = at(Kind::Type);
      BindingIdentifier id = parse_binding_identifier();
      ImportOrExportKind import_kind = ImportOrExportKind::Value;
      if (is_ts && maybe_type && (kind_is_identifier_like(cur_kind()))) {
        import_kind = ImportOrExportKind::Type;
        id = parse_binding_identifier();
      }
      return parse_ts_import_equals_declaration(import_kind, id, start);
    }
    case Kind::Using:
    case Kind::Await: {
      // Both words are also ordinary identifiers, so a lookahead must confirm a `using`
      // declaration before any token is consumed. If it does not, the case ends in `unexpected`.
      const bool is_using = kind == Kind::Using ? is_identifier_or_brace_on_same_line()
                                                : is_await_using_declaration();
      if (!is_using) break;
      if (kind == Kind::Await) advance(Kind::Await);
      advance(Kind::Using);
      // The name is taken before the advance, which replaces the current token. It is needed for
      // the message, and the advance lets the error's span reach past the name.
      std::string_view name = current_string_value();
      advance(cur_kind());
      return fatal_error<Declaration>(diagnostics::export_using_declaration(name, end_span(start)));
    }
    case Kind::Function:
      return parse_declaration_function(*this, start, modifiers);
    case Kind::Async: {
      const Token next = lexer.lookahead();
      // `async` followed by `function` on the next line is not an async function, so the line
      // break sends this case to `unexpected`.
      if (next.kind == Kind::Function && !next.is_on_new_line) {
        return parse_declaration_function(*this, start, modifiers);
      }
      break;
    }
    default:
      break;
  }
  return unexpected<Declaration>();
}

namespace {

Declaration parse_declaration_function(Parser& p, std::uint32_t start, const Modifiers& modifiers) {
  // Starts from the modifier list, where `async` may already have been consumed. The JavaScript
  // path below can also find `async` as the current token and sets the flag then.
  bool is_async = modifiers.contains(ModifierKind::Async);
  if (modifiers.contains(ModifierKind::Declare)) {
    // An ambient declaration never has a generator star of its own.
    p.expect(Kind::Function);
    BindingIdentifier id = p.parse_function_id(FunctionKind::AmbientDeclaration, is_async, false);
    return Declaration::from(p.parse_function(start, id, is_async, false,
                                              FunctionKind::AmbientDeclaration,
                                              FormalParameterKind::FormalParameter, modifiers)
                                 .ptr);
  }
  if (!p.is_ts) {
    // In JavaScript the span begins at `function` or `async` itself, so `start` goes unused on
    // this path; the TypeScript paths pass `start` on.
    const std::uint32_t function_start = p.cur_start();
    if (p.at(Kind::Async)) {
      p.advance(Kind::Async);
      is_async = true;
    }
    return Declaration::from(
        p.parse_function_declaration(function_start, is_async, FunctionKind::Declaration).ptr);
  }
  p.expect(Kind::Function);
  const bool generator = p.eat(Kind::Star);
  BindingIdentifier id = p.parse_function_id(FunctionKind::Declaration, is_async, generator);
  return Declaration::from(p.parse_function(start, id, is_async, generator,
                                            FunctionKind::Declaration,
                                            FormalParameterKind::FormalParameter, modifiers)
                               .ptr);
}

}  // namespace

// Skips over modifiers one at a time until a token settles the answer, all inside a lookahead. For
// `declare const x` the first round steps over `declare`, sees no line break and loops, and the
// second round meets `const` and returns true. For `abstract = 1` the second round meets `=` and
// returns false, leaving an expression statement.
bool Parser::is_ts_declaration_start() {
  return lookahead([&] {
    for (;;) {
      const Kind kind = cur_kind();
      switch (kind) {
        case Kind::Class:
        case Kind::Const:
        case Kind::Enum:
        case Kind::Function:
        case Kind::Var:
        case Kind::Let:
          return true;
        case Kind::Export:
          advance(kind);
          // `type` is stepped over so that `export type { A }` is settled by its `{`, just like
          // `export { A }`.
          if (at(Kind::Type)) advance(Kind::Type);
          switch (cur_kind()) {
            case Kind::Default:
            case Kind::As:
            case Kind::Assign:
            case Kind::LCurly:
            case Kind::Star:
            case Kind::At:
              return true;
            default:
              // This continues the outer loop without consuming the current token, so in `export
              // declare class` the next round judges `declare` as a modifier.
              continue;
          }
        case Kind::Import:
          advance(kind);
          // The token after `import` must be able to open an import declaration. `import(` and
          // `import.meta` fail this test and are left to be parsed as expressions.
          return at(Kind::LCurly) || at(Kind::Star) || at(Kind::Str) || at(Kind::Ident) ||
                 ts::is_contextual_keyword_before_yield(cur_kind());
        case Kind::Async:
        case Kind::Accessor:
        case Kind::Abstract:
        case Kind::Declare:
        case Kind::Readonly:
        case Kind::Private:
        case Kind::Protected:
        case Kind::Public:
          advance(kind);
          // A modifier must share its line with what follows. With a line break after it, the word
          // is an identifier that forms a statement of its own.
          if (token.is_on_new_line) return false;
          continue;
        case Kind::Static:
          // Unlike the modifiers above, `static` is skipped without a line break check.
          advance(kind);
          continue;
        case Kind::Module:
        case Kind::Namespace:
          advance(kind);
          if (token.is_on_new_line) return false;
          // `namespace` and `module` are valid identifiers, so a name or string must follow on the
          // same line; `module.exports` stops at the `.` and is an expression.
          return kind_is_identifier_like(cur_kind()) || at(Kind::Str);
        case Kind::Type:
        case Kind::Interface:
          advance(kind);
          // `type T` passes, while `type = 1` and a `type` with its name on the next line do not.
          return kind_is_identifier_like(cur_kind()) && !token.is_on_new_line;
        case Kind::Global:
          advance(kind);
          return at(Kind::Ident) || at(Kind::Export) || at(Kind::LCurly);
        default:
          return false;
      }
    }
  });
}

}  // namespace zyf
