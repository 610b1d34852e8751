// The module record and the error records in their arena forms.
#include "raw_transfer_types.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "types/module_statements.h"

namespace zyf::napi {

namespace {

// A list of exactly `count` elements. The buffer is shorter than 4 GiB, so a
// list whose bytes pass the 32-bit range can never fit: the buffer is full.
template <class T>
ArenaVec<T> exact_list(Allocator& arena, std::size_t count) {
  if (count > UINT32_MAX / sizeof(T)) throw ArenaFull();
  return ArenaVec<T>::with_capacity(arena, static_cast<std::uint32_t>(count));
}

// A copy of `text` in the arena; an absent text stays absent.
ArenaStr copy_optional(Allocator& arena, const std::optional<std::string>& text) {
  return text ? ArenaStr::copy(arena, *text) : ArenaStr::none();
}

// A name's span and text, or the zeros of a name without meaning.
NameSpan kept(bool meaningful, const NameSpan& name) {
  return meaningful ? name : NameSpan::zero();
}

ImportEntry raw_import_entry(const ImportEntry& entry) {
  ImportEntry copy = entry;
  const ImportNameKind kind = entry.import_name.kind;
  // NamespaceObject has no imported name; Default has its span, no text.
  copy.import_name.payload = kind == ImportNameKind::NamespaceObject ? NameSpan::zero()
                             : kind == ImportNameKind::Default
                                 ? NameSpan{entry.import_name.payload.span, ArenaStr::none()}
                                 : entry.import_name.payload;
  std::memset(copy.import_name.pad_, 0, sizeof copy.import_name.pad_);
  std::memset(copy.pad_89_, 0, sizeof copy.pad_89_);
  return copy;
}

ExportEntry raw_export_entry(const ExportEntry& entry) {
  ExportEntry copy = entry;
  copy.import_name.payload =
      kept(entry.import_name.kind == ExportImportNameKind::Name, entry.import_name.payload);
  copy.export_name.payload =
      kept(entry.export_name.kind != ExportExportNameKind::None, entry.export_name.payload);
  copy.local_name.payload =
      kept(entry.local_name.kind != ExportLocalNameKind::None, entry.local_name.payload);
  // Without a module request its span has no meaning either.
  if (entry.module_request.is_absent()) copy.module_request = NameSpan::zero();
  std::memset(copy.import_name.pad_, 0, sizeof copy.import_name.pad_);
  std::memset(copy.export_name.pad_, 0, sizeof copy.export_name.pad_);
  std::memset(copy.local_name.pad_, 0, sizeof copy.local_name.pad_);
  std::memset(copy.pad_137_, 0, sizeof copy.pad_137_);
  return copy;
}

// A group's entries in one list of exactly their number: the buffer is
// shorter than 4 GiB, so more cannot fit anyway.
template <class Raw, class Entry, class Copy>
ArenaVec<Raw> raw_entries(Allocator& arena, const std::vector<const Entry*>& entries, Copy copy) {
  ArenaVec<Raw> list = exact_list<Raw>(arena, entries.size());
  for (const Entry* entry : entries) list.push(copy(*entry));
  return list;
}

}  // namespace

RawEcmaScriptModule build_raw_module(ModuleRecord& record, Allocator& arena) {
  const ModuleStatements groups = group_module_statements(record);
  ArenaVec<RawStaticImport> imports = exact_list<RawStaticImport>(arena, groups.imports.size());
  for (const ImportStatement& group : groups.imports) {
    imports.push(RawStaticImport{group.request->statement_span, group.request->span,
                                 ArenaStr::from_source(group.specifier),
                                 raw_entries<ImportEntry>(arena, group.entries, raw_import_entry)});
  }
  ArenaVec<RawStaticExport> exports = exact_list<RawStaticExport>(arena, groups.exports.size());
  for (const ExportStatement& group : groups.exports) {
    exports.push(RawStaticExport{group.statement,
                                 raw_entries<ExportEntry>(arena, group.entries, raw_export_entry)});
  }

  RawEcmaScriptModule module{imports, exports, record.dynamic_imports, record.import_metas,
                             record.has_module_syntax};
  record.dynamic_imports = ArenaVec<DynamicImportEntry>::make(arena);
  record.import_metas = ArenaVec<Span>::make(arena);
  return module;
}

RawErrorRecord build_raw_error(const ErrorRecord& record, Allocator& arena) {
  ArenaVec<RawErrorLabel> labels = ArenaVec<RawErrorLabel>::make(arena);
  if (!record.labels.empty()) {
    labels = exact_list<RawErrorLabel>(arena, record.labels.size());
    for (const ErrorLabel& label : record.labels) {
      labels.push(RawErrorLabel{label.start, label.end, copy_optional(arena, label.message)});
    }
  }
  const ArenaStr message = ArenaStr::copy(arena, record.message);
  const ArenaStr help = copy_optional(arena, record.help_message);
  // A frame that could not be drawn, or was past the budget, is empty here.
  const ArenaStr codeframe =
      record.codeframe ? ArenaStr::copy(arena, *record.codeframe) : ArenaStr::empty_string();
  return RawErrorRecord{message, labels, help, codeframe, record.severity};
}

}  // namespace zyf::napi
