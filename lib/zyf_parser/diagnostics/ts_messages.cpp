// The TypeScript-coded messages about class heritage clauses, abstract
// members and declarations outside blocks, which take more than their span.
#include "zyf_diagnostics/build.h"
#include "zyf_parser/diagnostics.h"

namespace zyf::diagnostics {

ZyfDiagnostic implements_clause_already_seen(Span second_implements, Span first_clause) {
  return ZyfDiagnostic::error("'implements' clause already seen")
      .with_error_code("TS", "1175")
      .with_label_pair(LabeledSpan::underline(first_clause),
                       LabeledSpan::underline(second_implements))
      .with_help("Merge the two 'implements' clauses into one by a ','");
}

ZyfDiagnostic extends_after_implements(Span extends_keyword, Span implements_clause) {
  return ZyfDiagnostic::error("'extends' clause must precede 'implements' clause")
      .with_error_code("TS", "1173")
      .with_label_pair(LabeledSpan::at(implements_clause, "'implements' clause found here"),
                       primary_at(extends_keyword, "'extends' clause found here"))
      .with_help("Move the 'extends' clause before the 'implements' clause");
}

ZyfDiagnostic abstract_property_initializer(std::string_view name, Span span) {
  return ts_spanned(
      "1267",
      concat({"Property '", name, "' cannot have an initializer because it is marked abstract."}),
      span);
}

ZyfDiagnostic abstract_method_implementation(std::string_view name, Span span) {
  return ts_spanned(
      "1245",
      concat({"Method '", name, "' cannot have an implementation because it is marked abstract."}),
      span);
}

ZyfDiagnostic abstract_accessor_implementation(std::string_view name, Span span) {
  return ts_spanned(
      "1318",
      concat({"Accessor '", name, "' cannot have an implementation because it is marked abstract."}),
      span);
}

ZyfDiagnostic declaration_outside_block(std::string_view keyword, Span name) {
  return ts_spanned("1156", concat({"'", keyword, "' declarations can only be declared inside a block."}),
                    name);
}

}  // namespace zyf::diagnostics
