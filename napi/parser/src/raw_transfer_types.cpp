// The module record and the error records in their arena forms.
#include "raw_transfer_types.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "absl/container/flat_hash_map.h"
#include "zyf_report/report.h"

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
ArenaStr copy_optional(Allocator& arena, const std::optional<std::string_view>& text) {
  return text ? ArenaStr::copy(arena, *text) : ArenaStr::none();
}

// A name's span and text, or the zeros of a name without meaning.
NameSpan kept(bool meaningful, const NameSpan& name) { return meaningful ? name : NameSpan::zero(); }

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

// The export groups while they are built, on the native heap: statement
// span to the group's index, and the groups (their entries in the arena).
struct RawExportGroups {
  absl::flat_hash_map<std::uint64_t, std::size_t> index;
  std::vector<RawStaticExport> list;
};

// A group's entries start at capacity 1 and double, so that more than this
// many cannot be held in one 32-bit list.
constexpr std::uint32_t MAX_GROUP_ENTRIES = 29826161;

void group_raw_static_export(RawExportGroups& groups, Allocator& arena, const ExportEntry& entry) {
  const Span statement = entry.statement_span;
  const std::uint64_t key = (std::uint64_t{statement.start} << 32) | statement.end;
  auto [it, inserted] = groups.index.try_emplace(key, groups.list.size());
  if (inserted) groups.list.push_back(RawStaticExport{statement, ArenaVec<ExportEntry>::make(arena)});
  ArenaVec<ExportEntry>& entries = groups.list[it->second].entries;
  if (entries.size() >= MAX_GROUP_ENTRIES) throw ArenaFull();
  entries.push(raw_export_entry(entry));
}

// The RawStaticImport of every requested module an import declaration
// names, in the map's order.
void collect_raw_import_entries(const ModuleRecord& record, Allocator& arena,
                                ArenaVec<RawStaticImport>& imports) {
  for (const auto& [specifier, requests] : record.requested_modules) {
    for (const RequestedModule& request : requests) {
      if (!request.is_import) continue;
      ArenaVec<ImportEntry> entries = ArenaVec<ImportEntry>::make(arena);
      for (const ImportEntry& entry : record.import_entries) {
        if (entry.statement_span == request.statement_span) entries.push(raw_import_entry(entry));
      }
      imports.push(RawStaticImport{request.statement_span, request.span,
                                   ArenaStr::from_source(specifier), entries});
    }
  }
}

}  // namespace

RawEcmaScriptModule build_raw_module(ModuleRecord& record, Allocator& arena) {
  ArenaVec<RawStaticImport> imports = ArenaVec<RawStaticImport>::make(arena);
  collect_raw_import_entries(record, arena, imports);
  // Two import declarations never start at the same offset.
  std::sort(imports.begin(), imports.end(), [](const RawStaticImport& a, const RawStaticImport& b) {
    return a.statement_span.start < b.statement_span.start;
  });

  RawExportGroups groups;
  for (const ArenaVec<ExportEntry>* list :
       {&record.local_export_entries, &record.indirect_export_entries, &record.star_export_entries}) {
    for (const ExportEntry& entry : *list) group_raw_static_export(groups, arena, entry);
  }
  ArenaVec<RawStaticExport> exports = exact_list<RawStaticExport>(arena, groups.list.size());
  if (!groups.list.empty()) exports.extend(groups.list.data(), static_cast<std::uint32_t>(groups.list.size()));
  std::sort(exports.begin(), exports.end(), [](const RawStaticExport& a, const RawStaticExport& b) {
    return a.statement_span.start < b.statement_span.start;
  });

  RawEcmaScriptModule module{imports, exports, record.dynamic_imports, record.import_metas,
                             record.has_module_syntax};
  record.dynamic_imports = ArenaVec<DynamicImportEntry>::make(arena);
  record.import_metas = ArenaVec<Span>::make(arena);
  return module;
}

RawErrorRecord build_raw_error(const ZyfDiagnostic& diagnostic, const SharedSourceFile& source,
                               FrameForm form, FrameBudget& frames, Allocator& arena) {
  const ZyfDiagnosticInner& inner = diagnostic.inner();
  ArenaVec<RawErrorLabel> labels = ArenaVec<RawErrorLabel>::make(arena);
  if (inner.label_list && !inner.label_list->empty()) {
    labels = exact_list<RawErrorLabel>(arena, inner.label_list->size());
    for (const LabeledSpan& label : *inner.label_list) {
      const auto start = static_cast<std::uint32_t>(label.span.offset);
      // The end wraps at 32 bits, as every offset of the buffer does.
      const auto end = static_cast<std::uint32_t>(start + static_cast<std::uint32_t>(label.span.length));
      const ArenaStr text = label.label ? ArenaStr::copy(arena, *label.label) : ArenaStr::none();
      labels.push(RawErrorLabel{start, end, text});
    }
  }
  const ArenaStr message = ArenaStr::copy(arena, inner.message());
  const ArenaStr help = copy_optional(arena, inner.help());
  // A frame that cannot be drawn, or is past the budget, is an empty text;
  // it never ends the call.
  const std::optional<std::string> frame = frames.render(diagnostic.reportable(), source, form);
  const ArenaStr codeframe = frame ? ArenaStr::copy(arena, *frame) : ArenaStr::empty_string();
  const auto severity = static_cast<std::uint8_t>(2 - static_cast<std::uint8_t>(inner.severity()));
  return RawErrorRecord{message, labels, help, codeframe, severity};
}

}  // namespace zyf::napi
