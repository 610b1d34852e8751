// The semantic messages: one constructor per message, which builds the
// finished diagnostic (text, labels, code, help).
#pragma once

#include <string_view>

#include "zyf_diagnostics/diagnostic.h"
#include "zyf_span/span.h"

namespace zyf::semantic {

// "Identifier `{name}` has already been declared", labelled at the earlier
// declaration and at the later one.
ZyfDiagnostic redeclaration(std::string_view name, Span first, Span redeclared);

}  // namespace zyf::semantic
