// The semantic messages: one constructor per message, which builds the
// finished diagnostic (text, labels, code, help). The span-only ones are
// listed in messages.def; the ones whose text or labels take arguments are
// declared below. JavaScript rules carry no code, TypeScript rules the
// TypeScript compiler's number under the scope "TS".
#pragma once

#include <string_view>

#include "zyf_diagnostics/diagnostic.h"
#include "zyf_span/span.h"

namespace zyf::semantic {

#define ZYF_SEMANTIC_MESSAGE(name, message) ZyfDiagnostic name(Span span);
#define ZYF_SEMANTIC_MESSAGE_HELP(name, message, help) ZyfDiagnostic name(Span span);
#define ZYF_SEMANTIC_TS_MESSAGE(name, number, message) ZyfDiagnostic name(Span span);
#define ZYF_SEMANTIC_TS_MESSAGE_HELP(name, number, message, help) ZyfDiagnostic name(Span span);
#include "zyf_semantic/messages.def"
#undef ZYF_SEMANTIC_MESSAGE
#undef ZYF_SEMANTIC_MESSAGE_HELP
#undef ZYF_SEMANTIC_TS_MESSAGE
#undef ZYF_SEMANTIC_TS_MESSAGE_HELP

// ---- names, bindings and declarations

// "Identifier `{name}` has already been declared", labelled at the earlier
// declaration and at the later one.
ZyfDiagnostic redeclaration(std::string_view name, Span first, Span redeclared);
ZyfDiagnostic undefined_export(std::string_view name, Span span);
ZyfDiagnostic reserved_keyword(std::string_view name, Span span);
ZyfDiagnostic assign_in_strict_mode(std::string_view name, Span span);
// `kind`: "let", "const", "using" or "await using".
ZyfDiagnostic let_in_lexical_declaration(std::string_view kind, Span span);
// `place`: "class field initializer" or "static initialization block".
ZyfDiagnostic arguments_in_class_initializer(std::string_view place, Span span);
// Labelled at the enclosing label and at this one.
ZyfDiagnostic label_redeclaration(std::string_view name, Span first, Span second);
// `name` without its #.
ZyfDiagnostic private_name_outside_class(std::string_view name, Span span);
ZyfDiagnostic undeclared_private_name(std::string_view name, Span span);
// `what`: "import statement" or "export statement".
ZyfDiagnostic module_code_in_script(std::string_view what, Span span);
ZyfDiagnostic module_code_not_top_level(std::string_view what, Span span);

// ---- statements, expressions and classes

// The help says where functions may be declared in strict or sloppy code.
ZyfDiagnostic invalid_function_declaration(Span span, bool strict);
// `in_or_of`: "in" or "of".
ZyfDiagnostic multiple_for_loop_declarations(std::string_view in_or_of, Span span);
// `loop`: "for-in" or "for-of".
ZyfDiagnostic for_loop_declaration_initializer(std::string_view loop, Span span);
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
// `modifier`: "in" or "out".
ZyfDiagnostic modifier_only_on_type_parameter(std::string_view modifier, Span span);
// `members`: "methods" (TS1244) or "properties" (TS1253).
ZyfDiagnostic abstract_member_outside_abstract_class(std::string_view members, Span span);
// `op`: "?" or "!"; `position`: "end" (TS17019) or "start" (TS17020);
// `suggestion` is the type the help proposes.
ZyfDiagnostic jsdoc_type_modifier(std::string_view op, std::string_view position,
                                  std::string_view suggestion, Span span);

}  // namespace zyf::semantic
