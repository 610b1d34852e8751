// The checks that a construct runs on the modifiers read before it. Each
// reports every offending modifier in source order, labelled at that
// modifier; none of them changes the list or its flags.
#include "zyf_parser/diagnostics.h"
#include "zyf_parser/parser.h"

namespace zyf {

namespace {

// What a member marked `accessor` may carry besides it.
constexpr ModifierFlags ACCESSOR_COMPANIONS = ModifierFlags::PRIVATE | ModifierFlags::PROTECTED |
                                              ModifierFlags::PUBLIC | ModifierFlags::STATIC |
                                              ModifierFlags::ABSTRACT | ModifierFlags::OVERRIDE;

// Refused together with `accessor`. This set alone decides what is reported; ACCESSOR_COMPANIONS
// only feeds the help text, so a modifier placed in neither set passes verify_accessor_modifiers
// without an error.
constexpr ModifierFlags ACCESSOR_CONFLICTS =
    ModifierFlags::ASYNC | ModifierFlags::CONST | ModifierFlags::DECLARE | ModifierFlags::IN |
    ModifierFlags::READONLY | ModifierFlags::OUT | ModifierFlags::DEFAULT | ModifierFlags::EXPORT;

// Whether any modifier of the run lies outside `allowed`: the common case
// of a clean run costs one test and no walk.
bool has_other_than(const Modifiers& modifiers, ModifierFlags allowed) {
  return has(modifiers.flags, ~allowed);
}

bool in_set(ModifierKind kind, ModifierFlags set) { return has_modifier(set, kind); }

// The flags decide whether to walk and the list decides what to report, so both have to describe
// the same run, as add_modifier keeps them. The list also holds repeats: for `static readonly
// static` with READONLY allowed, `report` runs twice, once at each `static`, though the flags hold
// STATIC once.
template <class Report>
void each_outside(const Modifiers& modifiers, ModifierFlags allowed, Report report) {
  // A run without modifiers has no flags set and may have no list yet, so it has to leave before
  // the loop.
  if (!has_other_than(modifiers, allowed)) return;
  for (const Modifier& modifier : modifiers.list) {
    if (!in_set(modifier.kind, allowed)) report(modifier);
  }
}

// The counterpart of each_outside for checks that refuse a few kinds: a modifier outside `set` is
// passed over and left for another check to judge.
template <class Report>
void each_inside(const Modifiers& modifiers, ModifierFlags set, Report report) {
  if (!has(modifiers.flags, set)) return;
  for (const Modifier& modifier : modifiers.list) {
    if (in_set(modifier.kind, set)) report(modifier);
  }
}

ZyfDiagnostic accessor_modifier_conflict(const Modifier& modifier) {
  ZyfDiagnostic d =
      diagnostics::accessor_modifier_conflict(modifier_kind_to_str(modifier.kind), modifier.span);
  set_allowed_modifiers_help(d, true, ACCESSOR_COMPANIONS);
  return d;
}

}  // namespace

void Parser::report_modifiers_outside(const Modifiers& modifiers, ModifierFlags allowed,
                                      bool with_help) {
  each_outside(modifiers, allowed, [&](const Modifier& m) {
    push_error(diagnostics::modifier_cannot_be_used_here(m, with_help, allowed));
  });
}

void Parser::verify_index_signature_modifiers(const Modifiers& modifiers, ModifierFlags allowed) {
  each_outside(modifiers, allowed, [&](const Modifier& m) {
    push_error(diagnostics::modifier_cannot_appear_on_an_index_signature(m, allowed));
  });
}

void Parser::verify_parameter_modifiers(const Modifiers& modifiers, ModifierFlags allowed) {
  each_outside(modifiers, allowed, [&](const Modifier& m) {
    push_error(diagnostics::modifier_cannot_appear_on_a_parameter(m, allowed));
  });
}

// Nothing is allowed, so each modifier gets its own error. check_parameter_modifiers picks this
// over verify_parameter_modifiers when the source is not TypeScript.
void Parser::reject_parameter_modifiers_in_js(const Modifiers& modifiers) {
  each_outside(modifiers, ModifierFlags{}, [&](const Modifier& m) {
    push_error(diagnostics::parameter_modifiers_in_js(m.span));
  });
}

// Only `declare` and `readonly` get past the filter, so the second branch can take `readonly` for
// granted; a further kind added to the set would get the property message too.
void Parser::verify_method_modifiers(const Modifiers& modifiers) {
  each_inside(modifiers, ModifierFlags::DECLARE | ModifierFlags::READONLY, [&](const Modifier& m) {
    push_error(m.kind == ModifierKind::Declare
                   ? diagnostics::modifier_on_class_element_kind(m, true)
                   : diagnostics::modifier_only_on_property(m, true));
  });
}

void Parser::reject_export_on_class_element(const Modifiers& modifiers) {
  each_inside(modifiers, ModifierFlags::EXPORT, [&](const Modifier& m) {
    push_error(diagnostics::modifier_on_class_element_kind(m, false));
  });
}

void Parser::verify_accessor_modifiers(const Modifiers& modifiers) {
  each_inside(modifiers, ACCESSOR_CONFLICTS,
              [&](const Modifier& m) { push_error(accessor_modifier_conflict(m)); });
}

// The set refused here is the one that verify_type_parameter_modifiers allows. `const` has a
// message of its own; the other kinds of the set share one.
void Parser::verify_class_member_modifiers(const Modifiers& modifiers) {
  each_inside(modifiers, ModifierFlags::TYPE_PARAM, [&](const Modifier& m) {
    push_error(m.kind == ModifierKind::Const
                   ? diagnostics::const_class_member(m.span)
                   : diagnostics::modifier_only_on_type_parameter(m.kind, m.span));
  });
}

// A run such as `public private #x` gets an error at both words here, besides the one add_modifier
// already pushed at `private`.
void Parser::reject_accessibility_on_private_name(const Modifiers& modifiers) {
  each_inside(modifiers, ModifierFlags::ACCESSIBILITY, [&](const Modifier& m) {
    push_error(diagnostics::accessibility_on_private_identifier(m.span));
  });
}

void Parser::reject_all_modifiers(const Modifiers& modifiers) {
  each_outside(modifiers, ModifierFlags{}, [&](const Modifier& m) {
    push_error(diagnostics::modifiers_cannot_appear_here(m.span));
  });
}

// Lets `readonly` through; where a member may not carry that either, reject_readonly_modifier is
// the check that finds it.
void Parser::verify_type_member_modifiers(const Modifiers& modifiers) {
  each_outside(modifiers, ModifierFlags::READONLY, [&](const Modifier& m) {
    push_error(diagnostics::modifier_cannot_appear_on_a_type_member(m));
  });
}

void Parser::reject_readonly_modifier(const Modifiers& modifiers) {
  each_inside(modifiers, ModifierFlags::READONLY, [&](const Modifier& m) {
    push_error(diagnostics::modifier_only_on_property(m, false));
  });
}

void Parser::verify_type_parameter_modifiers(const Modifiers& modifiers) {
  each_outside(modifiers, ModifierFlags::TYPE_PARAM,
               [&](const Modifier& m) { push_error(diagnostics::modifier_on_type_parameter(m)); });
}

}  // namespace zyf
