// Namespaces and modules (dotted names, string names, bodies), `global`
// augmentations, and `import x = require('m')` / `import x = a.b`.
#include <string_view>
#include <vector>

#include "zyf_parser/diagnostics.h"
#include "zyf_parser/parser.h"
#include "zyf_parser/ts/ts_internal.h"

namespace zyf {

namespace {

TSModuleBlock parse_ts_module_block(Parser& p);

// Each part of the entity name of `import x = a.b` that is a reserved word
// (`this`, `if`, `default`, ...) is reported, in source order: the name is
// read as a value, and a reserved word names none.
void check_entity_name_parts(Parser& p, TSTypeName name) {
  struct Part {
    Span span;
    std::string_view word;
  };
  // Reserved parts are gathered first and reported afterwards because the walk runs backwards. For
  // `Y.default.class` it meets `class`, then `default`, then `Y`, and stores the first two in that
  // order. The reversed loop at the end then reports `default` before `class`.
  std::vector<Part> reserved;
  const auto check = [&](Span span, std::string_view word) {
    // Contextual keywords such as `async`, `type` and `of` are identifier-like and pass. An empty
    // word is skipped before the keyword lookup.
    if (!word.empty() && !kind_is_identifier_like(match_keyword(word)))
      reserved.push_back({span, word});
  };
  // The chain nests to the left: its parts are met from the last one.
  while (name.tag == TSTypeNameTag::TSQualifiedName) {
    const TSQualifiedName& qualified = *name.as_ts_qualified_name();
    check(qualified.right.span, qualified.right.name.view());
    name = qualified.left;
  }
  if (name.tag == TSTypeNameTag::ThisExpression) {
    // A leading `this` has its own node kind with no name to check, so it is added directly. It is
    // the leftmost part, so it is stored last and reported first.
    reserved.push_back({name.as_this_expression()->span, "this"});
  } else {
    check(name.as_identifier_reference()->span, name.as_identifier_reference()->name.view());
  }
  for (auto part = reserved.rbegin(); part != reserved.rend(); ++part) {
    p.push_error(diagnostics::reserved_word(part->span, part->word));
  }
}

}  // namespace

// Handles one name per call and recurses at each dot, so `namespace A.B {}` becomes a declaration
// of `A` whose body is a declaration of `B`, and only `B` holds the block. The guard is needed
// because the recursion is as deep as the dotted name is long. Past the limit the id is a
// placeholder and the body stays absent, but each level still returns a node.
ArenaBox<TSModuleDeclaration> Parser::parse_ts_module_declaration(std::uint32_t start,
                                                                  bool is_namespace,
                                                                  const Modifiers& modifiers) {
  DepthGuard guard(*this);
  BindingIdentifier id =
      guard.exceeded() ? placeholder<BindingIdentifier>() : parse_binding_identifier();
  TSModuleBody body = TSModuleBody::absent();
  if (guard.exceeded()) {
    // Nothing more is read after the nesting limit.
  } else if (at(Kind::Dot)) {
    advance(Kind::Dot);
    // Inner names start at their own token and get no modifiers, so in `declare namespace A.B {}`
    // only `A` has `declare` set. `is_namespace` is passed down, which gives every level the same
    // kind.
    body = TSModuleBody::from(
        parse_ts_module_declaration(cur_start(), is_namespace, Modifiers::none()).ptr);
  } else {
    body = TSModuleBody::from(alloc(parse_ts_module_block(*this)));
  }
  verify_modifiers(modifiers, ModifierFlags::DECLARE, true);
  return ArenaBox<TSModuleDeclaration>{build([&] {
    return TSModuleDeclaration{
        .span = end_span(start),
        .id = TSModuleDeclarationName::from(id),
        .body = body,
        .scope_id = 0,
        .kind = is_namespace ? TSModuleDeclarationKind::Namespace : TSModuleDeclarationKind::Module,
        .declare = modifiers.contains(ModifierKind::Declare)};
  })};
}

ArenaBox<TSModuleDeclaration> Parser::parse_ts_ambient_module_declaration(
    std::uint32_t start, const Modifiers& modifiers) {
  StringLiteral id = parse_string_literal();
  TSModuleBody body = TSModuleBody::absent();
  // The block is optional for a string name: `declare module "m";` ends as a statement and leaves
  // the body absent.
  if (at(Kind::LCurly)) {
    body = TSModuleBody::from(alloc(parse_ts_module_block(*this)));
  } else {
    asi();
  }
  verify_modifiers(modifiers, ModifierFlags::DECLARE, true);
  return ArenaBox<TSModuleDeclaration>{build([&] {
    return TSModuleDeclaration{.span = end_span(start),
                               .id = TSModuleDeclarationName::from(id),
                               .body = body,
                               .scope_id = 0,
                               .kind = TSModuleDeclarationKind::Module,
                               .declare = modifiers.contains(ModifierKind::Declare)};
  })};
}

ArenaBox<TSGlobalDeclaration> Parser::parse_ts_global_declaration(std::uint32_t start,
                                                                  const Modifiers& modifiers) {
  // Taken before `expect` moves past `global`, since the node keeps the word's span apart from
  // that of the whole declaration.
  const Span global_span = cur_span();
  expect(Kind::Global);
  // A block is required here, unlike after a string module name.
  TSModuleBlock body = parse_ts_module_block(*this);
  verify_modifiers(modifiers, ModifierFlags::DECLARE, true);
  return ArenaBox<TSGlobalDeclaration>{build([&] {
    return TSGlobalDeclaration{.span = end_span(start),
                               .global_span = global_span,
                               .body = body,
                               .scope_id = 0,
                               .declare = modifiers.contains(ModifierKind::Declare)};
  })};
}

namespace {

// Shared by namespaces, string-named modules and `global`. The span includes both braces, and
// leading directives are stored apart from the statements.
TSModuleBlock parse_ts_module_block(Parser& p) {
  const std::uint32_t start = p.cur_start();
  p.expect(Kind::LCurly);
  DirectivesAndStatements body = p.parse_directives_and_statements(false);
  p.expect(Kind::RCurly);
  return TSModuleBlock{
      .span = p.end_span(start), .directives = body.directives, .body = body.statements};
}

}  // namespace

Declaration Parser::parse_ts_import_equals_declaration(ImportOrExportKind import_kind,
                                                       BindingIdentifier id, std::uint32_t start) {
  // The caller has consumed `import`, an optional `type` and the name, so `=` must come next.
  expect(Kind::Assign);
  TSModuleReference reference;
  if (at(Kind::Require)) {
    const std::uint32_t require_start = cur_start();
    advance(Kind::Require);
    expect(Kind::LParen);
    StringLiteral source;
    if (at(Kind::Str)) {
      source = parse_string_literal();
    } else {
      // Marks the parse as failed, then fills in an empty literal so that the reference node below
      // can still be built.
      set_unexpected();
      source = StringLiteral{.span = Span{0, 0},
                             .value = ArenaStr::empty_string(),
                             .raw = ArenaStr::none(),
                             .lone_surrogates = 0};
    }
    expect(Kind::RParen);
    reference = TSModuleReference::from(build([&] {
      return TSExternalModuleReference{.span = end_span(require_start), .expression = source};
    }));
  } else {
    const TSTypeName name = parse_ts_type_name();
    // The name was read as a type name, a position where reserved words are allowed, as in `let x:
    // Y.if`. The stricter rule for values is therefore applied afterwards; its errors are pushed
    // and the declaration is kept.
    check_entity_name_parts(*this, name);
    reference = TSModuleReference::from(name);
  }
  asi();
  TSImportEqualsDeclaration* declaration = build([&] {
    return TSImportEqualsDeclaration{
        .span = end_span(start), .id = id, .moduleReference = reference, .importKind = import_kind};
  });
  // parse_declaration sends `import` here without testing `is_ts`, so this is where JavaScript is
  // refused. Reporting after the build lets the error cover the whole declaration.
  if (!is_ts) push_error(diagnostics::import_equals_in_js(declaration->span));
  return Declaration::from(declaration);
}

}  // namespace zyf
