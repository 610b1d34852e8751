// Hooks of the program node: its source type and the ts flavour's start.
#include "zyf_estree/generated/estree_writers.h"

namespace zyf {

void serialize_source_type(EstreeSerializer& s, const SourceType& source_type) {
  if (source_type.is_unambiguous()) zyf_abort("the program's module kind is still unambiguous");
  s.put(source_type.is_module() ? "\"module\"" : "\"script\"");
}

namespace {

// The class of `export default @d class {}` or `export @d class {}`, whose
// decorators lie before the statement's own span.
const Class* exported_class(const Statement& statement) {
  if (statement.is_export_default_declaration()) {
    const ExportDefaultValue& value = statement.as_export_default_declaration()->declaration;
    if (value.is_class_declaration()) return value.as_class_declaration();
  } else if (statement.is_export_named_declaration()) {
    const Declaration& declaration = statement.as_export_named_declaration()->declaration;
    if (!declaration.is_absent() && declaration.is_class()) return declaration.as_class();
  }
  return nullptr;
}

}  // namespace

Span program_span_ts(const Program& node) {
  // The program starts at its first token: the first directive, else the
  // first statement (or a decorator before it), else at its end.
  std::uint32_t start = node.span.end;
  if (!node.directives.empty()) {
    start = node.directives.front().span.start;
  } else if (!node.body.empty()) {
    const Statement& first = node.body.front();
    start = first.span().start;
    const Class* c = exported_class(first);
    if (c != nullptr && !c->decorators.empty())
      start = std::min(start, c->decorators.front().span.start);
  }
  return Span{start, node.span.end};
}

}  // namespace zyf
