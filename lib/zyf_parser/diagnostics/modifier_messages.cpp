// The messages about a misplaced or repeated modifier keyword: each shows
// the keyword, labels the modifier, and most name the modifiers allowed.
#include "zyf_diagnostics/build.h"
#include "zyf_parser/diagnostics.h"

namespace zyf::diagnostics {

namespace {

// What a class method, or a member where only a property may stand, accepts.
constexpr ModifierFlags CLASS_ELEMENT_MODIFIERS =
    ModifierFlags::PRIVATE | ModifierFlags::PROTECTED | ModifierFlags::PUBLIC |
    ModifierFlags::STATIC | ModifierFlags::ABSTRACT | ModifierFlags::OVERRIDE |
    ModifierFlags::ASYNC;

// Every message here starts with the keyword in single quotes.
std::string quoted(ModifierKind kind, std::string_view rest) {
  return concat({"'", modifier_kind_to_str(kind), rest});
}

ZyfDiagnostic with_allowed_help(ZyfDiagnostic d, bool with_help, ModifierFlags allowed) {
  set_allowed_modifiers_help(d, with_help, allowed);
  return d;
}

}  // namespace

ZyfDiagnostic modifier_cannot_be_used_here(const Modifier& modifier, bool with_help,
                                           ModifierFlags allowed) {
  return with_allowed_help(
      spanned(quoted(modifier.kind, "' modifier cannot be used here."), modifier.span), with_help,
      allowed);
}

ZyfDiagnostic modifier_already_seen(const Modifier& modifier) {
  return ts_spanned("1030", quoted(modifier.kind, "' modifier already seen."), modifier.span)
      .with_help("Remove the duplicate modifier.");
}

ZyfDiagnostic modifier_on_type_parameter(const Modifier& modifier) {
  return ts_spanned("1273", quoted(modifier.kind, "' modifier cannot be used on a type parameter."),
                    modifier.span);
}

ZyfDiagnostic modifier_must_precede(const Modifier& modifier, ModifierKind other) {
  return ts_spanned("1029",
                    concat({"'", modifier_kind_to_str(modifier.kind), "' modifier must precede '",
                            modifier_kind_to_str(other), "' modifier."}),
                    modifier.span);
}

ZyfDiagnostic modifier_only_on_property(const Modifier& modifier, bool with_help) {
  return with_allowed_help(
      ts_spanned("1024",
                 quoted(modifier.kind,
                        "' modifier can only appear on a property declaration or index signature."),
                 modifier.span),
      with_help, CLASS_ELEMENT_MODIFIERS);
}

ZyfDiagnostic modifier_only_on_type_parameter(ModifierKind kind, Span span) {
  return ts_spanned(
      "1274",
      quoted(kind, "' modifier can only appear on a type parameter of a class, interface or type alias."),
      span);
}

ZyfDiagnostic modifier_on_class_element_kind(const Modifier& modifier, bool with_help) {
  return with_allowed_help(
      ts_spanned("1031",
                 quoted(modifier.kind, "' modifier cannot appear on class elements of this kind."),
                 modifier.span),
      with_help, CLASS_ELEMENT_MODIFIERS);
}

ZyfDiagnostic modifier_cannot_appear_on_a_type_member(const Modifier& modifier) {
  return with_allowed_help(
      ts_spanned("1070", quoted(modifier.kind, "' modifier cannot appear on a type member."),
                 modifier.span),
      true, ModifierFlags::READONLY);
}

ZyfDiagnostic modifier_cannot_appear_on_a_parameter(const Modifier& modifier,
                                                    ModifierFlags allowed) {
  return with_allowed_help(
      ts_spanned("1090", quoted(modifier.kind, "' modifier cannot appear on a parameter."),
                 modifier.span),
      true, allowed);
}

ZyfDiagnostic modifier_cannot_appear_on_an_index_signature(const Modifier& modifier,
                                                           ModifierFlags allowed) {
  return with_allowed_help(
      ts_spanned("1071", quoted(modifier.kind, "' modifier cannot appear on an index signature."),
                 modifier.span),
      true, allowed);
}

}  // namespace zyf::diagnostics
