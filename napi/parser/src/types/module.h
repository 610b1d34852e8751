// EcmaScriptModule: the module record as JavaScript receives it, imports
// grouped per import declaration and exports per export statement, both in
// source order; owned heap values, nothing pointing into the parse.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "layer/status.h"
#include "zyf_parser/module_record.h"

namespace zyf::napi {

struct SpanValue {
  std::uint32_t start;
  std::uint32_t end;
};

struct ValueSpan {
  std::string value;
  std::uint32_t start;
  std::uint32_t end;
};

// The shape of ImportName, ExportImportName and ExportName: which members
// are present depends on the kind.
template <class Kind>
struct NameOfKind {
  Kind kind;
  std::optional<std::string> name;
  std::optional<SpanValue> span;
};
using ImportName = NameOfKind<ImportNameKind>;
using ExportImportName = NameOfKind<ExportImportNameKind>;
// With an ExportExportNameKind or an ExportLocalNameKind, whose numbers and
// names agree.
using ExportName = NameOfKind<ExportLocalNameKind>;

struct StaticImportEntry {
  ImportName import_name;
  ValueSpan local_name;
  bool is_type;

  static StaticImportEntry from_import_entry(const ImportEntry& entry);
};

struct StaticImport {
  std::uint32_t start;
  std::uint32_t end;
  ValueSpan module_request;
  std::vector<StaticImportEntry> entries;
};

struct StaticExportEntry {
  std::uint32_t start;
  std::uint32_t end;
  std::optional<ValueSpan> module_request;
  ExportImportName import_name;
  ExportName export_name;
  ExportName local_name;
  bool is_type;

  static StaticExportEntry from_export_entry(const ExportEntry& entry);
};

struct StaticExport {
  std::uint32_t start;
  std::uint32_t end;
  std::vector<StaticExportEntry> entries;
};

struct DynamicImport {
  std::uint32_t start;
  std::uint32_t end;
  SpanValue module_request;
};

struct EcmaScriptModule {
  bool has_module_syntax = false;
  std::vector<StaticImport> static_imports;
  std::vector<StaticExport> static_exports;
  std::vector<DynamicImport> dynamic_imports;
  std::vector<SpanValue> import_metas;

  // From the record whose spans are already UTF-16 units, while the arena
  // that holds its names is alive.
  static EcmaScriptModule from_module_record(const ModuleRecord& record);
  static Result<napi_value> to_js(napi_env env, EcmaScriptModule&& module);
};

ExportName export_name_from_local_name(const ExportLocalName& name);

Result<napi_value> create_import_name_kind_enum(napi_env env);
// Serves both ExportLocalNameKind and ExportExportNameKind; each call makes
// its own object.
Result<napi_value> create_export_name_kind_enum(napi_env env);
Result<napi_value> create_export_import_name_kind_enum(napi_env env);

}  // namespace zyf::napi
