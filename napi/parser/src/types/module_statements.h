// The module record grouped by statement, as both roads hand it over: one
// group per import declaration and one per export statement with entries,
// each list ascending by the statement's start. The roads differ only in
// how they write a group (heap values, or records in the raw buffer).
#pragma once

#include <string_view>
#include <vector>

#include "zyf_parser/module_record.h"

namespace zyf::napi {

struct ImportStatement {
  const RequestedModule* request;
  // The requested module's key: the specifier's value.
  std::string_view specifier;
  // Its import entries, in the record's order.
  std::vector<const ImportEntry*> entries;
};

struct ExportStatement {
  Span statement;
  // Its local entries, then its indirect ones, then its star ones, each in
  // the record's order.
  std::vector<const ExportEntry*> entries;
};

struct ModuleStatements {
  std::vector<ImportStatement> imports;
  std::vector<ExportStatement> exports;
};

// The groups of `record`, pointing into it.
ModuleStatements group_module_statements(const ModuleRecord& record);

}  // namespace zyf::napi
