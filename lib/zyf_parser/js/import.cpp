// Import declarations: every clause form, the `source` and `defer` phases,
// TypeScript `import type`, and the pieces the export parser shares with
// them: specifier names, module export names and import attributes.
#include "zyf_ast/queries.h"
#include "zyf_parser/delimited_list.h"
#include "zyf_parser/diagnostics.h"
#include "zyf_parser/js/module_internal.h"
#include "zyf_parser/parser.h"

namespace zyf {

namespace {

ImportAttribute parse_import_attribute(Parser& p);
ArenaBox<ImportNamespaceSpecifier> parse_import_namespace_specifier(Parser& p);

}  // namespace

namespace module_syntax {

StringLiteral empty_string_literal() {
  return StringLiteral{.span = Span{0, 0},
                       .value = ArenaStr::empty_string(),
                       .raw = ArenaStr::empty_string(),
                       .lone_surrogates = 0};
}

void report_decorators_not_valid(Parser& p, const ArenaVec<Decorator>& decorators) {
  for (const Decorator& decorator : decorators) {
    p.push_error(diagnostics::decorators_not_valid_here(decorator.span));
  }
}

namespace {

// Reads a name and remembers the kind of its token.
ModuleExportName read_name(Parser& p, Kind& kind) {
  kind = p.cur_kind();
  return p.parse_module_export_name();
}

// `as` read as syntax between two names.
void eat_as_keyword(Parser& p) { p.advance(Kind::As); }

}  // namespace

Specifier parse_import_or_export_specifier(Parser& p) {
  Specifier s{};
  s.start = p.cur_start();
  s.alias = ModuleExportName::absent();
  s.alias_kind = Kind::Eof;
  Token first_token = p.token;
  s.first = read_name(p, s.first_kind);

  if (p.is_ts && first_token.kind == Kind::Type && s.first.is_identifier_name()) {
    // `type` may be a modifier: the names after it decide.
    if (is_module_export_name_start(p.cur_kind())) {
      if (p.at(Kind::As)) {
        Token as_token = p.token;
        Kind as_kind;
        ModuleExportName as_name = read_name(p, as_kind);
        if (p.at(Kind::As)) {
          Kind second_as_kind;
          Token second_as = p.token;
          ModuleExportName second_as_name = read_name(p, second_as_kind);
          if (is_module_export_name_start(p.cur_kind())) {
            // type as as B: `as` imported under B.
            if (second_as.escaped) p.report_escaped_keyword(second_as.span());
            s.type_only = true;
            s.first = as_name;
            s.first_kind = as_kind;
            s.alias = read_name(p, s.alias_kind);
          } else {
            // type as as: `type` under the name `as`.
            if (as_token.escaped) p.report_escaped_keyword(as_token.span());
            s.alias = second_as_name;
            s.alias_kind = second_as_kind;
          }
        } else if (is_module_export_name_start(p.cur_kind())) {
          // type as B: `type` under B.
          if (as_token.escaped) p.report_escaped_keyword(as_token.span());
          s.alias = read_name(p, s.alias_kind);
        } else {
          // type as: the name `as`, type-only.
          s.type_only = true;
          s.first = as_name;
          s.first_kind = as_kind;
        }
      } else {
        // type A [as B]
        s.type_only = true;
        s.first = read_name(p, s.first_kind);
        if (p.at(Kind::As)) {
          eat_as_keyword(p);
          s.alias = read_name(p, s.alias_kind);
        }
      }
    }
    if (s.type_only) {
      s.type_span = first_token.span();
      if (first_token.escaped) p.report_escaped_keyword(first_token.span());
    }
    return s;
  }

  if (p.at(Kind::As)) {
    eat_as_keyword(p);
    s.alias = read_name(p, s.alias_kind);
  }
  return s;
}

}  // namespace module_syntax

using module_syntax::empty_string_literal;
using module_syntax::is_reserved_keyword;

namespace {

// A candidate for the default binding right after `import`: an identifier,
// `await`, or a contextual keyword.
bool is_default_binding_start(Kind kind) { return kind_is_identifier_like(kind); }

// The text of a module export name: the identifier's name or the string's value.
ArenaStr name_text(const ModuleExportName& name) {
  switch (name.tag) {
    case ModuleExportName::Tag::IdentifierName:
      return name.identifier_name.name;
    case ModuleExportName::Tag::IdentifierReference:
      return name.identifier_reference.name;
    case ModuleExportName::Tag::StringLiteral:
      return name.string_literal.value;
    default:
      return ArenaStr::empty_string();
  }
}

// The name of the binding an import specifier makes. A string in its place
// is an error, and its value stands as the name only where it is text a
// name could hold: the writers copy names as they stand, so a quote, a
// backslash, a control character or a lone surrogate in the value would
// break the JSON text. Otherwise the name is empty; the value is still the
// imported name's.
ArenaStr binding_name(const ModuleExportName& name) {
  if (!name.is_string_literal()) return name_text(name);
  const StringLiteral& literal = name.string_literal;
  if (literal.lone_surrogates != 0) return ArenaStr::empty_string();
  const std::string_view value = literal.value.view();
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == '"' || byte == '\\') return ArenaStr::empty_string();
  }
  return literal.value;
}

