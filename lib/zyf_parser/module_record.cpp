#include "zyf_parser/module_record.h"

namespace zyf {

ModuleRecordBuilder::ModuleRecordBuilder(Allocator& allocator) : allocator_(&allocator) {
  record_.dynamic_imports = ArenaVec<DynamicImportEntry>::make(allocator);
  record_.import_metas = ArenaVec<Span>::make(allocator);
}

void ModuleRecordBuilder::visit_import_meta(Span span) {
  record_.has_module_syntax = true;
  record_.import_metas.push(span);
}

ModuleRecord ModuleRecordBuilder::build(std::vector<ZyfDiagnostic>&) { return record_; }

}  // namespace zyf
