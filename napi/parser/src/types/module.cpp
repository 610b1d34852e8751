// EcmaScriptModule from the parser's module record.
#include "types/module.h"

#include <algorithm>

#include "absl/container/flat_hash_map.h"

namespace zyf::napi {

namespace {

ValueSpan value_span(const NameSpan& name) {
  return ValueSpan{std::string(name.name.view()), name.span.start, name.span.end};
}

SpanValue span_value(Span span) { return SpanValue{span.start, span.end}; }

std::uint64_t span_key(Span span) {
  return (std::uint64_t{span.start} << 32) | span.end;
}

}  // namespace

StaticImportEntry StaticImportEntry::from_import_entry(const ImportEntry& entry) {
  const ImportImportName& source = entry.import_name;
  ImportName name{source.kind, std::nullopt, std::nullopt};
  if (source.kind == ImportNameKind::Name) name.name = std::string(source.payload.name.view());
  if (source.kind != ImportNameKind::NamespaceObject) name.span = span_value(source.payload.span);
  return StaticImportEntry{std::move(name), value_span(entry.local_name), entry.is_type};
}

ExportName export_name_from_local_name(const ExportLocalName& source) {
  ExportName name{source.kind, std::nullopt, std::nullopt};
  if (source.kind != ExportLocalNameKind::None) {
    name.name = std::string(source.payload.name.view());
    name.span = span_value(source.payload.span);
  }
  return name;
}

StaticExportEntry StaticExportEntry::from_export_entry(const ExportEntry& entry) {
  StaticExportEntry result{entry.span.start, entry.span.end, std::nullopt,
                           ExportImportName{entry.import_name.kind, std::nullopt, std::nullopt},
                           ExportName{static_cast<ExportLocalNameKind>(entry.export_name.kind),
                                      std::nullopt, std::nullopt},
                           export_name_from_local_name(entry.local_name), entry.is_type};
  if (!entry.module_request.is_absent()) result.module_request = value_span(entry.module_request);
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
    case ExportExportNameKind::None: break;
  }
  return result;
}

EcmaScriptModule EcmaScriptModule::from_module_record(const ModuleRecord& record) {
  EcmaScriptModule module;

  for (const auto& [specifier, requests] : record.requested_modules) {
    for (const RequestedModule& request : requests) {
      if (!request.is_import) continue;
      StaticImport import{request.statement_span.start, request.statement_span.end,
                          ValueSpan{std::string(specifier), request.span.start, request.span.end},
                          {}};
      for (const ImportEntry& entry : record.import_entries) {
        if (entry.statement_span == request.statement_span) {
          import.entries.push_back(StaticImportEntry::from_import_entry(entry));
        }
      }
      module.static_imports.push_back(std::move(import));
    }
  }
  // Two declarations never start at the same offset.
  std::sort(module.static_imports.begin(), module.static_imports.end(),
            [](const StaticImport& a, const StaticImport& b) { return a.start < b.start; });

  // Local entries first, then indirect, then star ones, each group keeping
  // the order in which its entries arrive.
  absl::flat_hash_map<std::uint64_t, std::size_t> groups;
  auto add_exports = [&](const ArenaVec<ExportEntry>& entries) {
    for (const ExportEntry& entry : entries) {
      auto [it, inserted] = groups.try_emplace(span_key(entry.statement_span), module.static_exports.size());
      if (inserted) {
        module.static_exports.push_back(
            StaticExport{entry.statement_span.start, entry.statement_span.end, {}});
      }
      module.static_exports[it->second].entries.push_back(StaticExportEntry::from_export_entry(entry));
    }
  };
  add_exports(record.local_export_entries);
  add_exports(record.indirect_export_entries);
  add_exports(record.star_export_entries);
  std::sort(module.static_exports.begin(), module.static_exports.end(),
            [](const StaticExport& a, const StaticExport& b) { return a.start < b.start; });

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
