// The semantic message catalogue.
#include "zyf_semantic/messages.h"

#include <string>

namespace zyf::semantic {

ZyfDiagnostic redeclaration(std::string_view name, Span first, Span redeclared) {
  std::string message = "Identifier `";
  message += name;
  message += "` has already been declared";
  std::string label = "`";
  label += name;
  label += "` has already been declared here";
  return ZyfDiagnostic::error(std::move(message))
      .with_label_pair(LabeledSpan::at(first, std::move(label)),
                       LabeledSpan::at(redeclared, "It can not be redeclared here"));
}

}  // namespace zyf::semantic
