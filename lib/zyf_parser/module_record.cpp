// The module record built as the parser meets imports and exports: the
// requested modules and entries, then the entries classified and duplicate
// exports reported.
#include "zyf_parser/module_record.h"

#include "zyf_ast/ast.h"
#include "zyf_data_structures/abort.h"
#include "zyf_parser/diagnostics.h"

namespace zyf {

namespace {

// A string-literal name yields its cooked value, so `"a"` and `a` give the same text. An unhandled
// tag yields a present empty name at span 0..0 rather than a null one, which `is_absent()` would
// read as no name at all.
NameSpan name_span_of(const ModuleExportName& name) {
  switch (name.tag) {
    case ModuleExportName::Tag::IdentifierName:
      return NameSpan::of(name.identifier_name.span, name.identifier_name.name);
    case ModuleExportName::Tag::IdentifierReference:
      return NameSpan::of(name.identifier_reference.span, name.identifier_reference.name);
    case ModuleExportName::Tag::StringLiteral:
      return NameSpan::of(name.string_literal.span, name.string_literal.value);
    default:
      return NameSpan::of(Span{0, 0}, ArenaStr::empty_string());
  }
}

NameSpan name_span_of(const BindingIdentifier& id) { return NameSpan::of(id.span, id.name); }

// A name that a declaration's record holds: a missing one (an anonymous
// function or class, a placeholder after a fatal error) has no text.
bool has_name(const BindingIdentifier& id) { return !id.is_absent(); }

}  // namespace

NameSpan module_request_of(const StringLiteral& literal) {
  // A present empty specifier keeps a non-null pointer: readers take a null
  // one for "no request".
  ArenaStr value = literal.value.is_absent() ? ArenaStr::empty_string() : literal.value;
  return NameSpan::of(literal.span, value);
}

// Both spellings count: `export default x` arrives as kind Default, while `export { x as default
// }` arrives as kind Name whose text is "default". `build` relies on this to find clashes between
// the two.
std::optional<Span> ExportExportName::default_export_span() const {
  switch (kind) {
    case ExportExportNameKind::Default:
      return payload.span;
    case ExportExportNameKind::Name:
      if (payload.name.view() == "default") return payload.span;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// `push` takes no allocator, so each list gets its arena here, before any visit can append to it.
ModuleRecordBuilder::ModuleRecordBuilder(Allocator& allocator)
    : export_entries_(ArenaVec<ExportEntry>::make(allocator)),
      exported_bindings_duplicate_(ArenaVec<DuplicateExport>::make(allocator)),
      allocator_(&allocator) {
  record_.import_entries = ArenaVec<ImportEntry>::make(allocator);
  record_.local_export_entries = ArenaVec<ExportEntry>::make(allocator);
  record_.indirect_export_entries = ArenaVec<ExportEntry>::make(allocator);
  record_.star_export_entries = ArenaVec<ExportEntry>::make(allocator);
  record_.dynamic_imports = ArenaVec<DynamicImportEntry>::make(allocator);
  record_.import_metas = ArenaVec<Span>::make(allocator);
}

void ModuleRecordBuilder::add_requested_module(ArenaStr specifier, RequestedModule request) {
  // The key is a view into the specifier's characters, not a copy, so that text must outlive the
  // record. Emplacing an absent list means a specifier seen before costs no new list.
  auto [it, inserted] =
      record_.requested_modules.try_emplace(specifier.view(), ArenaVec<RequestedModule>::none());
  if (inserted) it->second = ArenaVec<RequestedModule>::make(*allocator_);
  it->second.push(request);
}

// Keeps the latest span per name and logs the one it replaces. Exporting `a` at spans s1, s2 and
// s3 logs s1, then s2, and leaves s3 in the map, so `build` reports the pairs s1/s3 and s2/s3.
void ModuleRecordBuilder::add_export_binding(ArenaStr name, Span span) {
  auto [it, inserted] = record_.exported_bindings.try_emplace(name.view(), span);
  if (inserted) return;
  exported_bindings_duplicate_.push(DuplicateExport{it->second, name});
  it->second = span;
}

void ModuleRecordBuilder::visit_import_meta(Span span) {
  record_.has_module_syntax = true;
  // Held in the builder's own list, not in the record, so that `reset_to` can truncate it when a
  // speculative parse is rewound; `build` copies the survivors over.
  import_metas_.push_back(span);
}

// For exports whose local and exported names are the same, as in `export const a = 1`. It adds
// both the entry that `classify` sorts later and the binding that duplicate detection needs.
void ModuleRecordBuilder::add_declared_name(const ExportNamedDeclaration& declaration, Span span,
                                            NameSpan name, bool is_type) {
  append_export_entry(ExportEntry{.span = span,
                                  .statement_span = declaration.span,
                                  .module_request = NameSpan::zero(),
                                  .import_name = ExportImportName::none(),
                                  .export_name = ExportExportName::name(name),
                                  .local_name = ExportLocalName::name(name),
                                  .is_type = is_type});
  add_export_binding(name.name, name.span);
}

// The stack is last in, first out, so children are pushed in reverse. For `{ a, b: [c], ...d }`
// the pushes are d, `[c]`, a, and the names come out as a, c, d. The order matters because
// duplicate exports are reported as earlier and later.
void ModuleRecordBuilder::add_pattern_exports(const BindingPattern& pattern,
                                              const PatternExportContext& context) {
  // An explicit stack: the walk visits bindings in source order without
  // recursing once per level of pattern nesting.
  std::vector<const BindingPattern*> stack;
  stack.push_back(&pattern);
  auto push_rest = [&](const ArenaBox<BindingRestElement>& rest) {
    if (rest.ptr != nullptr) stack.push_back(&rest.ptr->argument);
  };
  while (!stack.empty()) {
    const BindingPattern* p = stack.back();
    stack.pop_back();
    // Must come before the switch: a pattern without a valid tag has no payload that the `as_`
    // accessors could read.
    if (!p->has_valid_tag()) continue;
    switch (p->tag) {
      case BindingPattern::Tag::BindingIdentifier: {
        const BindingIdentifier& id = *p->as_binding_identifier();
        if (has_name(id)) {
          add_declared_name(*context.declaration, context.declaration_span, name_span_of(id),
                            context.is_type);
        }
        break;
      }
      case BindingPattern::Tag::ObjectPattern: {
        const ObjectPattern& object = *p->as_object_pattern();
        push_rest(object.rest);
        // The index is unsigned, so the test runs before the decrement takes effect in the body:
        // two properties visit 1, then 0, and an empty list never enters the loop.
        for (std::uint32_t i = object.properties.size(); i-- > 0;) {
          stack.push_back(&object.properties[i].value);
        }
        break;
      }
      case BindingPattern::Tag::ArrayPattern: {
        const ArrayPattern& array = *p->as_array_pattern();
        push_rest(array.rest);
        for (std::uint32_t i = array.elements.size(); i-- > 0;) {
          // A hole, as in `[a, , b]`, is an absent element and binds nothing.
          if (!array.elements[i].is_absent()) stack.push_back(&array.elements[i]);
        }
        break;
      }
      case BindingPattern::Tag::AssignmentPattern:
        // In `{ a = 1 }` only the left side binds a name; the default value is never walked.
        stack.push_back(&p->as_assignment_pattern()->left);
        break;
      default:
        break;
    }
  }
}

void ModuleRecordBuilder::visit_export_named_declaration(
    const ExportNamedDeclaration& declaration) {
  const bool has_source = !declaration.source.is_absent();
  const bool is_type = declaration.exportKind == ImportOrExportKind::Type;
  NameSpan request = NameSpan::zero();
  if (has_source) {
    // Recorded once per statement, outside the specifier loop, so `export {} from 'm'` still
    // requests its module. Each specifier entry below shares the same request.
    request = module_request_of(declaration.source);
    add_requested_module(request.name, RequestedModule{.statement_span = declaration.span,
                                                       .span = declaration.source.span,
                                                       .is_type = is_type,
                                                       .is_import = false});
  }

  const Declaration& decl = declaration.declaration;
  // Both checks guard the `span()` call and the casts below, since `export { a }` carries no
  // declaration.
  if (decl.has_valid_tag() && decl.payload != 0) {
    Span span = decl.span();
    switch (decl.tag) {
      case Declaration::Tag::VariableDeclaration: {
        const VariableDeclaration& variables = *decl.as_variable_declaration();
        // Each name in `export const a = 1, b = 2` gets the span of the whole variable declaration
        // as its entry span, not that of its own declarator.
        PatternExportContext context{&declaration, variables.span, is_type};
        for (const VariableDeclarator& declarator : variables.declarations) {
          add_pattern_exports(declarator.id, context);
        }
        break;
      }
      case Declaration::Tag::Function: {
        const BindingIdentifier& id = decl.as_function()->id;
        if (has_name(id)) add_declared_name(declaration, span, name_span_of(id), is_type);
        break;
      }
      case Declaration::Tag::Class: {
        const BindingIdentifier& id = decl.as_class()->id;
        if (has_name(id)) add_declared_name(declaration, span, name_span_of(id), is_type);
        break;
      }
      case Declaration::Tag::TSTypeAliasDeclaration:
        add_declared_name(declaration, span, name_span_of(decl.as_ts_type_alias_declaration()->id),
                          is_type);
        break;
      case Declaration::Tag::TSInterfaceDeclaration:
        add_declared_name(declaration, span, name_span_of(decl.as_ts_interface_declaration()->id),
                          is_type);
        break;
      case Declaration::Tag::TSEnumDeclaration:
        add_declared_name(declaration, span, name_span_of(decl.as_ts_enum_declaration()->id),
                          is_type);
        break;
      case Declaration::Tag::TSImportEqualsDeclaration:
        add_declared_name(declaration, span,
                          name_span_of(decl.as_ts_import_equals_declaration()->id), is_type);
        break;
      case Declaration::Tag::TSModuleDeclaration: {
        const TSModuleDeclarationName& name = decl.as_ts_module_declaration()->id;
        // A module declaration whose name is not an identifier adds no export entry.
        if (name.is_identifier()) {
          add_declared_name(declaration, span, name_span_of(name.as_identifier()), is_type);
        }
        break;
      }
      default:
        break;
    }
  }

  for (const ExportSpecifier& specifier : declaration.specifiers) {
    NameSpan local = name_span_of(specifier.local);
    NameSpan exported = name_span_of(specifier.exported);
    // The left-hand name changes meaning with `from`. In `export { a as b } from 'm'`, `a` is a
    // name inside 'm', so it becomes the import name and there is no local name. In `export { a as
    // b }` it is a local binding, and the import name is none.
    append_export_entry(ExportEntry{
        .span = specifier.span,
        .statement_span = declaration.span,
        .module_request = request,
        .import_name = has_source ? ExportImportName::name(local) : ExportImportName::none(),
        .export_name = ExportExportName::name(exported),
        .local_name = has_source ? ExportLocalName::none() : ExportLocalName::name(local),
        .is_type = is_type || specifier.exportKind == ImportOrExportKind::Type});
    // Duplicates are judged by exported name: `export { a as b, c as b }` clashes on `b`, while
    // `export { a, a as b }` does not clash.
    add_export_binding(exported.name, exported.span);
  }
  // Set even when nothing was exported: a bare `export {}` is enough to mark module syntax.
  record_.has_module_syntax = true;
}

// Puts each entry in exactly one of the star, indirect or local lists. It reads
// `record_.import_entries` by index, so the import list must be complete and unchanged since
// `first_import` was built.
void ModuleRecordBuilder::classify(const ExportEntry& entry,
                                   const NameMap<std::uint32_t>& first_import) {
  if (!entry.module_request.is_absent()) {
    // Only a plain `export * from 'm'` is a star entry; `export * as ns from 'm'` introduces a
    // name of its own and goes with the indirect ones.
    if (entry.import_name.kind == ExportImportNameKind::AllButDefault) {
      record_.star_export_entries.push(entry);
    } else {
      append_indirect_export_entry(entry);
    }
    return;
  }
  // A local name of kind Default skips the import lookup, so `export default foo` stays local even
  // when `foo` was imported.
  if (entry.local_name.kind == ExportLocalNameKind::Name) {
    auto it = first_import.find(entry.local_name.payload.name.view());
    if (it != first_import.end()) {
      const ImportEntry& import = record_.import_entries[it->second];
      // With `import * as ns from 'm'; export { ns }` the export stands for the whole namespace
      // object, not for one export of 'm', so it stays local.
      if (import.import_name.kind == ImportNameKind::NamespaceObject) {
        append_local_export_entry(entry);
        return;
      }
      // A re-export of an imported binding is grouped under the import.
      NameSpan imported = import.import_name.kind == ImportNameKind::Name
                              ? import.import_name.payload
                              : import.local_name;
      // Given `import { x as y } from 'm'; export { y as z }`, the result requests 'm', imports
      // `x`, exports `z` and has no local name. The entry's span stays that of the export, but its
      // statement span becomes that of the import.
      append_indirect_export_entry(ExportEntry{.span = entry.span,
                                               .statement_span = import.statement_span,
                                               .module_request = import.module_request,
                                               .import_name = ExportImportName::name(imported),
                                               .export_name = entry.export_name,
                                               .local_name = ExportLocalName::none(),
                                               .is_type = import.is_type});
      return;
    }
  }
  append_local_export_entry(entry);
}

// Classification waits until here because an export may precede the import it refers to. The
// record is moved out at the end, so the builder must not be used to build again.
ModuleRecord ModuleRecordBuilder::build(std::vector<ZyfDiagnostic>& errors) {
  NameMap<std::uint32_t> first_import;
  // The map serves `classify` alone, so a module without export entries skips building it.
  if (!export_entries_.empty()) {
    first_import.reserve(record_.import_entries.size());
    for (std::uint32_t i = 0; i < record_.import_entries.size(); ++i) {
      // `try_emplace` keeps the first index when two imports share a local name, so later ones do
      // not affect classification.
      first_import.try_emplace(record_.import_entries[i].local_name.name.view(), i);
    }
  }
  for (const ExportEntry& entry : export_entries_) classify(entry, first_import);
  export_entries_ = ArenaVec<ExportEntry>::make(*allocator_);

  for (const DuplicateExport& duplicate : exported_bindings_duplicate_) {
    auto it = record_.exported_bindings.find(duplicate.name.view());
    // `add_export_binding` logs a duplicate only for a name already in the map, and nothing
    // removes names, so a miss is a broken invariant.
    if (it == record_.exported_bindings.end()) zyf_abort("no entry found for key");
    errors.push_back(
        diagnostics::duplicated_export(duplicate.name.view(), duplicate.earlier, it->second));
  }

  std::vector<LabeledSpan> defaults;
  // Star entries are left out, as `export *` does not pass on a default. Labels follow list order,
  // local before indirect, which may differ from source order.
  for (const ArenaVec<ExportEntry>* list :
       {&record_.local_export_entries, &record_.indirect_export_entries}) {
    for (const ExportEntry& entry : *list) {
      if (std::optional<Span> span = entry.export_name.default_export_span()) {
        defaults.push_back(LabeledSpan::underline(*span));
      }
    }
  }
  // One error carries a label for every default export, rather than one error per pair: three
  // defaults give a single message with three labels.
  if (defaults.size() > 1) {
    ZyfDiagnostic error = ZyfDiagnostic::error("Duplicated default export");
    error.inner_mut().label_list = std::move(defaults);
    errors.push_back(std::move(error));
  }
  // The rewindable lists are copied into the record only now, when no checkpoint can truncate them
  // any more.
  dynamic_imports_.expand_runs();
  for (const DynamicImportEntry& entry : dynamic_imports_.items())
    record_.dynamic_imports.push(entry);
  import_metas_.expand_runs();
  for (Span span : import_metas_.items()) record_.import_metas.push(span);
  return std::move(record_);
}

}  // namespace zyf
