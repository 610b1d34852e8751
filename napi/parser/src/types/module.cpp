// EcmaScriptModule from the parser's module record.
#include "types/module.h"

#include "types/module_statements.h"

namespace zyf::napi {

namespace {

// Copies the parser's module record into an EcmaScriptModule that owns its data.
// from_module_record first has the record's entries grouped by statement, turns each group into a
// static import or export through the two entry converters, then copies the dynamic imports,
// import metas and module syntax flag. Names become strings and spans become pairs of numbers. The
// groups point into the record, so it must stay alive and unchanged until the call returns; the
// finished module no longer needs it.
ValueSpan value_span(const NameSpan& name) {
  return ValueSpan{std::string(name.name.view()), name.span.start, name.span.end};
}

SpanValue span_value(Span span) { return SpanValue{span.start, span.end}; }

}  // namespace

StaticImportEntry StaticImportEntry::from_import_entry(const ImportEntry& entry) {
  const ImportImportName& source = entry.import_name;
  ImportName name{source.kind, std::nullopt, std::nullopt};
  // The kind decides which parts of the payload may be read. `import { a as b }` gives the name a
  // and its span, `import d` gives a span without a name, and `import * as ns` gives neither.
  if (source.kind == ImportNameKind::Name) name.name = std::string(source.payload.name.view());
  if (source.kind != ImportNameKind::NamespaceObject) name.span = span_value(source.payload.span);
  return StaticImportEntry{std::move(name), value_span(entry.local_name), entry.is_type};
}

ExportName export_name_from_local_name(const ExportLocalName& source) {
  ExportName name{source.kind, std::nullopt, std::nullopt};
  // Here Default carries text as well as a span, unlike an export name, whose Default case below
  // fills the span only.
  if (source.kind != ExportLocalNameKind::None) {
    name.name = std::string(source.payload.name.view());
    name.span = span_value(source.payload.span);
  }
  return name;
}

StaticExportEntry StaticExportEntry::from_export_entry(const ExportEntry& entry) {
  StaticExportEntry result{entry.span.start,
                           entry.span.end,
                           std::nullopt,
                           ExportImportName{entry.import_name.kind, std::nullopt, std::nullopt},
                           ExportName{static_cast<ExportLocalNameKind>(entry.export_name.kind),
                                      std::nullopt, std::nullopt},
                           export_name_from_local_name(entry.local_name),
                           entry.is_type};
  if (!entry.module_request.is_absent()) result.module_request = value_span(entry.module_request);
  // For the other kinds, such as the star forms, name and span stay absent.
  if (entry.import_name.kind == ExportImportNameKind::Name) {
    result.import_name.name = std::string(entry.import_name.payload.name.view());
    result.import_name.span = span_value(entry.import_name.payload.span);
  }
  switch (entry.export_name.kind) {
    case ExportExportNameKind::Name:
      result.export_name.name = std::string(entry.export_name.payload.name.view());
      result.export_name.span = span_value(entry.export_name.payload.span);
      break;
    case ExportExportNameKind::Default:
      result.export_name.span = span_value(entry.export_name.payload.span);
      break;
    case ExportExportNameKind::None:
      break;
  }
  return result;
}

EcmaScriptModule EcmaScriptModule::from_module_record(const ModuleRecord& record) {
  EcmaScriptModule module;
  const ModuleStatements groups = group_module_statements(record);
  module.static_imports.reserve(groups.imports.size());
  for (const ImportStatement& group : groups.imports) {
    const RequestedModule& request = *group.request;
    StaticImport import{
        request.statement_span.start,
        request.statement_span.end,
        ValueSpan{std::string(group.specifier), request.span.start, request.span.end},
        {}};
    import.entries.reserve(group.entries.size());
    // The list may be empty: `import 'x'` binds nothing, yet its group is kept and becomes an
    // import without entries.
    for (const ImportEntry* entry : group.entries) {
      import.entries.push_back(StaticImportEntry::from_import_entry(*entry));
    }
    module.static_imports.push_back(std::move(import));
  }
  module.static_exports.reserve(groups.exports.size());
  // An export group is created by its first entry, so unlike an import's its list is never empty,
  // and a statement that yields no entries, such as `export {}`, has no StaticExport.
  for (const ExportStatement& group : groups.exports) {
    StaticExport exported{group.statement.start, group.statement.end, {}};
    exported.entries.reserve(group.entries.size());
    for (const ExportEntry* entry : group.entries) {
      exported.entries.push_back(StaticExportEntry::from_export_entry(*entry));
    }
    module.static_exports.push_back(std::move(exported));
  }

  // Dynamic imports and import metas belong to no statement group and keep the record's order.
  module.dynamic_imports.reserve(record.dynamic_imports.size());
  for (const DynamicImportEntry& entry : record.dynamic_imports) {
    module.dynamic_imports.push_back(
        DynamicImport{entry.span.start, entry.span.end, span_value(entry.module_request)});
  }
  module.import_metas.reserve(record.import_metas.size());
  for (Span span : record.import_metas) module.import_metas.push_back(span_value(span));
  module.has_module_syntax = record.has_module_syntax;
  return module;
}

}  // namespace zyf::napi
