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

}  // namespace zyf::diagnostics
