// The module record's offsets in UTF-16 units: which spans of its entries
// are converted, and in which order, with one converter for the record.
#include "zyf_ast_visit/utf8_to_utf16.h"
#include "zyf_parser/module_record.h"

namespace zyf {

void Utf16OffsetConverter::convert_export_entry(ExportEntry& entry) {
  convert_span(entry.statement_span);
  convert_span(entry.span);
  if (!entry.module_request.is_absent()) convert_span(entry.module_request.span);
  if (entry.import_name.kind == ExportImportNameKind::Name) {
    convert_span(entry.import_name.payload.span);
  }
  if (entry.export_name.kind != ExportExportNameKind::None) {
    convert_span(entry.export_name.payload.span);
  }
  if (entry.local_name.kind != ExportLocalNameKind::None) {
    convert_span(entry.local_name.payload.span);
  }
}

void Utf16OffsetTable::convert_module_record(ModuleRecord& record) const {
  if (is_empty()) return;
  Utf16OffsetConverter converter(*this);
  // The map yields its lists in no particular order; the results do not
  // depend on it, only the number of backward steps does.
  for (auto& [specifier, requests] : record.requested_modules) {
    for (RequestedModule& request : requests) {
      converter.convert_span(request.span);
      converter.convert_span(request.statement_span);
    }
  }
  for (ImportEntry& entry : record.import_entries) {
    converter.convert_span(entry.statement_span);
    converter.convert_span(entry.module_request.span);
    converter.convert_span(entry.local_name.span);
    // A namespace import has no name of its own to place.
    if (entry.import_name.kind != ImportNameKind::NamespaceObject) {
      converter.convert_span(entry.import_name.payload.span);
    }
  }
  for (ExportEntry& entry : record.local_export_entries) converter.convert_export_entry(entry);
  for (ExportEntry& entry : record.indirect_export_entries) converter.convert_export_entry(entry);
  for (ExportEntry& entry : record.star_export_entries) converter.convert_export_entry(entry);
  for (DynamicImportEntry& entry : record.dynamic_imports) {
    converter.convert_span(entry.module_request);
    converter.convert_span(entry.span);
  }
  for (Span& span : record.import_metas) converter.convert_span(span);
}

}  // namespace zyf
