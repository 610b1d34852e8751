// The semantic message catalogue: the span-only constructors expanded from
// messages.def, and the ones that take arguments.
#include "zyf_semantic/messages.h"

#include <string>

#include "zyf_diagnostics/build.h"

namespace zyf::semantic {

using diagnostics::concat;
using diagnostics::spanned;
using diagnostics::ts_spanned;

#define ZYF_SEMANTIC_MESSAGE(name, message) \
  ZyfDiagnostic name(Span span) { return spanned(message, span); }
#define ZYF_SEMANTIC_MESSAGE_HELP(name, message, help) \
  ZyfDiagnostic name(Span span) { return spanned(message, span).with_help(help); }
#define ZYF_SEMANTIC_TS_MESSAGE(name, number, message) \
  ZyfDiagnostic name(Span span) { return ts_spanned(number, message, span); }
#define ZYF_SEMANTIC_TS_MESSAGE_HELP(name, number, message, help) \
  ZyfDiagnostic name(Span span) { return ts_spanned(number, message, span).with_help(help); }
#include "zyf_semantic/messages.def"
#undef ZYF_SEMANTIC_MESSAGE
#undef ZYF_SEMANTIC_MESSAGE_HELP
#undef ZYF_SEMANTIC_TS_MESSAGE
#undef ZYF_SEMANTIC_TS_MESSAGE_HELP

// ---- names, bindings and declarations

ZyfDiagnostic redeclaration(std::string_view name, Span first, Span redeclared) {
  return ZyfDiagnostic::error(concat({"Identifier `", name, "` has already been declared"}))
      .with_label_pair(LabeledSpan::at(first, concat({"`", name, "` has already been declared here"})),
                       LabeledSpan::at(redeclared, "It can not be redeclared here"));
}

ZyfDiagnostic undefined_export(std::string_view name, Span span) {
  return spanned(concat({"Export '", name, "' is not defined"}), span);
}

ZyfDiagnostic reserved_keyword(std::string_view name, Span span) {
  return spanned(concat({"The keyword '", name, "' is reserved"}), span);
}

ZyfDiagnostic assign_in_strict_mode(std::string_view name, Span span) {
  return spanned(concat({"Cannot assign to '", name, "' in strict mode"}), span);
}

ZyfDiagnostic let_in_lexical_declaration(std::string_view kind, Span span) {
  return spanned(
      concat({"`let` cannot be declared as a variable name inside of a `", kind, "` declaration"}),
      span);
}

ZyfDiagnostic arguments_in_class_initializer(std::string_view place, Span span) {
  return spanned(concat({"'arguments' is not allowed in ", place}), span)
      .with_help("Assign the 'arguments' variable to a temporary variable outside");
}

ZyfDiagnostic label_redeclaration(std::string_view name, Span first, Span second) {
  return ZyfDiagnostic::error(concat({"Label `", name, "` has already been declared"}))
      .with_label_pair(LabeledSpan::at(first, concat({"`", name, "` has already been declared here"})),
                       LabeledSpan::at(second, "It can not be redeclared here"));
}

ZyfDiagnostic private_name_outside_class(std::string_view name, Span span) {
  return spanned(concat({"Private identifier '#", name, "' is not allowed outside class bodies"}),
                 span);
}

ZyfDiagnostic undeclared_private_name(std::string_view name, Span span) {
  return spanned(concat({"Private field '", name, "' must be declared in an enclosing class"}), span);
}

ZyfDiagnostic module_code_in_script(std::string_view what, Span span) {
  return spanned(concat({"Cannot use ", what, " outside a module"}), span);
}

ZyfDiagnostic module_code_not_top_level(std::string_view what, Span span) {
  return spanned(concat({"'", what, "' declaration can only be used at the top level of a module"}),
                 span);
}

// ---- statements, expressions and classes

ZyfDiagnostic invalid_function_declaration(Span span, bool strict) {
  return spanned("Invalid function declaration", span)
      .with_help(DiagText::borrowed(
          strict ? "In strict mode code, functions can only be declared at top level or inside a block"
                 : "In non-strict mode code, functions can only be declared at top level, inside a "
                   "block, or as the body of an if statement"));
}

ZyfDiagnostic multiple_for_loop_declarations(std::string_view in_or_of, Span span) {
  return spanned(concat({"Only a single declaration is allowed in a `for...", in_or_of, "` statement"}),
                 span);
}

ZyfDiagnostic for_loop_declaration_initializer(std::string_view loop, Span span) {
  return spanned(concat({loop, " loop variable declaration may not have an initializer"}), span);
}

ZyfDiagnostic continue_label_not_iteration(Span labelled, Span continue_label) {
  return ZyfDiagnostic::error(
             "A `continue` statement can only jump to a label of an enclosing `for`, `while` or `do "
             "while` statement.")
      .with_label_pair(LabeledSpan::at(labelled, "This is an non-iteration statement"),
                       LabeledSpan::at(continue_label, "for this label"));
}

ZyfDiagnostic super_without_derived_class(Span super_span, Span class_span) {
  return ZyfDiagnostic::error("'super' can only be referenced in a derived class.")
      .with_label_pair(LabeledSpan::underline(super_span),
                       LabeledSpan::at(class_span, "class does not have `extends`"))
      .with_help("either remove this super, or extend the class");
}

ZyfDiagnostic expression_in_formal_parameter(std::string_view what, Span span) {
  std::string message = concat({what, " expression not allowed in formal parameter"});
  LabeledSpan label = LabeledSpan::at(span, message);
  return ZyfDiagnostic::error(std::move(message)).with_labeled_span(std::move(label));
}

ZyfDiagnostic duplicate_constructor(Span first, Span second) {
  return ZyfDiagnostic::error("Multiple constructor implementations are not allowed.")
      .with_label_pair(LabeledSpan::at(first, "constructor has already been declared here"),
                       LabeledSpan::at(second, "it cannot be redeclared here"));
}

// ---- TypeScript

ZyfDiagnostic for_in_of_declaration_type(std::string_view loop, Span span) {
  return ts_spanned(DiagText::borrowed(loop == "for...in" ? "2404" : "2483"),
                    concat({"The left-hand side of a '", loop, "' statement cannot use a type annotation."}),
                    span)
      .with_help(
          "This iterator's type will be inferred from the iterable. You can safely remove the type "
          "annotation.");
}

ZyfDiagnostic reserved_type_name(std::string_view kind, std::string_view name, Span span) {
  // The compiler numbers each kind of declaration apart.
  std::string_view number = kind == "Enum"             ? "2431"
                            : kind == "Interface"      ? "2427"
                            : kind == "Type alias"     ? "2457"
                            : kind == "Type parameter" ? "2368"
                                                       : "2414";
  return ts_spanned(DiagText::borrowed(number), concat({kind, " name cannot be '", name, "'"}), span);
}

ZyfDiagnostic modifier_only_on_type_parameter(std::string_view modifier, Span span) {
  return ts_spanned(
      "1274",
      concat({"'", modifier, "' modifier can only appear on a type parameter of a class, interface or type alias."}),
      span);
}

ZyfDiagnostic abstract_member_outside_abstract_class(std::string_view members, Span span) {
  return ts_spanned(DiagText::borrowed(members == "methods" ? "1244" : "1253"),
                    concat({"Abstract ", members, " can only appear within an abstract class."}), span);
}

ZyfDiagnostic jsdoc_type_modifier(std::string_view op, std::string_view position,
                                  std::string_view suggestion, Span span) {
  return ts_spanned(DiagText::borrowed(position == "end" ? "17019" : "17020"),
                    concat({"'", op, "' at the ", position, " of a type is not valid TypeScript syntax."}),
                    span)
      .with_help(concat({"Did you mean to write '", suggestion, "'?"}));
}

}  // namespace zyf::semantic
