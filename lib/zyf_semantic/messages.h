// The semantic messages: one constructor per message, which builds the
// finished diagnostic (text, labels, code, help). Most are rows of
// messages.def; the ones whose labels, codes or helps are chosen by their
// arguments are declared below. JavaScript rules carry no code, TypeScript rules the
// TypeScript compiler's number under the scope "TS".
#pragma once

#include <string_view>

#include "zyf_diagnostics/diagnostic.h"
#include "zyf_diagnostics/message_row.h"
#include "zyf_span/span.h"

namespace zyf::semantic {

#define ZYF_MESSAGE ZYF_MESSAGE_DECLARATION
#include "zyf_semantic/messages.def"
#undef ZYF_MESSAGE

// ---- names, bindings and declarations

// "Identifier `{name}` has already been declared", labelled at the earlier
// declaration and at the later one.
ZyfDiagnostic redeclaration(std::string_view name, Span first, Span redeclared);
// Labelled at the enclosing label and at this one.
ZyfDiagnostic label_redeclaration(std::string_view name, Span first, Span second);

// ---- statements, expressions and classes

// The help says where functions may be declared in strict or sloppy code.
ZyfDiagnostic invalid_function_declaration(Span span, bool strict);
// Labelled at the labelled statement's label and at the continue's label.
ZyfDiagnostic continue_label_not_iteration(Span labelled, Span continue_label);
ZyfDiagnostic super_without_derived_class(Span super_span, Span class_span);
// `what`: "await" or "yield"; the one label repeats the message.
ZyfDiagnostic expression_in_formal_parameter(std::string_view what, Span span);
// Labelled at both constructors' keys.
ZyfDiagnostic duplicate_constructor(Span first, Span second);

// ---- TypeScript

// `loop`: "for...in" (TS2404) or "for...of" (TS2483).
ZyfDiagnostic for_in_of_declaration_type(std::string_view loop, Span span);
// `kind`: "Class", "Enum", "Interface", "Type alias" or "Type parameter";
// each has its own number.
ZyfDiagnostic reserved_type_name(std::string_view kind, std::string_view name, Span span);
// `members`: "methods" (TS1244) or "properties" (TS1253).
ZyfDiagnostic abstract_member_outside_abstract_class(std::string_view members, Span span);
// `op`: "?" or "!"; `position`: "end" (TS17019) or "start" (TS17020);
// `suggestion` is the type the help proposes.
ZyfDiagnostic jsdoc_type_modifier(std::string_view op, std::string_view position,
                                  std::string_view suggestion, Span span);

}  // namespace zyf::semantic
