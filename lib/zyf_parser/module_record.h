// The module's static structure as the parser records it: requested
// modules, import and export entries, dynamic imports and import.meta uses.
#pragma once

#include <cstdint>
#include <vector>

#include "zyf_allocator/allocator.h"
#include "zyf_allocator/arena_vec.h"
#include "zyf_diagnostics/diagnostic.h"
#include "zyf_span/span.h"

namespace zyf {

// One `import(...)`: the whole expression and its first argument.
struct DynamicImportEntry {
  Span span;
  Span module_request;
};
static_assert(sizeof(DynamicImportEntry) == 16 && alignof(DynamicImportEntry) == 4);

struct ModuleRecord {
  ArenaVec<DynamicImportEntry> dynamic_imports;
  ArenaVec<Span> import_metas;
  bool has_module_syntax = false;
};

class ModuleRecordBuilder {
 public:
  explicit ModuleRecordBuilder(Allocator& allocator);

  void visit_import_meta(Span span);
  void add_dynamic_import(DynamicImportEntry entry) { record_.dynamic_imports.push(entry); }
  void set_has_module_syntax() { record_.has_module_syntax = true; }

  // The lengths and flag a parser checkpoint saves, so that a speculative
  // parse that is rewound leaves no entries behind.
  struct Mark {
    std::uint32_t dynamic_imports;
    std::uint32_t import_metas;
    bool has_module_syntax;
  };
  Mark mark() const {
    return Mark{record_.dynamic_imports.size(), record_.import_metas.size(),
                record_.has_module_syntax};
  }
  void reset_to(const Mark& mark) {
    record_.dynamic_imports.truncate(mark.dynamic_imports);
    record_.import_metas.truncate(mark.import_metas);
    record_.has_module_syntax = mark.has_module_syntax;
  }

  const ModuleRecord& record() const { return record_; }

  // Finishes the record and returns the module errors (duplicate exports).
  ModuleRecord build(std::vector<ZyfDiagnostic>& errors);

 private:
  Allocator* allocator_;
  ModuleRecord record_;
};

}  // namespace zyf