ImportDeclarationSpecifier make_import_specifier(Parser& p, bool type_only_statement) {
  module_syntax::Specifier s = module_syntax::parse_import_or_export_specifier(p);
  if (type_only_statement && s.type_only) {
    p.push_error(diagnostics::type_modifier_in_type_import(s.type_span));
  }
  const bool aliased = !s.alias.is_absent();
  const ModuleExportName& local_name = aliased ? s.alias : s.first;
  const Kind local_kind = aliased ? s.alias_kind : s.first_kind;
  Span local_span = local_name.span();
  if (local_name.is_string_literal()) {
    p.push_error(diagnostics::identifier_expected(local_span));
  } else if (local_kind == Kind::Await || is_reserved_keyword(local_kind) ||
             kind_in(local_kind, Kind::Yield, Kind::Null)) {
    p.push_error(diagnostics::reserved_word(local_span, kind_to_str(local_kind)));
  }
  BindingIdentifier local{.span = local_span, .name = binding_name(local_name), .symbol_id = 0};
  ImportSpecifier* node = p.build([&] {
    return ImportSpecifier{
        .span = p.end_span(s.start),
        .imported = s.first,
        .local = local,
        .importKind = s.type_only ? ImportOrExportKind::Type : ImportOrExportKind::Value};
  });
  return ImportDeclarationSpecifier::from(node);
}

// The braces of a named-import list, appended to `specifiers`.
void parse_named_imports(Parser& p, ArenaVec<ImportDeclarationSpecifier>& specifiers,
                         bool type_only_statement) {
  Span open = p.cur_span();
  p.expect(Kind::LCurly);
  ContextGuard context_guard(p);
  p.context = ParserContext::None;
  parse_delimited_list<ListStop::EofOnly>(p, Kind::RCurly, open, [&] {
    specifiers.push(make_import_specifier(p, type_only_statement));
  });
  p.expect(Kind::RCurly);
}

ImportDeclarationSpecifier default_specifier(Parser& p, const BindingIdentifier& binding) {
  return ImportDeclarationSpecifier::from(
      p.build([&] { return ImportDefaultSpecifier{.span = binding.span, .local = binding}; }));
}

void record_import(Parser& p, const ImportDeclaration& declaration) {
  ModuleRecordBuilder& builder = p.module_record_builder;
  const bool type_import = declaration.importKind == ImportOrExportKind::Type;
  NameSpan request = module_request_of(declaration.source);
  for (const ImportDeclarationSpecifier& specifier : declaration.specifiers) {
    ImportEntry entry{.statement_span = declaration.span,
                      .module_request = request,
                      .import_name = ImportImportName::namespace_object(),
                      .local_name = NameSpan::zero(),
                      .is_type = type_import};
    switch (specifier.tag) {
      case ImportDeclarationSpecifier::Tag::ImportSpecifier: {
        const ImportSpecifier& s = *specifier.as_import_specifier();
        entry.import_name =
            ImportImportName::name(NameSpan::of(s.imported.span(), name_text(s.imported)));
        entry.local_name = NameSpan::of(s.local.span, s.local.name);
        entry.is_type = type_import || s.importKind == ImportOrExportKind::Type;
        break;
      }
      case ImportDeclarationSpecifier::Tag::ImportDefaultSpecifier: {
        const ImportDefaultSpecifier& s = *specifier.as_import_default_specifier();
        entry.import_name = ImportImportName::default_(s.span);
        entry.local_name = NameSpan::of(s.local.span, s.local.name);
        break;
      }
      case ImportDeclarationSpecifier::Tag::ImportNamespaceSpecifier: {
        const ImportNamespaceSpecifier& s = *specifier.as_import_namespace_specifier();
        entry.local_name = NameSpan::of(s.local.span, s.local.name);
        break;
      }
    }
    builder.append_import_entry(entry);
  }
  builder.add_requested_module(request.name, RequestedModule{.statement_span = declaration.span,
                                                             .span = declaration.source.span,
                                                             .is_type = type_import,
                                                             .is_import = true});
  builder.set_has_module_syntax();
}

