// The messages about a misplaced or repeated modifier keyword, from the
// modifier: each row of the tables takes the keyword and labels the
// modifier's span; most of these add the help that names the modifiers
// allowed.
#include "zyf_parser/diagnostics.h"

namespace zyf::diagnostics {

namespace {

// What a class method, or a member where only a property may stand, accepts.
constexpr ModifierFlags CLASS_ELEMENT_MODIFIERS = ModifierFlags::PRIVATE |
                                                  ModifierFlags::PROTECTED | ModifierFlags::PUBLIC |
                                                  ModifierFlags::STATIC | ModifierFlags::ABSTRACT |
                                                  ModifierFlags::OVERRIDE | ModifierFlags::ASYNC;

// The table rows take text, not a Modifier. Passing this view with the span is also what makes the
// calls below reach the row of the same name instead of themselves.
std::string_view keyword(const Modifier& modifier) { return modifier_kind_to_str(modifier.kind); }

// Takes the error by value because set_allowed_modifiers_help edits it in place; the wrappers can
// then build, extend and return it in one expression. The `with_help` flag is handed on, not
// tested here.
ZyfDiagnostic with_allowed_help(ZyfDiagnostic d, bool with_help, ModifierFlags allowed) {
  set_allowed_modifiers_help(d, with_help, allowed);
  return d;
}

}  // namespace

ZyfDiagnostic modifier_cannot_be_used_here(const Modifier& modifier, bool with_help,
                                           ModifierFlags allowed) {
  return with_allowed_help(modifier_cannot_be_used_here(keyword(modifier), modifier.span),
                           with_help, allowed);
}

// The keyword and the span are all this message carries; it names no allowed set.
ZyfDiagnostic modifier_already_seen(const Modifier& modifier) {
  return modifier_already_seen(keyword(modifier), modifier.span);
}

ZyfDiagnostic modifier_on_type_parameter(const Modifier& modifier) {
  return modifier_on_type_parameter(keyword(modifier), modifier.span);
}

ZyfDiagnostic modifier_must_precede(const Modifier& modifier, ModifierKind other) {
  // The modifier's keyword goes first and `other` second; both are text, so a swap would compile
  // and reverse the statement. Only the modifier has a span, so the place of `other` is not
  // labelled.
  return modifier_must_precede(keyword(modifier), modifier_kind_to_str(other), modifier.span);
}

// The caller decides whether there is help, but not its content: the set is fixed to the seven
// flags above, which leave out READONLY.
ZyfDiagnostic modifier_only_on_property(const Modifier& modifier, bool with_help) {
  return with_allowed_help(modifier_only_on_property(keyword(modifier), modifier.span), with_help,
                           CLASS_ELEMENT_MODIFIERS);
}

// Takes the kind and the span apart, so a caller needs no Modifier.
ZyfDiagnostic modifier_only_on_type_parameter(ModifierKind kind, Span span) {
  return modifier_only_on_type_parameter(modifier_kind_to_str(kind), span);
}

// Shares its set with modifier_only_on_property, so a change to the constant alters the help of
// both.
ZyfDiagnostic modifier_on_class_element_kind(const Modifier& modifier, bool with_help) {
  return with_allowed_help(modifier_on_class_element_kind(keyword(modifier), modifier.span),
                           with_help, CLASS_ELEMENT_MODIFIERS);
}

ZyfDiagnostic modifier_cannot_appear_on_a_type_member(const Modifier& modifier) {
  // The help is always requested here, and its set is the single flag READONLY.
  return with_allowed_help(
      modifier_cannot_appear_on_a_type_member(keyword(modifier), modifier.span), true,
      ModifierFlags::READONLY);
}

ZyfDiagnostic modifier_cannot_appear_on_a_parameter(const Modifier& modifier,
                                                    ModifierFlags allowed) {
  // The help is always requested, but the set comes from the caller, as it does for index
  // signatures below.
  return with_allowed_help(modifier_cannot_appear_on_a_parameter(keyword(modifier), modifier.span),
                           true, allowed);
}

ZyfDiagnostic modifier_cannot_appear_on_an_index_signature(const Modifier& modifier,
                                                           ModifierFlags allowed) {
  return with_allowed_help(
      modifier_cannot_appear_on_an_index_signature(keyword(modifier), modifier.span), true,
      allowed);
}

}  // namespace zyf::diagnostics
