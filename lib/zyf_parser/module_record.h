// The module's static structure as the parser records it: requested
// modules, import and export entries, dynamic imports and import.meta uses.
//
// The entry records below reach the raw-transfer buffer byte for byte, so
// their layouts are pinned. Every factory zeroes the padding and the payload
// bytes that a tag does not use, so no stale bytes travel with them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "absl/container/flat_hash_map.h"
#include "absl/hash/hash.h"
#include "absl/strings/string_view.h"
#include "zyf_allocator/allocator.h"
#include "zyf_allocator/arena_str.h"
#include "zyf_allocator/arena_vec.h"
#include "zyf_data_structures/replay_list.h"
#include "zyf_diagnostics/diagnostic.h"
#include "zyf_span/span.h"

namespace zyf {

// Hashes a name's bytes with the container library's own string hash.
struct NameHash {
  std::size_t operator()(std::string_view text) const {
    return absl::Hash<absl::string_view>{}(absl::string_view(text.data(), text.size()));
  }
};
template <class Value>
using NameMap = absl::flat_hash_map<std::string_view, Value, NameHash>;

struct BindingPattern;
struct ExportNamedDeclaration;
struct StringLiteral;

// A name and where it stands. For a string-literal name the span covers the
// quotes and the name is the cooked value.
struct NameSpan {
  Span span;
  ArenaStr name;

  static NameSpan of(Span span, ArenaStr name) { return NameSpan{span, name}; }
  // The zeroed value that unused payloads hold.
  static NameSpan zero() { return NameSpan{Span{0, 0}, ArenaStr::none()}; }
  // A name's presence where it is optional: a present empty name keeps a
  // non-null pointer.
  bool is_absent() const { return name.ptr == nullptr; }
};
static_assert(sizeof(NameSpan) == 24 && alignof(NameSpan) == 8);
static_assert(offsetof(NameSpan, span) == 0 && offsetof(NameSpan, name) == 8);

enum class ImportNameKind : std::uint8_t { Name = 0, NamespaceObject = 1, Default = 2 };

// What an import entry imports: a named export, the namespace object, or
// the default export (which carries the default specifier's span).
struct ImportImportName {
  ImportNameKind kind;
  std::uint8_t pad_[7] = {};
  NameSpan payload;

  static ImportImportName name(NameSpan name) {
    return ImportImportName{ImportNameKind::Name, {}, name};
  }
  static ImportImportName namespace_object() {
    return ImportImportName{ImportNameKind::NamespaceObject, {}, NameSpan::zero()};
  }
  static ImportImportName default_(Span span) {
    return ImportImportName{ImportNameKind::Default, {}, NameSpan{span, ArenaStr::none()}};
  }
};
static_assert(sizeof(ImportImportName) == 32);

// One binding brought in by an import declaration.
struct ImportEntry {
  Span statement_span;
  NameSpan module_request;
  ImportImportName import_name;
  NameSpan local_name;
  bool is_type;
  std::uint8_t pad_89_[7] = {};
};
static_assert(sizeof(ImportEntry) == 96 && alignof(ImportEntry) == 8);
static_assert(offsetof(ImportEntry, statement_span) == 0);
static_assert(offsetof(ImportEntry, module_request) == 8);
static_assert(offsetof(ImportEntry, import_name) == 32);
static_assert(offsetof(ImportEntry, import_name) + offsetof(ImportImportName, payload) == 40);
static_assert(offsetof(ImportEntry, local_name) == 64);
static_assert(offsetof(ImportEntry, is_type) == 88);

enum class ExportImportNameKind : std::uint8_t { Name = 0, All = 1, AllButDefault = 2, None = 3 };
enum class ExportExportNameKind : std::uint8_t { Name = 0, Default = 1, None = 2 };
enum class ExportLocalNameKind : std::uint8_t { Name = 0, Default = 1, None = 2 };

struct ExportImportName {
  ExportImportNameKind kind;
  std::uint8_t pad_[7] = {};
  NameSpan payload;

  static ExportImportName name(NameSpan name) {
    return ExportImportName{ExportImportNameKind::Name, {}, name};
  }
  static ExportImportName all() {
    return ExportImportName{ExportImportNameKind::All, {}, NameSpan::zero()};
  }
  static ExportImportName all_but_default() {
    return ExportImportName{ExportImportNameKind::AllButDefault, {}, NameSpan::zero()};
  }
  static ExportImportName none() {
    return ExportImportName{ExportImportNameKind::None, {}, NameSpan::zero()};
  }
};
static_assert(sizeof(ExportImportName) == 32);

// The name under which an entry is exported. Default carries the span of
// the `default` keyword.
struct ExportExportName {
  ExportExportNameKind kind;
  std::uint8_t pad_[7] = {};
  NameSpan payload;

