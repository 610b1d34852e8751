// Grouping the module record by statement.
#include "types/module_statements.h"

#include <algorithm>
#include <cstdint>

#include "absl/container/flat_hash_map.h"

namespace zyf::napi {

ModuleStatements group_module_statements(const ModuleRecord& record) {
  ModuleStatements groups;
  for (const auto& [specifier, requests] : record.requested_modules) {
    for (const RequestedModule& request : requests) {
      // A request of `export ... from` names no import declaration.
      if (!request.is_import) continue;
      ImportStatement import{&request, specifier, {}};
      for (const ImportEntry& entry : record.import_entries) {
        if (entry.statement_span == request.statement_span) import.entries.push_back(&entry);
      }
      groups.imports.push_back(std::move(import));
    }
  }
  // Two declarations never start at the same offset.
  std::sort(groups.imports.begin(), groups.imports.end(),
            [](const ImportStatement& a, const ImportStatement& b) {
              return a.request->statement_span.start < b.request->statement_span.start;
            });

  // Statement span to its group, which keeps the order its entries arrive in.
  absl::flat_hash_map<std::uint64_t, std::size_t> index;
  for (const ArenaVec<ExportEntry>* list :
       {&record.local_export_entries, &record.indirect_export_entries,
        &record.star_export_entries}) {
    for (const ExportEntry& entry : *list) {
      const Span statement = entry.statement_span;
      const std::uint64_t key = (std::uint64_t{statement.start} << 32) | statement.end;
      auto [it, inserted] = index.try_emplace(key, groups.exports.size());
      if (inserted) groups.exports.push_back(ExportStatement{statement, {}});
      groups.exports[it->second].entries.push_back(&entry);
    }
  }
  std::sort(groups.exports.begin(), groups.exports.end(),
            [](const ExportStatement& a, const ExportStatement& b) {
              return a.statement.start < b.statement.start;
            });
  return groups;
}

}  // namespace zyf::napi
