// Export declarations: `export default`, `export *`, `export { ... }`,
// `export <declaration>`, decorated classes, and the TypeScript forms
// `export type`, `export =`, `export as namespace` and `export import`.
#include "zyf_ast/queries.h"
#include "zyf_parser/delimited_list.h"
#include "zyf_parser/diagnostics.h"
#include "zyf_parser/js/module_internal.h"
#include "zyf_parser/parser.h"

namespace zyf {

using module_syntax::empty_string_literal;
using module_syntax::report_decorators_not_valid;

namespace {

ArenaBox<ExportNamedDeclaration> parse_export_named_specifiers(Parser& p, std::uint32_t start,
                                                               bool top_level);
ArenaBox<ExportNamedDeclaration> parse_exported_declaration(Parser& p, std::uint32_t start,
                                                            ArenaVec<Decorator> decorators,
                                                            bool top_level);
ImportOrExportKind parse_import_or_export_kind(Parser& p);

// Builds the ExportNamedDeclaration `node` and, at the top level, enters it
// in the module record.
ExportNamedDeclaration* finish_export_named(Parser& p, bool top_level,
                                            const ExportNamedDeclaration& node) {
  // The record is given the finished node, with its span and source already set. An export outside
  // the top-level list gets the same kind of node but is not entered in the record.
  ExportNamedDeclaration* declaration = p.build([&] { return node; });
  if (top_level) p.module_record_builder.visit_export_named_declaration(*declaration);
  return declaration;
}

// `export` before a declaration, from `start` to here.
ExportNamedDeclaration* finish_export_declaration(Parser& p, bool top_level, std::uint32_t start,
                                                  Declaration declaration,
                                                  ImportOrExportKind kind) {
  return finish_export_named(p, top_level,
                             ExportNamedDeclaration{.span = p.end_span(start),
                                                    .declaration = declaration,
                                                    .specifiers = p.new_vec<ExportSpecifier>(),
                                                    .source = StringLiteral::absent(),
                                                    .attributes = ArenaBox<WithClause>{nullptr},
                                                    .exportKind = kind});
}

// Decorators written after `export` (or `export default`) join those written
// before it; having both is reported at each later one.
ArenaVec<Decorator> join_decorators(Parser& p, ArenaVec<Decorator> before) {
  // The new decorators go after the old, in source order. For `@a export @b class C {}` the lists
  // are [a] and [b]: the error is put on `@b`, and the class still gets [a, b]. With none before,
  // the new list is returned as it is, or an empty one in place of an absent one.
  ArenaVec<Decorator> after = p.parse_decorators();
  const bool had_before = !before.is_absent() && !before.empty();
  if (had_before) {
    for (const Decorator& decorator : after) {
      p.push_error(diagnostics::decorators_before_and_after_export(decorator.span));
    }
  }
  if (!had_before) return after.is_absent() ? p.new_vec<Decorator>() : after;
  for (const Decorator& decorator : after) before.push(decorator);
  return before;
}

ArenaVec<Decorator> ensure_list(Parser& p, ArenaVec<Decorator> decorators) {
  return decorators.is_absent() ? p.new_vec<Decorator>() : decorators;
}

NameSpan binding_name(const BindingIdentifier& id) { return NameSpan::of(id.span, id.name); }

// The local name of an `export default` entry.
ExportLocalName default_local_name(const ExportDefaultValue& value) {
  // A value without a name of its own gets no local name. `export default foo` gives a default
  // entry for `foo`, `export default function f() {}` the name `f`, while `export default function
  // () {}` and `export default 1 + 2` both give none.
  switch (value.tag) {
    case ExportDefaultValue::Tag::IdentifierReference: {
      const IdentifierReference& id = *value.as_identifier_reference();
      return ExportLocalName::default_(NameSpan::of(id.span, id.name));
    }
    case ExportDefaultValue::Tag::FunctionDeclaration: {
      const BindingIdentifier& id = value.as_function_declaration()->id;
      return id.is_absent() ? ExportLocalName::none() : ExportLocalName::name(binding_name(id));
    }
    case ExportDefaultValue::Tag::ClassDeclaration: {
      const BindingIdentifier& id = value.as_class_declaration()->id;
      return id.is_absent() ? ExportLocalName::none() : ExportLocalName::name(binding_name(id));
    }
    case ExportDefaultValue::Tag::TSInterfaceDeclaration:
      return ExportLocalName::name(binding_name(value.as_ts_interface_declaration()->id));
    default:
      return ExportLocalName::none();
  }
}

// Whether an exported declaration carries `declare`, or is a type only.
bool is_type_declaration(const Declaration& declaration) {
  // An absent declaration has no node behind it, so the tag and the payload are tested before an
  // `as_` call is followed to its node.
  if (!declaration.has_valid_tag() || declaration.payload == 0) return false;
  switch (declaration.tag) {
    case Declaration::Tag::VariableDeclaration:
      return declaration.as_variable_declaration()->declare;
    case Declaration::Tag::Function:
      return declaration.as_function()->declare;
    case Declaration::Tag::Class:
      return declaration.as_class()->declare;
    // Aliases and interfaces have no run-time value, so they count with or without `declare`. A
    // class, by contrast, needs the word: `export declare class C {}` is a type export, `export
    // class C {}` a value export.
    case Declaration::Tag::TSTypeAliasDeclaration:
    case Declaration::Tag::TSInterfaceDeclaration:
      return true;
    case Declaration::Tag::TSEnumDeclaration:
      return declaration.as_ts_enum_declaration()->declare;
    case Declaration::Tag::TSModuleDeclaration:
      return declaration.as_ts_module_declaration()->declare;
    case Declaration::Tag::TSGlobalDeclaration:
      return declaration.as_ts_global_declaration()->declare;
    default:
      return false;
  }
}

ExportSpecifier make_export_specifier(Parser& p, bool type_only_statement) {
  module_syntax::Specifier s = module_syntax::parse_import_or_export_specifier(p);
  // `export type { type A }` says it twice and is reported, yet the specifier is kept. The kind
  // stored below is the specifier's own: in `export type { A }` it is Value, and the Type stands
  // on the statement.
  if (type_only_statement && s.type_only) {
    p.push_error(diagnostics::type_modifier_in_type_export(s.type_span));
  }
  // A specifier cut short by a fatal error ends before it starts (the
  // lexer has jumped past it): it is kept empty at its start, so that its
  // module-record entry stays a span of the source.
  Span span = p.end_span(s.start);
  if (span.end < span.start) span.end = span.start;
  return ExportSpecifier{
      .span = span,
      .local = s.first,
      .exported = s.alias.is_absent() ? s.first : s.alias,
      .exportKind = s.type_only ? ImportOrExportKind::Type : ImportOrExportKind::Value};
}

std::string display_name(const ModuleExportName& name) {
  std::string out;
  display(name, out);
  return out;
}

// Without `from`, the locals name bindings of this module.
void resolve_local_names(Parser& p, ArenaVec<ExportSpecifier>& specifiers) {
  // Specifiers are changed in place, so this has to run before finish_export_named shows the list
  // to the module record. A local that is an identifier turns from a mere name into a reference to
  // a binding.
  for (ExportSpecifier& specifier : specifiers) {
    ModuleExportName& local = specifier.local;
    if (local.is_string_literal()) {
      p.push_error(diagnostics::string_export_without_from(
          display_name(local), display_name(specifier.exported), local.span()));
      continue;
    }
    if (!local.is_identifier_name()) continue;
    const IdentifierName name = local.identifier_name;
    Kind keyword = match_keyword(name.name.view());
    // The two ranges rely on the order in which Kind lists the keywords, so a kind added or moved
    // inside them changes which names are refused. `let` is exempted by hand. The error does not
    // stop the conversion below.
    if (keyword != Kind::Let && (kind_in(keyword, Kind::Await, Kind::With) ||
                                 kind_in(keyword, Kind::Implements, Kind::Null))) {
      p.push_error(diagnostics::reserved_export_without_from(
          display_name(local), display_name(specifier.exported), name.span));
    }
    local = ModuleExportName::from(
        IdentifierReference{.span = name.span, .name = name.name, .reference_id = 0});
  }
}

// `source` of an export: the string after `from` (already consumed).
StringLiteral parse_export_source(Parser& p) {
  if (!p.at(Kind::Str)) {
    p.set_unexpected();
    return empty_string_literal();
  }
  StringLiteral source = p.current_string_literal();
  p.bump_any();
  return source;
}

Statement parse_export_default(Parser& p, std::uint32_t start, ArenaVec<Decorator> decorators,
                               bool top_level) {
  const Span default_span = p.cur_span();
  p.advance(Kind::Default);
  // This must be asked while the token after `default` is current, since decorators and the value
  // itself move past it. The answer is used only near the end, if the value turns out to be a
  // function declaration.
  const bool no_side_effects = p.cur_has_no_side_effects_comment();
  // A class decorated after `default` starts at its first `@`: in `export default @d class C {}`
  // its span takes in `@d`. In `@d export default class C {}` it starts at `class`, as those
  // decorators lie before the export.
  std::uint32_t decorated_start = p.cur_start();
  const bool decorated_here = p.at(Kind::At);
  if (decorated_here) decorators = join_decorators(p, decorators);
  decorators = ensure_list(p, decorators);

  ExportDefaultValue value{};
  bool done = false;
  const Kind kind = p.cur_kind();
  // `interface` and `abstract` begin TypeScript forms only in TypeScript;
  // elsewhere they are identifiers and the ordinary errors follow.
  if (kind == Kind::Async || (p.is_ts && (kind == Kind::Interface || kind == Kind::Abstract))) {
    Token next = p.lexer.lookahead();
    // With a line break after the word, none of these forms applies and `done` stays false:
    // `export default async` with `function f() {}` on the next line exports the identifier
    // `async`.
    if (!next.is_on_new_line) {
      if (kind == Kind::Abstract && next.kind == Kind::Class) {
        Span abstract_span = p.cur_span();
        p.advance(Kind::Abstract);
        Modifiers modifiers{ArenaVec<Modifier>::from(
                                p.allocator, {Modifier{abstract_span, ModifierKind::Abstract}}),
                            ModifierFlags::ABSTRACT};
        std::uint32_t class_start = decorated_here ? decorated_start : abstract_span.start;
        value = ExportDefaultValue::from_class_declaration(
            p.parse_class(class_start, ClassType::ClassDeclaration, modifiers, decorators).ptr);
        done = true;
      } else if (kind == Kind::Async && next.kind == Kind::Function) {
        report_decorators_not_valid(p, decorators);
        std::uint32_t function_start = p.cur_start();
        p.advance(Kind::Async);
        value = ExportDefaultValue::from_function_declaration(
            p.parse_function_declaration(function_start, true, FunctionKind::DefaultExport).ptr);
        done = true;
      } else if (kind == Kind::Interface) {
        report_decorators_not_valid(p, decorators);
        Declaration declaration =
            p.parse_declaration(p.cur_start(), Modifiers::none(), p.new_vec<Decorator>());
        // Any token on the same line as `interface` leads here, so parse_declaration may come back
        // with something else. A placeholder then fills the value, since the export node needs
        // one.
        if (declaration.is_ts_interface_declaration()) {
          value = ExportDefaultValue::from_ts_interface_declaration(
              declaration.as_ts_interface_declaration());
        } else {
          value = ExportDefaultValue::from(p.placeholder<Expression>());
        }
        done = true;
      }
    }
  }

  // What remains is a plain class, a plain function or an expression, and decorators are reported
  // for the last two. Only the expression ends with asi, because a class or function declaration
  // needs no semicolon.
  if (!done) {
    if (p.at(Kind::Class)) {
      std::uint32_t class_start = decorated_here ? decorated_start : p.cur_start();
      value = ExportDefaultValue::from_class_declaration(
          p.parse_class(class_start, ClassType::ClassDeclaration, Modifiers::none(), decorators)
              .ptr);
    } else {
      report_decorators_not_valid(p, decorators);
      if (p.at(Kind::Function)) {
        value = ExportDefaultValue::from_function_declaration(
            p.parse_function_declaration(p.cur_start(), false, FunctionKind::DefaultExport).ptr);
      } else {
        value = ExportDefaultValue::from(p.parse_assignment_expression_with_in());
        p.asi();
      }
    }
  }

  // This covers the plain and the `async` function alike, as both are stored under the same tag.
  // The payload test keeps the write off an absent node.
  if (no_side_effects && value.tag == ExportDefaultValue::Tag::FunctionDeclaration &&
      value.payload != 0) {
    value.as_function_declaration()->pure = true;
  }

  ExportDefaultDeclaration* declaration = p.build(
      [&] { return ExportDefaultDeclaration{.span = p.end_span(start), .declaration = value}; });
  if (top_level) {
    // For `export default foo;` the entry's span is `foo`, its statement span runs from `start`,
    // the exported name is `default` placed at that keyword, and the local name is `foo`. The
    // module request is zero because a default export has no `from`.
    p.module_record_builder.append_export_entry(
        ExportEntry{.span = value.span(),
                    .statement_span = declaration->span,
                    .module_request = NameSpan::zero(),
                    .import_name = ExportImportName::none(),
                    .export_name = ExportExportName::default_(default_span),
                    .local_name = default_local_name(value),
                    .is_type = is_type_only_declaration(value)});
    p.module_record_builder.set_has_module_syntax();
  }
  return Statement::from(declaration);
}

Statement parse_export_all(Parser& p, std::uint32_t start, bool top_level) {
  // Takes `type` away if it is there, which leaves `*` as the current token for the next step: the
  // caller comes here only at `*` or at `type` followed by `*`.
  ImportOrExportKind kind = parse_import_or_export_kind(p);
  p.advance(Kind::Star);
  ModuleExportName exported = ModuleExportName::absent();
  if (p.at(Kind::As)) {
    p.advance(Kind::As);
    exported = p.parse_module_export_name();
  }
  p.expect(Kind::From);
  StringLiteral source = parse_export_source(p);
  ArenaBox<WithClause> attributes = p.parse_with_clause();
  p.asi();
  ExportAllDeclaration* declaration = p.build([&] {
    return ExportAllDeclaration{.span = p.end_span(start),
                                .exported = exported,
                                .source = source,
                                .attributes = attributes,
                                .exportKind = kind};
  });
  if (top_level) {
    ModuleRecordBuilder& builder = p.module_record_builder;
    const bool is_type = kind == ImportOrExportKind::Type;
    NameSpan request = module_request_of(source);
    NameSpan exported_name = NameSpan::zero();
    if (!exported.is_absent()) {
      exported_name = NameSpan::of(exported.span(), exported.is_string_literal()
                                                        ? exported.string_literal.value
                                                        : exported.identifier_name.name);
    }
    // The presence of a name decides the entry. `export * from "m"` imports all but the default
    // and has no export name of its own; `export * as ns from "m"` imports everything, the default
    // included, under the one name `ns`.
    builder.append_export_entry(
        ExportEntry{.span = declaration->span,
                    .statement_span = declaration->span,
                    .module_request = request,
                    .import_name = exported.is_absent() ? ExportImportName::all_but_default()
                                                        : ExportImportName::all(),
                    .export_name = exported.is_absent() ? ExportExportName::none()
                                                        : ExportExportName::name(exported_name),
                    .local_name = ExportLocalName::none(),
                    .is_type = is_type});
    // A bare star adds no binding, as the names it passes on are known only from the other module.
    if (!exported.is_absent()) builder.add_export_binding(exported_name.name, exported_name.span);
    builder.add_requested_module(request.name, RequestedModule{.statement_span = declaration->span,
                                                               .span = source.span,
                                                               .is_type = is_type,
                                                               .is_import = false});
    builder.set_has_module_syntax();
  }
  return Statement::from(declaration);
}

Statement parse_export_import(Parser& p, bool top_level, std::uint32_t start) {
  std::uint32_t import_start = p.cur_start();
  p.advance(Kind::Import);
  // The import is parsed with top_level false, and the real flag goes to finish_export_declaration
  // instead, which enters `export import a = b.c` as an export.
  Statement statement = p.parse_import_declaration(import_start, /*top_level=*/false);
  // Of the import declarations only the `import a = b` form may follow `export`; a full one such
  // as `export import x from "m"` ends the parse with an error.
  if (statement.is_import_declaration()) {
    return p.fatal_error<Statement>(diagnostics::unexpected_export(statement.span()));
  }
  if (!statement.is_ts_import_equals_declaration()) return statement;
  return Statement::from(finish_export_declaration(p, top_level, start, statement.as_declaration(),
                                                   ImportOrExportKind::Value));
}

Statement parse_export_assignment(Parser& p, std::uint32_t start, bool top_level) {
  p.advance(Kind::Assign);
  Expression expression = p.parse_assignment_expression_with_in();
  p.asi();
  // `export = x` makes the source a module but gives no named export, so no export entry is added.
  if (top_level) p.module_record_builder.set_has_module_syntax();
  return Statement::from(p.build(
      [&] { return TSExportAssignment{.span = p.end_span(start), .expression = expression}; }));
}

Statement parse_namespace_export(Parser& p, std::uint32_t start, bool top_level) {
  p.expect(Kind::As);
  p.expect(Kind::Namespace);
  IdentifierName id{.span = Span{0, 0}, .name = ArenaStr::empty_string()};
  if (kind_is_identifier_name(p.cur_kind())) {
    id = IdentifierName{.span = p.cur_span(), .name = p.str(p.current_string_value())};
    p.bump_any();
  } else {
    p.set_unexpected();
  }
  p.asi();
  if (top_level) p.module_record_builder.set_has_module_syntax();
  return Statement::from(
      p.build([&] { return TSNamespaceExportDeclaration{.span = p.end_span(start), .id = id}; }));
}

Statement parse_decorated_export(Parser& p, std::uint32_t start, ArenaVec<Decorator> decorators,
                                 bool top_level) {
  // The start is taken at the first `@` after `export`, so the class spans its own decorators.
  // Modifiers are read after them and before `class`, the order in `export @d abstract class C
  // {}`.
  std::uint32_t class_start = p.cur_start();
  decorators = join_decorators(p, decorators);
  Modifiers modifiers = p.parse_class_element_modifiers(/*allow_const=*/false,
                                                        /*stop_at_static_block=*/false);
  ArenaBox<Class> class_ =
      p.parse_class(class_start, ClassType::ClassDeclaration, modifiers, decorators);
  return Statement::from(finish_export_declaration(
      p, top_level, start, Declaration::from(class_.ptr), ImportOrExportKind::Value));
}

}  // namespace

// Runs with `export` current and picks the form from the token after it. Decorators belong to
// classes, so the branches that cannot yield one report them first and the others hand them on.
// Lookahead leaves `type` and `as` unconsumed, for the chosen form's own parser to take.
Statement Parser::parse_export_declaration(std::uint32_t start, ArenaVec<Decorator> decorators,
                                           StatementContext statement_context) {
  const bool top_level = statement_context == StatementContext::TopLevelStatementList;
  advance(Kind::Export);
  switch (cur_kind()) {
    case Kind::Default:
      return parse_export_default(*this, start, decorators, top_level);
    case Kind::Star:
      report_decorators_not_valid(*this, decorators);
      return parse_export_all(*this, start, top_level);
    case Kind::LCurly:
      report_decorators_not_valid(*this, decorators);
      return Statement::from(parse_export_named_specifiers(*this, start, top_level).ptr);
    case Kind::At:
      return parse_decorated_export(*this, start, decorators, top_level);
    case Kind::Import:
      report_decorators_not_valid(*this, decorators);
      return parse_export_import(*this, top_level, start);
    case Kind::Type:
      // `export type { A }` and `export type * from "m"` are handled here. `export type T =
      // string` has neither `{` nor `*` next and goes on to the declaration path below, as does
      // `type` outside TypeScript.
      if (is_ts) {
        Kind next = lexer.lookahead().kind;
        if (next == Kind::LCurly) {
          report_decorators_not_valid(*this, decorators);
          return Statement::from(parse_export_named_specifiers(*this, start, top_level).ptr);
        }
        if (next == Kind::Star) {
          report_decorators_not_valid(*this, decorators);
          return parse_export_all(*this, start, top_level);
        }
      }
      break;
    case Kind::Assign:
      if (is_ts) {
        report_decorators_not_valid(*this, decorators);
        return parse_export_assignment(*this, start, top_level);
      }
      break;
    case Kind::As:
      if (is_ts && lexer.lookahead().kind == Kind::Namespace) {
        report_decorators_not_valid(*this, decorators);
        return parse_namespace_export(*this, start, top_level);
      }
      break;
    default:
      break;
  }
  return Statement::from(parse_exported_declaration(*this, start, decorators, top_level).ptr);
}

namespace {

ArenaBox<ExportNamedDeclaration> parse_export_named_specifiers(Parser& p, std::uint32_t start,
                                                               bool top_level) {
  ImportOrExportKind kind = parse_import_or_export_kind(p);
  const bool type_only = kind == ImportOrExportKind::Type;
  Span open = p.cur_span();
  p.expect(Kind::LCurly);
  ArenaVec<ExportSpecifier> specifiers = p.new_vec<ExportSpecifier>();
  {
    ContextGuard context_guard(p);
    // The names in the braces are not read under the rules of the surrounding code, so all context
    // flags are dropped for them. The guard's block closes before the `}` is expected, which gives
    // `from` and what follows the old context back.
    p.context = ParserContext::None;
    parse_delimited_list<ListStop::EofOnly>(
        p, Kind::RCurly, open, [&] { specifiers.push(make_export_specifier(p, type_only)); });
  }
  p.expect(Kind::RCurly);

  StringLiteral source = StringLiteral::absent();
  ArenaBox<WithClause> attributes{nullptr};
  if (p.at(Kind::From)) {
    p.advance(Kind::From);
    // Anything but a string after `from` is an error, not an export
    // without a source.
    source = parse_export_source(p);
    // After a fatal error the lexer has jumped ahead, so there is no clause left to read.
    if (!p.has_fatal_error()) attributes = p.parse_with_clause();
  }
  // Only `export { a }` refers to bindings here. In `export { default } from "m"` the local names
  // belong to the other module, so a reserved word is fine and must not be turned into a
  // reference.
  if (source.is_absent()) resolve_local_names(p, specifiers);
  p.asi();

  return ArenaBox<ExportNamedDeclaration>{
      finish_export_named(p, top_level,
                          ExportNamedDeclaration{.span = p.end_span(start),
                                                 .declaration = Declaration::absent(),
                                                 .specifiers = specifiers,
                                                 .source = source,
                                                 .attributes = attributes,
                                                 .exportKind = kind})};
}

ArenaBox<ExportNamedDeclaration> parse_exported_declaration(Parser& p, std::uint32_t start,
                                                            ArenaVec<Decorator> decorators,
                                                            bool top_level) {
  // The declaration begins after `export`, while the export node begins at `start`: in `export
  // const a = 1` the two are 7 apart.
  std::uint32_t declaration_start = p.cur_start();
  Declaration declaration = Declaration::absent();
  {
    ContextGuard context_guard(p);
    Modifiers modifiers = Modifiers::none();
    if (p.is_ts) {
      modifiers = p.parse_statement_modifiers();
      // The Ambient flag lifts the need for an initializer, so `export declare const a: number;`
      // gets past check_missing_initializer. It has to be set before parse_declaration runs and
      // must not outlast it, hence the guard around both.
      if (modifiers.contains(ModifierKind::Declare)) p.set_context(ParserContext::Ambient, true);
    }
    declaration = p.parse_declaration(declaration_start, modifiers, ensure_list(p, decorators));
  }
  return ArenaBox<ExportNamedDeclaration>{finish_export_declaration(
      p, top_level, start, declaration,
      is_type_declaration(declaration) ? ImportOrExportKind::Type : ImportOrExportKind::Value)};
}

ImportOrExportKind parse_import_or_export_kind(Parser& p) {
  if (!p.is_ts || !p.at(Kind::Type)) return ImportOrExportKind::Value;
  Kind next = p.lexer.lookahead().kind;
  // The next token tells the keyword from a name, except for `from`: in `type from "m"` the name
  // is `type`, while in `type from from "m"` the keyword is followed by a name `from`. Hence the
  // second look ahead. If it is not the keyword, nothing is consumed.
  bool type_keyword = next == Kind::LCurly || next == Kind::Star || next == Kind::Ident ||
                      next == Kind::Async || kind_in(next, Kind::Get, Kind::Override) ||
                      (next == Kind::From && p.is_token_after_next_from());
  if (!type_keyword) return ImportOrExportKind::Value;
  p.advance(Kind::Type);
  return ImportOrExportKind::Type;
}

}  // namespace

}  // namespace zyf