// What the words after `import` said, before the clause's braces or `*`.
struct ImportHead {
  ImportPhase phase = ImportPhase::Absent;
  bool type_only = false;
  // The default binding; `has_binding` stays true when its reading failed.
  BindingIdentifier binding = BindingIdentifier::absent();
  bool has_binding = false;
  // `import source from 'm'` and `import type from 'm'`: the `from` that
  // ended the clause has been read already.
  bool from_read = false;

  void drop_binding() {
    binding = BindingIdentifier::absent();
    has_binding = false;
  }
};

// `source` read as the default binding, with what follows it: a source
// phase import of one default binding, or `source` as the binding's name.
void read_source_phase(Parser& p, const Token& first, ImportHead& head) {
  Kind next = p.cur_kind();
  if (is_default_binding_start(next) && next != Kind::From) {
    if (first.escaped) p.report_escaped_keyword(first.span());
    head.binding = p.parse_binding_identifier();
    head.phase = ImportPhase::Source;
    if (!p.at(Kind::From)) p.set_expect_error(Kind::From);
  } else if (next == Kind::From) {
    Token from = p.token;
    BindingIdentifier from_binding = p.parse_binding_identifier();
    if (p.at(Kind::Str)) {
      if (from.escaped) p.report_escaped_keyword(from.span());
      head.from_read = true;
    } else if (p.at(Kind::From)) {
      if (first.escaped) p.report_escaped_keyword(first.span());
      head.binding = from_binding;
      head.phase = ImportPhase::Source;
    }
  } else if (next == Kind::LCurly || next == Kind::Star) {
    if (first.escaped) p.report_escaped_keyword(first.span());
    p.push_error(diagnostics::source_phase_import_single_default(first.span()));
    head.phase = ImportPhase::Source;
    head.drop_binding();
  }
}

// `defer` read as the default binding: a deferred import takes only a
// namespace, so named and default bindings are reported and kept.
void read_defer_phase(Parser& p, const Token& first, ImportHead& head) {
  Kind next = p.cur_kind();
  if (next == Kind::Star) {
    if (first.escaped) p.report_escaped_keyword(first.span());
    head.phase = ImportPhase::Defer;
    head.drop_binding();
  } else if (next == Kind::LCurly) {
    if (first.escaped) p.report_escaped_keyword(first.span());
    p.push_error(diagnostics::deferred_import_named(first.span()));
    head.phase = ImportPhase::Defer;
    head.drop_binding();
  } else if (is_default_binding_start(next) && next != Kind::From && next != Kind::As) {
    if (first.escaped) p.report_escaped_keyword(first.span());
    p.push_error(diagnostics::deferred_import_default(first.span()));
    head.binding = p.parse_binding_identifier();
    head.phase = ImportPhase::Defer;
  }
}

// `type` read as the default binding in TypeScript: `import type` before
// the clause, or `type` as the binding's name (`import type from 'm'`).
void read_type_modifier(Parser& p, const Token& first, ImportHead& head) {
  Kind next = p.cur_kind();
  if (next == Kind::Star || next == Kind::LCurly) {
    if (first.escaped) p.report_escaped_keyword(first.span());
    head.type_only = true;
    head.drop_binding();
  } else if (is_default_binding_start(next)) {
    if (next == Kind::From && p.lexer.lookahead().kind == Kind::Str) {
      if (p.token.escaped) p.report_escaped_keyword(p.token.span());
      p.advance(Kind::From);
      head.from_read = true;
    } else {
      if (first.escaped) p.report_escaped_keyword(first.span());
      head.type_only = true;
      head.binding = p.parse_binding_identifier();
    }
  }
}

