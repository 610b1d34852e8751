// The semantic message catalogue: the constructors of the rows of
// messages.def, and the ones whose labels or codes take arguments.
#include "zyf_semantic/messages.h"

#include <string>

#include "zyf_diagnostics/build.h"

namespace zyf::semantic {

using diagnostics::concat;
using diagnostics::spanned;
using diagnostics::ts_spanned;

// Builds the semantic diagnostics. The rows of messages.def expand here into definitions, as the
// header expands the same rows into declarations, so a row added there needs no other edit for its
// constructor. The functions after it are written out by hand because an argument picks their
// label, code or help. Where such an argument is a string, it is compared by exact spelling, and
// any other spelling falls to the last choice.
#define ZYF_MESSAGE ZYF_MESSAGE_DEFINITION
#include "zyf_semantic/messages.def"
#undef ZYF_MESSAGE

// ---- names, bindings and declarations

ZyfDiagnostic redeclaration(std::string_view name, Span first, Span redeclared) {
  // The name goes into both the message and the first label; the earlier declaration's label comes
  // first.
  return ZyfDiagnostic::error(concat({"Identifier `", name, "` has already been declared"}))
      .with_label_pair(
          LabeledSpan::at(first, concat({"`", name, "` has already been declared here"})),
          LabeledSpan::at(redeclared, "It can not be redeclared here"));
}

ZyfDiagnostic label_redeclaration(std::string_view name, Span first, Span second) {
  return ZyfDiagnostic::error(concat({"Label `", name, "` has already been declared"}))
      .with_label_pair(
          LabeledSpan::at(first, concat({"`", name, "` has already been declared here"})),
          LabeledSpan::at(second, "It can not be redeclared here"));
}

// ---- statements, expressions and classes

ZyfDiagnostic invalid_function_declaration(Span span, bool strict) {
  // Both helps are string literals, which live as long as the program, so borrowed text can't
  // dangle.
  return spanned("Invalid function declaration", span)
      .with_help(DiagText::borrowed(
          strict
              ? "In strict mode code, functions can only be declared at top level or inside a block"
              : "In non-strict mode code, functions can only be declared at top level, inside a "
                "block, or as the body of an if statement"));
}

ZyfDiagnostic continue_label_not_iteration(Span labelled, Span continue_label) {
  // For `a: { while (x) continue a; }` the first label marks the `a` before the block and the
  // second the `a` after `continue`.
  return ZyfDiagnostic::
      error("A `continue` statement can only jump to a label of an enclosing `for`, `while` or `do "
            "while` statement.")
          .with_label_pair(LabeledSpan::at(labelled, "This is an non-iteration statement"),
                           LabeledSpan::at(continue_label, "for this label"));
}

ZyfDiagnostic super_without_derived_class(Span super_span, Span class_span) {
  // The mark on `super` has no text of its own; the label on the class gives the reason.
  return ZyfDiagnostic::error("'super' can only be referenced in a derived class.")
      .with_label_pair(LabeledSpan::underline(super_span),
                       LabeledSpan::at(class_span, "class does not have `extends`"))
      .with_help("either remove this super, or extend the class");
}

ZyfDiagnostic expression_in_formal_parameter(std::string_view what, Span span) {
  std::string message = concat({what, " expression not allowed in formal parameter"});
  // The label needs the text too, so it is built before the message is moved from. With "yield"
  // both read "yield expression not allowed in formal parameter".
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
  // The borrowed code is one of two literals, never the caller's string, which might not outlive
  // the diagnostic.
  return ts_spanned(DiagText::borrowed(loop == "for...in" ? "2404" : "2483"),
                    concat({"The left-hand side of a '", loop,
                            "' statement cannot use a type annotation."}),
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
  // "Enum" and "string" give code 2431 and "Enum name cannot be 'string'". A kind that matches
  // none of the names above, such as "Class", gets 2414.
  return ts_spanned(DiagText::borrowed(number), concat({kind, " name cannot be '", name, "'"}),
                    span);
}

ZyfDiagnostic abstract_member_outside_abstract_class(std::string_view members, Span span) {
  // The argument also stands in the sentence, so "methods" gives "Abstract methods can only appear
  // within an abstract class."
  return ts_spanned(DiagText::borrowed(members == "methods" ? "1244" : "1253"),
                    concat({"Abstract ", members, " can only appear within an abstract class."}),
                    span);
}

ZyfDiagnostic jsdoc_type_modifier(std::string_view op, std::string_view position,
                                  std::string_view suggestion, Span span) {
  // With `?` and "end" the code is 17019 and the text "'?' at the end of a type is not valid
  // TypeScript syntax." The position is both the test and a word of the message.
  return ts_spanned(
             DiagText::borrowed(position == "end" ? "17019" : "17020"),
             concat({"'", op, "' at the ", position, " of a type is not valid TypeScript syntax."}),
             span)
      .with_help(concat({"Did you mean to write '", suggestion, "'?"}));
}

}  // namespace zyf::semantic