  static ExportExportName name(NameSpan name) {
    return ExportExportName{ExportExportNameKind::Name, {}, name};
  }
  static ExportExportName default_(Span keyword) {
    return ExportExportName{ExportExportNameKind::Default, {}, NameSpan{keyword, ArenaStr::none()}};
  }
  static ExportExportName none() {
    return ExportExportName{ExportExportNameKind::None, {}, NameSpan::zero()};
  }
  // Where this name exports `default`: the Default keyword's span, or a
  // Name spelled exactly "default"; absent otherwise.
  std::optional<Span> default_export_span() const;
};
static_assert(sizeof(ExportExportName) == 32);

// The local binding an entry exports. Default (`export default foo`)
// carries the referenced name.
struct ExportLocalName {
  ExportLocalNameKind kind;
  std::uint8_t pad_[7] = {};
  NameSpan payload;

  static ExportLocalName name(NameSpan name) {
    return ExportLocalName{ExportLocalNameKind::Name, {}, name};
  }
  static ExportLocalName default_(NameSpan name) {
    return ExportLocalName{ExportLocalNameKind::Default, {}, name};
  }
  static ExportLocalName none() {
    return ExportLocalName{ExportLocalNameKind::None, {}, NameSpan::zero()};
  }
};
static_assert(sizeof(ExportLocalName) == 32);

// One exported name. `module_request` is absent (null name pointer) for
// exports without `from`.
struct ExportEntry {
  Span span;
  Span statement_span;
  NameSpan module_request;
  ExportImportName import_name;
  ExportExportName export_name;
  ExportLocalName local_name;
  bool is_type;
  std::uint8_t pad_137_[7] = {};
};
static_assert(sizeof(ExportEntry) == 144 && alignof(ExportEntry) == 8);
static_assert(offsetof(ExportEntry, span) == 0);
static_assert(offsetof(ExportEntry, statement_span) == 8);
static_assert(offsetof(ExportEntry, module_request) == 16);
static_assert(offsetof(ExportEntry, module_request) + offsetof(NameSpan, name) == 24);
static_assert(offsetof(ExportEntry, import_name) == 40);
static_assert(offsetof(ExportEntry, import_name) + offsetof(ExportImportName, payload) == 48);
static_assert(offsetof(ExportEntry, export_name) == 72);
static_assert(offsetof(ExportEntry, export_name) + offsetof(ExportExportName, payload) == 80);
static_assert(offsetof(ExportEntry, local_name) == 104);
static_assert(offsetof(ExportEntry, local_name) + offsetof(ExportLocalName, payload) == 112);
static_assert(offsetof(ExportEntry, is_type) == 136);

// One `import(...)`: the whole expression and its first argument.
struct DynamicImportEntry {
  Span span;
  Span module_request;
};
static_assert(sizeof(DynamicImportEntry) == 16 && alignof(DynamicImportEntry) == 4);
static_assert(offsetof(DynamicImportEntry, module_request) == 8);

// One declaration that names a module specifier.
struct RequestedModule {
  Span statement_span;
  Span span;  // the specifier's string literal
  bool is_type;
  bool is_import;  // false for `export ... from`
  std::uint8_t pad_18_[6] = {};
};
static_assert(sizeof(RequestedModule) == 24);
static_assert(offsetof(RequestedModule, is_type) == 16 &&
              offsetof(RequestedModule, is_import) == 17);

// A name exported a second time, with the span of the export before it.
struct DuplicateExport {
  Span earlier;
  ArenaStr name;
};
static_assert(sizeof(DuplicateExport) == 24);

struct ModuleRecord {
  // Specifier text -> every declaration naming it, in source order.
  NameMap<ArenaVec<RequestedModule>> requested_modules;
  ArenaVec<ImportEntry> import_entries;
  ArenaVec<ExportEntry> local_export_entries;
  ArenaVec<ExportEntry> indirect_export_entries;
  ArenaVec<ExportEntry> star_export_entries;
  // Exported name -> the span of its most recent export.
  NameMap<Span> exported_bindings;
  ArenaVec<DynamicImportEntry> dynamic_imports;
  ArenaVec<Span> import_metas;
  bool has_module_syntax = false;
};

// Calls `each` with every span the record hands out (those a kind gives no
// meaning are left out), for the checks that every one lies in the source.
template <class F>
void for_each_module_span(const ModuleRecord& record, F each) {
  for (const auto& [specifier, requests] : record.requested_modules) {
    for (const RequestedModule& request : requests) {
      each(request.statement_span);
      each(request.span);
    }
  }
  for (const ImportEntry& entry : record.import_entries) {
    each(entry.statement_span);
    each(entry.module_request.span);
    each(entry.local_name.span);
    if (entry.import_name.kind != ImportNameKind::NamespaceObject)
      each(entry.import_name.payload.span);
  }
  for (const ArenaVec<ExportEntry>* list :
       {&record.local_export_entries, &record.indirect_export_entries,
        &record.star_export_entries}) {
    for (const ExportEntry& entry : *list) {
      each(entry.span);
      each(entry.statement_span);
      if (!entry.module_request.is_absent()) each(entry.module_request.span);
      if (entry.import_name.kind == ExportImportNameKind::Name)
        each(entry.import_name.payload.span);
      if (entry.export_name.kind != ExportExportNameKind::None)
        each(entry.export_name.payload.span);
      if (entry.local_name.kind != ExportLocalNameKind::None) each(entry.local_name.payload.span);
    }
  }
  for (const DynamicImportEntry& entry : record.dynamic_imports) {
    each(entry.span);
    each(entry.module_request);
  }
  for (Span span : record.import_metas) each(span);
}

class ModuleRecordBuilder {
 public:
  explicit ModuleRecordBuilder(Allocator& allocator);