struct ImportClause {
  ArenaVec<ImportDeclarationSpecifier> specifiers = ArenaVec<ImportDeclarationSpecifier>::none();
  bool expect_from = true;
};

// The bindings after the head: the default one, then named imports or a
// namespace; none before a bare source (`import 'm'`).
ImportClause parse_import_clause(Parser& p, const Token& first, const ImportHead& head) {
  ImportClause clause;
  if (p.at(Kind::Str)) {
    if (head.from_read) {
      clause.specifiers = p.new_vec<ImportDeclarationSpecifier>();
      clause.specifiers.push(default_specifier(p, head.binding));
    } else if (head.has_binding) {
      p.set_expect_error(Kind::From);
    }
    clause.expect_from = false;
    return clause;
  }
  ArenaVec<ImportDeclarationSpecifier>& specifiers = clause.specifiers;
  specifiers = p.new_vec<ImportDeclarationSpecifier>();
  if (head.has_binding) {
    specifiers.push(default_specifier(p, head.binding));
    if (p.at(Kind::Comma)) {
      p.advance(Kind::Comma);
      if (p.at(Kind::LCurly)) {
        parse_named_imports(p, specifiers, head.type_only);
      } else if (p.at(Kind::Star)) {
        specifiers.push(ImportDeclarationSpecifier::from(parse_import_namespace_specifier(p).ptr));
      } else {
        p.set_unexpected();
      }
      // `import type A, { B }`: which of the two would be the type?
      if (head.type_only) {
        p.push_error(diagnostics::type_import_default_and_named(p.end_span(first.span().start)));
      }
    }
  } else if (p.at(Kind::LCurly)) {
    parse_named_imports(p, specifiers, head.type_only);
  } else if (p.at(Kind::Star)) {
    specifiers.push(ImportDeclarationSpecifier::from(parse_import_namespace_specifier(p).ptr));
  }
  // TypeScript reads `import type` with nothing after the default `type`
  // as an incomplete type import: the source must follow at once.
  if (p.is_ts && !head.type_only && specifiers.size() == 1 &&
      specifiers[0].is_import_default_specifier() &&
      specifiers[0].as_import_default_specifier()->local.span.source_text(p.source_text) ==
          "type") {
    if (!p.at(Kind::Str)) p.set_unexpected();
    clause.expect_from = false;
  }
  return clause;
}

}  // namespace

Statement Parser::parse_import_declaration(std::uint32_t start, bool top_level) {
  // The word after `import` is read as a default binding first; whether it
  // was a phase or `type` is decided by what follows it.
  const Token first = token;
  ImportHead head;
  if (is_default_binding_start(first.kind)) head.binding = parse_binding_identifier();
  head.has_binding = !head.binding.is_absent();

  if (head.has_binding && at(Kind::Assign)) {
    return Statement::from(
        parse_ts_import_equals_declaration(ImportOrExportKind::Value, head.binding, start));
  }
  if (head.has_binding) {
    if (first.kind == Kind::Source) {
      read_source_phase(*this, first, head);
    } else if (first.kind == Kind::Defer) {
      read_defer_phase(*this, first, head);
    } else if (first.kind == Kind::Type && is_ts) {
      read_type_modifier(*this, first, head);
      // `import type A = require('m')`.
      if (head.type_only && head.has_binding && at(Kind::Assign)) {
        return Statement::from(
            parse_ts_import_equals_declaration(ImportOrExportKind::Type, head.binding, start));
      }
    }
  }

  ImportClause clause = parse_import_clause(*this, first, head);
  if (clause.expect_from) expect(Kind::From);

  StringLiteral source = empty_string_literal();
  if (at(Kind::Str)) {
    source = current_string_literal();
    bump_any();
  } else {
    set_unexpected();
  }

  ArenaBox<WithClause> attributes = parse_with_clause();
  asi();

  ImportDeclaration* declaration = build([&] {
    return ImportDeclaration{
        .span = end_span(start),
        .specifiers = clause.specifiers,
        .source = source,
        .attributes = attributes,
        .phase = head.phase,
        .importKind = head.type_only ? ImportOrExportKind::Type : ImportOrExportKind::Value};
  });
  if (top_level) record_import(*this, *declaration);
  return Statement::from(declaration);
}

namespace {

ArenaBox<ImportNamespaceSpecifier> parse_import_namespace_specifier(Parser& p) {
  std::uint32_t start = p.cur_start();
  p.advance(Kind::Star);
  p.expect(Kind::As);
  BindingIdentifier local = p.parse_binding_identifier();
  return ArenaBox<ImportNamespaceSpecifier>{
      p.build([&] { return ImportNamespaceSpecifier{.span = p.end_span(start), .local = local}; })};
}

}  // namespace

ModuleExportName Parser::parse_module_export_name() {
  if (at(Kind::Str)) {
    StringLiteral literal = current_string_literal();
    if (token.lone_surrogates || !has_no_lone_surrogate_escape(literal)) {
      push_error(diagnostics::export_lone_surrogate(literal.span));
    }
    bump_any();
    return ModuleExportName::from(literal);
  }
  if (kind_is_identifier_name(cur_kind())) {
    IdentifierName name{.span = cur_span(), .name = str(current_string_value())};
    bump_any();
    return ModuleExportName::from(name);
  }
  set_unexpected();
  return ModuleExportName::from(
      IdentifierName{.span = Span{0, 0}, .name = ArenaStr::empty_string()});
}

ArenaBox<WithClause> Parser::parse_with_clause() {
  WithClauseKeyword keyword;
  if (at(Kind::With)) {
    keyword = WithClauseKeyword::With;
  } else if (at(Kind::Assert) && !token.is_on_new_line) {
    keyword = WithClauseKeyword::Assert;
  } else {
    return ArenaBox<WithClause>{nullptr};
  }
  advance(cur_kind());
  std::uint32_t start = cur_start();
  Span open = cur_span();
  expect(Kind::LCurly);
  ArenaVec<ImportAttribute> attributes = new_vec<ImportAttribute>();
  {
    ContextGuard context_guard(*this);
    context = ParserContext::None;
    parse_delimited_list<ListStop::EofOnly>(
        *this, Kind::RCurly, open, [&] { attributes.push(parse_import_attribute(*this)); });
  }
  expect(Kind::RCurly);

  if (attributes.size() > 1) {
    // Each repeated key is paired with the latest earlier one.
    NameMap<Span> seen;
    for (const ImportAttribute& attribute : attributes) {
      std::string_view key = attribute.key.is_string_literal()
                                 ? attribute.key.string_literal.value.view()
                                 : attribute.key.identifier.name.view();
      Span span = attribute.key.span();
      auto [it, inserted] = seen.try_emplace(key, span);
      if (!inserted) {
        push_error(diagnostics::redeclaration(key, it->second, span));
        it->second = span;
      }
    }
  }
  return ArenaBox<WithClause>{build([&] {
    return WithClause{.span = end_span(start), .with_entries = attributes, .keyword = keyword};
  })};
}

namespace {

ImportAttribute parse_import_attribute(Parser& p) {
  std::uint32_t start = p.cur_start();
  ImportAttributeKey key;
  if (p.at(Kind::Str)) {
    key = ImportAttributeKey::from(p.current_string_literal());
    p.bump_any();
  } else if (kind_is_identifier_name(p.cur_kind())) {
    key = ImportAttributeKey::from(
        IdentifierName{.span = p.cur_span(), .name = p.str(p.current_string_value())});
    p.bump_any();
  } else {
    return p.unexpected<ImportAttribute>();
  }
  p.expect(Kind::Colon);
  if (!p.at(Kind::Str)) {
    return p.fatal_error<ImportAttribute>(
        diagnostics::import_attribute_value_not_string(p.cur_span()));
  }
  StringLiteral value = p.current_string_literal();
  p.bump_any();
  return ImportAttribute{.span = p.end_span(start), .key = key, .value = value};
}

}  // namespace

}  // namespace zyf