  void add_requested_module(ArenaStr specifier, RequestedModule request);
  void append_import_entry(const ImportEntry& entry) { record_.import_entries.push(entry); }
  void append_export_entry(const ExportEntry& entry) { export_entries_.push(entry); }
  void add_export_binding(ArenaStr name, Span span);
  // Everything `export <declaration>` or `export { ... } [from ...]` adds.
  void visit_export_named_declaration(const ExportNamedDeclaration& declaration);
  void visit_import_meta(Span span);
  void add_dynamic_import(DynamicImportEntry entry) { dynamic_imports_.push_back(entry); }
  void set_has_module_syntax() { record_.has_module_syntax = true; }
  void append_local_export_entry(const ExportEntry& entry) {
    record_.local_export_entries.push(entry);
  }
  void append_indirect_export_entry(const ExportEntry& entry) {
    record_.indirect_export_entries.push(entry);
  }

  // The lengths and flag a parser checkpoint saves, so that a speculative
  // parse that is rewound leaves no entries behind.
  struct Mark {
    std::uint32_t dynamic_imports;
    std::uint32_t import_metas;
    bool has_module_syntax;
  };
  Mark mark() const {
    return Mark{static_cast<std::uint32_t>(dynamic_imports_.size()),
                static_cast<std::uint32_t>(import_metas_.size()), record_.has_module_syntax};
  }
  void reset_to(const Mark& mark) {
    dynamic_imports_.truncate(mark.dynamic_imports);
    import_metas_.truncate(mark.import_metas);
    record_.has_module_syntax = mark.has_module_syntax;
  }
  // The dynamic imports and `import.meta` uses so far, which the record
  // takes when it is built; replays record and extend them.
  ReplayList<DynamicImportEntry>& dynamic_imports() { return dynamic_imports_; }
  ReplayList<Span>& import_metas() { return import_metas_; }

  const ModuleRecord& record() const { return record_; }

  // Classifies the export entries, finishes the record and appends the
  // module errors (duplicate exports) to `errors`. Called once.
  ModuleRecord build(std::vector<ZyfDiagnostic>& errors);

  // What an exported variable declaration's patterns share.
  struct PatternExportContext {
    const ExportNamedDeclaration* declaration;
    Span declaration_span;  // the whole variable declaration
    bool is_type;
  };
  void add_pattern_exports(const BindingPattern& pattern, const PatternExportContext& context);

 private:
  void add_declared_name(const ExportNamedDeclaration& declaration, Span span, NameSpan name,
                         bool is_type);
  void classify(const ExportEntry& entry, const NameMap<std::uint32_t>& first_import);

  ArenaVec<ExportEntry> export_entries_;
  ArenaVec<DuplicateExport> exported_bindings_duplicate_;
  Allocator* allocator_;
  ModuleRecord record_;
  ReplayList<DynamicImportEntry> dynamic_imports_;
  ReplayList<Span> import_metas_;
};

// A module request of a string literal: its span and cooked value.
NameSpan module_request_of(const StringLiteral& literal);

}  // namespace zyf
