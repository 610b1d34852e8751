// The messages with a TypeScript error number, and the modifier messages
// with their allowed-modifiers help.
#include <gtest/gtest.h>

#include <set>

#include "zyf_parser/diagnostics.h"
#include "zyf_parser/tests/expect_diagnostic.h"

namespace zyf::diagnostics {
namespace {

// One expected diagnostic for a factory that takes nothing but a Span. The text fields are views,
// which works because the rows are filled from string literals, and those live for the whole
// program. A row built from a temporary std::string would dangle.
struct SpanOnlyRow {
  std::string_view name;
  // A plain function pointer, so only a factory with exactly this signature fits. Factories that
  // also need a name, a keyword, a Modifier or a second span are covered by the DiagnosticRow
  // tables further down.
  ZyfDiagnostic (*make)(Span);
  // Just the digits, such as "8037". The form with the prefix and parentheses, "TS(8037)", is what
  // code() returns and has its own test below.
  std::string_view number;
  std::string_view message;
  // Rows whose message has no help line say so with NO_HELP. Writing an empty string instead would
  // expect a help that is present but empty, which is a different value of the optional.
  std::optional<std::string_view> help;
};
// Fills the first two fields of a row from one identifier: ROW(setter_return_type) becomes
// "setter_return_type", &setter_return_type. The printed name therefore cannot drift from the
// function that is called, and a misspelt name fails to compile.
#define ROW(name) #name, &name

// Works in two passes. The loop calls each factory with its own span and compares the result with
// the row; the last line then compares the names seen with the names in the message list, so the
// table has to stay complete as well as correct.
TEST(TsMessages, SpanOnlyMessagesCarryTheirCodesTextsAndOnePlainLabel) {
  // The order of the rows has no meaning, since names are compared as sets. A row may move freely,
  // but its span changes with its position because the loop derives the span from a running
  // counter.
  const SpanOnlyRow rows[] = {
      {ROW(satisfies_in_js), "8037",
       "Type satisfaction expressions can only be used in TypeScript files.", NO_HELP},
      {ROW(invalid_interface_extends), "2499",
       "An interface can only extend an identifier/qualified-name with optional type arguments.",
       NO_HELP},
      {ROW(const_class_member), "1248", "A class member cannot have the 'const' keyword.",
       "Did you mean `readonly`?"},
      {ROW(interface_implements), "1176", "Interface declaration cannot have 'implements' clause.",
       NO_HELP},
      {ROW(decorator_on_overload), "1249",
       "A decorator can only decorate a method implementation, not an overload.",
       "Move this after all the overloads"},
      {ROW(implementation_in_ambient), "1183",
       "An implementation cannot be declared in ambient contexts.", NO_HELP},
      {ROW(parameter_modifiers_in_js), "8012",
       "Parameter modifiers can only be used in TypeScript files.",
       "No modifiers are allowed here."},
      {ROW(optional_accessor_property), "1276",
       "An 'accessor' property cannot be declared optional.", "Remove this `?`"},
      {ROW(rest_element_property_name), "2566", "A rest element cannot have a property name.",
       NO_HELP},
      {ROW(string_literal_expected), "1141", "String literal expected.", NO_HELP},
      {ROW(instantiation_property_access), "1477",
       "An instantiation expression cannot be followed by a property access.", NO_HELP},
      {ROW(identifier_or_string_expected), "1478", "Identifier or string literal expected.",
       NO_HELP},
      {ROW(extends_clause_already_seen), "1172", "'extends' clause already seen", NO_HELP},
      {ROW(empty_type_argument_list), "1099", "Type argument list cannot be empty.", NO_HELP},
      {ROW(modifiers_cannot_appear_here), "1184", "Modifiers cannot appear here.", NO_HELP},
      {ROW(labeled_tuple_rest_position), "5087",
       "A labeled tuple element is declared as rest with a '...' before the name, rather than before the type.",
       NO_HELP},
      {ROW(empty_type_parameter_list), "1098", "Type parameter list cannot be empty.", NO_HELP},
      {ROW(definite_with_initializer), "1263",
       "Declarations with initializers cannot also have definite assignment assertions.", NO_HELP},
      {ROW(index_signature_parameter_count), "1096",
       "An index signature must have exactly one parameter.", NO_HELP},
      {ROW(index_signature_optional_parameter), "1019",
       "An index signature parameter cannot have a question mark.", NO_HELP},
      {ROW(constructor_this_parameter), "2681", "A constructor cannot have a `this` parameter.",
       NO_HELP},
      {ROW(constructor_type_parameters), "1092",
       "Type parameters cannot appear on a constructor declaration",
       "Instead, add type parameters to the class itself"},
      {ROW(optional_rest_tuple_member), "5085", "A tuple member cannot be both optional and rest.",
       NO_HELP},
      {ROW(required_after_optional_tuple_element), "1257",
       "A required element cannot follow an optional element.", NO_HELP},
      {ROW(ambient_initializer), "1039", "Initializers are not allowed in ambient contexts.",
       NO_HELP},
      {ROW(optional_setter_parameter), "1051",
       "A 'set' accessor cannot have an optional parameter.", NO_HELP},
      {ROW(type_import_default_and_named), "1363",
       "A type-only import can specify a default import or named bindings, but not both.", NO_HELP},
      {ROW(accessor_this_parameter), "2784",
       "'get' and 'set' accessors cannot declare 'this' parameters.", NO_HELP},
      {ROW(index_signature_missing_type), "1021", "An index signature must have a type annotation.",
       NO_HELP},
      {ROW(readonly_on_non_array_type), "1354",
       "'readonly' type modifier is only permitted on array and tuple literal types.", NO_HELP},
      {ROW(labeled_tuple_optional_position), "5086",
       "A labeled tuple element is declared as optional with a question mark after the name and before the colon, rather than after the type.",
       NO_HELP},
      {ROW(arrow_this_parameter), "2730", "An arrow function cannot have a `this` parameter.",
       "Arrow function does not bind `this` and inherits `this` from the outer scope"},
      {ROW(deferred_import_named), "18059", "Named imports are not allowed in a deferred import.",
       NO_HELP},
      {ROW(type_modifier_in_type_export), "2207",
       "The 'type' modifier cannot be used on a named export when 'export type' is used on its export statement.",
       "Remove this 'type' modifier"},
      {ROW(type_modifier_in_type_import), "2206",
       "The 'type' modifier cannot be used on a named import when 'import type' is used on its import statement.",
       "Remove this 'type' modifier"},
      {ROW(accessibility_modifier_already_seen), "1028", "Accessibility modifier already seen.",
       "Remove the duplicate modifier."},
      {ROW(deferred_import_default), "18058",
       "Default imports are not allowed in a deferred import.", NO_HELP},
      {ROW(multiple_class_extends), "1174", "Classes can only extend a single class.",
       "Remove the extra base class or use interfaces for multiple inheritance"},
      {ROW(numeric_enum_member_name), "2452", "An enum member cannot have a numeric name.",
       NO_HELP},
      {ROW(empty_jsx_attribute_expression), "17000",
       "JSX attributes must only be assigned a non-empty 'expression'.", NO_HELP},
      {ROW(return_outside_function), "1108",
       "A 'return' statement can only be used within a function body.", NO_HELP},
      {ROW(accessibility_on_private_identifier), "18010",
       "An accessibility modifier cannot be used with a private identifier.",
       "Private identifiers are enforced at runtime, while accessibility modifiers only affect type checking, so using both is redundant."},
      {ROW(definite_without_type), "1264",
       "Declarations with definite assignment assertions must also have type annotations.",
       NO_HELP},
      {ROW(computed_enum_member_name), "1164", "Computed property names are not allowed in enums.",
       NO_HELP},
      {ROW(parameter_property_binding_pattern), "1187",
       "A parameter property may not be declared using a binding pattern.", NO_HELP},
      {ROW(import_equals_in_js), "8002", "'import ... =' can only be used in TypeScript files.",
       "TypeScript transforms 'import ... =' to 'const ... ='"},
      {ROW(setter_return_type), "1095", "A 'set' accessor cannot have a return type annotation.",
       NO_HELP},
      {ROW(optional_parameter_initializer), "1015",
       "A parameter cannot have a question mark and an initializer.", NO_HELP},
      {ROW(type_assertion_in_js), "8016",
       "Type assertion expressions can only be used in TypeScript files.", NO_HELP},
  };
  // The message list is included inside the braces, with ZYF_MESSAGE set to a macro that turns its
  // entries into elements of this initializer. A span-only message added to the .def file thus
  // shows up here without an edit, and the test fails until the table has a row for it.
  const std::set<std::string_view> declared = {
#define ZYF_MESSAGE ZYF_MESSAGE_SPAN_ONLY_NAME
#include "zyf_parser/diagnostics/ts_messages.def"
#undef ZYF_MESSAGE
  };
  std::set<std::string_view> tested;
  // Spans are generated rather than written in the rows. Start grows by 11 and the length is 2 +
  // start % 3, which gives 3..5, 14..18, 25..28, 36..38 and so on. A factory that ignored its
  // argument or mixed up end and length would not match these changing values.
  std::uint32_t start = 3;
  for (const SpanOnlyRow& row : rows) {
    // Adds the message name to failures reported during this turn of the loop, including those
    // raised inside expect_span_only, where the row would otherwise be unknown.
    SCOPED_TRACE(row.name);
    // insert reports false in second when the name is already in the set, so a row pasted twice
    // fails here. The set comparison at the end could not notice it, because a set drops
    // duplicates.
    EXPECT_TRUE(tested.insert(row.name).second);
    const Span span{start, start + 2 + start % 3};
    start += 11;
    // The argument order is message, help, number, while the row stores number, message, help.
    // Number and message have the same type, so swapping them would still compile and only show up
    // as failing comparisons.
    expect_span_only(row.make(span), span, row.message, row.help, row.number);
  }
  // Checks both directions at once: a listed message without a row and a row whose name is not
  // listed both make the sets differ. It runs after the loop because tested is filled there.
  EXPECT_EQ(tested, declared);
}

// Pins the full text of the code, prefix and parentheses included, for two messages whose bare
// digits are already in the table above. The span {0, 1} plays no part in the result.
TEST(TsMessages, CodesOfTheJavaScriptFileChecksAreTheCompilersNumbers) {
  EXPECT_EQ(type_assertion_in_js({0, 1}).code(), "TS(8016)");
  EXPECT_EQ(satisfies_in_js({0, 1}).code(), "TS(8037)");
}

// Covers factories that need more than one span: two clauses, or a member name or keyword with the
// place to label. Each row holds a title for failures, the diagnostic built by the call, and the
// expected message, help, number and labels.
TEST(TsMessages, HeritageAndAbstractMemberMessages) {
  // The titles are descriptions and are not parsed; the spans are passed in by hand. Labels
  // written out in full hold offset and length, so the span {8, 21} is expected as 8, 13 and {22,
  // 32} as 22, 10. plain_label instead takes the start and end as they stand in the span. In both
  // two-clause rows the later clause is the first argument, yet its label comes second, so the
  // expected labels follow source order.
  const DiagnosticRow rows[] = {
      {"`class A implements B implements C {}`",
       implements_clause_already_seen({22, 32}, {8, 21}),
       {"'implements' clause already seen",
        "Merge the two 'implements' clauses into one by a ','",
        "1175",
        {{{std::nullopt, 8, 13, false}, {std::nullopt, 22, 10, false}}}}},
      {"`class A implements B extends C {}`",
       extends_after_implements({22, 29}, {8, 21}),
       {"'extends' clause must precede 'implements' clause",
        "Move the 'extends' clause before the 'implements' clause",
        "1173",
        {{{"'implements' clause found here", 8, 13, false},
          {"'extends' clause found here", 22, 7, true}}}}},
      {"an abstract method `m` with a body",
       abstract_method_implementation("m", {20, 21}),
       {"Method 'm' cannot have an implementation because it is marked abstract.", NO_HELP, "1245",
        plain_label(20, 21)}},
      {"an abstract property `p` with an initializer",
       abstract_property_initializer("p", {20, 25}),
       {"Property 'p' cannot have an initializer because it is marked abstract.", NO_HELP, "1267",
        plain_label(20, 25)}},
      {"an abstract getter `a` with a body",
       abstract_accessor_implementation("a", {24, 25}),
       {"Accessor 'a' cannot have an implementation because it is marked abstract.", NO_HELP,
        "1318", plain_label(24, 25)}},
      {"`if (a) interface I {}`",
       declaration_outside_block("interface", {17, 18}),
       {"'interface' declarations can only be declared inside a block.", NO_HELP, "1156",
        plain_label(17, 18)}},
  };
  // The array reaches the helper as a pointer, so its length has to go along. std::size takes it
  // from the initializer, and a new row needs no other change.
  expect_rows(rows, std::size(rows));
}

// The help expected when modifier_only_on_property or modifier_on_class_element_kind is called
// with true. Those calls pass no set of flags, so this list is fixed by the messages themselves,
// and a change to its words or order must be made here too.
constexpr std::string_view CLASS_ELEMENT_HELP =
    "Allowed modifiers are: private, protected, public, static, abstract, override, async";

// The quoted keyword in the message must come from the kind of the modifier and the label from its
// span. Using several kinds at different offsets keeps a fixed keyword or position from passing.
TEST(TsMessages, ModifierMessagesShowTheKeywordAndLabelTheModifier) {
  // The constants are named after kind and start offset, and the spans are as long as the keyword:
  // public covers 10..16, six characters, and readonly_at_2 covers 2..10, eight. Keep name, span
  // and kind in step when adding one.
  const Modifier public_at_10{{10, 16}, ModifierKind::Public};
  const Modifier export_at_8{{8, 14}, ModifierKind::Export};
  const Modifier readonly_at_2{{2, 10}, ModifierKind::Readonly};
  const Modifier declare_at_2{{2, 9}, ModifierKind::Declare};
  // The help depends on how many modifiers the flags allow. An empty ModifierFlags gives "No
  // modifiers are allowed here.", a single one such as READONLY gives "Only 'readonly' modifier is
  // allowed here.", and more give a comma-separated list. ACCESSIBILITY counts as three names, so
  // joined with READONLY and OVERRIDE it prints private, protected, public, readonly, override.
  // For modifier_must_precede the first argument is the modifier that is labelled, and the second
  // only supplies the other keyword.
  const DiagnosticRow rows[] = {
      {"a second `public`",
       modifier_already_seen(public_at_10),
       {"'public' modifier already seen.", "Remove the duplicate modifier.", "1030",
        plain_label(10, 16)}},
      {"`static public`",
       modifier_must_precede(public_at_10, ModifierKind::Static),
       {"'public' modifier must precede 'static' modifier.", NO_HELP, "1029", plain_label(10, 16)}},
      {"`abstract export class`",
       modifier_must_precede(export_at_8, ModifierKind::Abstract),
       {"'export' modifier must precede 'abstract' modifier.", NO_HELP, "1029",
        plain_label(8, 14)}},
      {"`<public T>`",
       modifier_on_type_parameter(public_at_10),
       {"'public' modifier cannot be used on a type parameter.", NO_HELP, "1273",
        plain_label(10, 16)}},
      {"`in` on a function's type parameter",
       modifier_only_on_type_parameter(ModifierKind::In, {11, 17}),
       {"'in' modifier can only appear on a type parameter of a class, interface or type alias.",
        NO_HELP, "1274", plain_label(11, 17)}},
      {"a readonly method, with help",
       modifier_only_on_property(readonly_at_2, true),
       {"'readonly' modifier can only appear on a property declaration or index signature.",
        CLASS_ELEMENT_HELP, "1024", plain_label(2, 10)}},
      {"a readonly method signature",
       modifier_only_on_property(readonly_at_2, false),
       {"'readonly' modifier can only appear on a property declaration or index signature.",
        NO_HELP, "1024", plain_label(2, 10)}},
      {"a declared method",
       modifier_on_class_element_kind(declare_at_2, true),
       {"'declare' modifier cannot appear on class elements of this kind.", CLASS_ELEMENT_HELP,
        "1031", plain_label(2, 9)}},
      {"an exported class member",
       modifier_on_class_element_kind(export_at_8, false),
       {"'export' modifier cannot appear on class elements of this kind.", NO_HELP, "1031",
        plain_label(8, 14)}},
      {"`interface I { public x: number }`",
       modifier_cannot_appear_on_a_type_member(public_at_10),
       {"'public' modifier cannot appear on a type member.",
        "Only 'readonly' modifier is allowed here.", "1070", plain_label(10, 16)}},
      {"`function f(public x) {}`",
       modifier_cannot_appear_on_a_parameter(public_at_10, ModifierFlags{}),
       {"'public' modifier cannot appear on a parameter.", "No modifiers are allowed here.", "1090",
        plain_label(10, 16)}},
      {"`static` on a constructor parameter",
       modifier_cannot_appear_on_a_parameter(
           {{12, 18}, ModifierKind::Static},
           ModifierFlags::ACCESSIBILITY | ModifierFlags::READONLY | ModifierFlags::OVERRIDE),
       {"'static' modifier cannot appear on a parameter.",
        "Allowed modifiers are: private, protected, public, readonly, override", "1090",
        plain_label(12, 18)}},
      {"`public` on a class index signature",
       modifier_cannot_appear_on_an_index_signature(
           public_at_10, ModifierFlags::STATIC | ModifierFlags::READONLY),
       {"'public' modifier cannot appear on an index signature.",
        "Allowed modifiers are: static, readonly", "1071", plain_label(10, 16)}},
      {"`public` on an index signature in a type",
       modifier_cannot_appear_on_an_index_signature(public_at_10, ModifierFlags::READONLY),
       {"'public' modifier cannot appear on an index signature.",
        "Only 'readonly' modifier is allowed here.", "1071", plain_label(10, 16)}},
  };
  expect_rows(rows, std::size(rows));
}

// This message has no number, hence NO_CODE in all its rows, and its help can be switched off by
// the caller.
TEST(TsMessages, ModifierCannotBeUsedHereHasNoCodeAndAnOptionalHelp) {
  const Modifier async_at_0{{0, 5}, ModifierKind::Async};
  // The boolean decides whether there is a help at all, and the flags decide its wording. True
  // with empty flags still prints "No modifiers are allowed here.", whereas false prints nothing
  // even though STATIC is passed. An empty set is therefore not a way to leave the help out.
  const DiagnosticRow rows[] = {
      {"`async class`",
       modifier_cannot_be_used_here(async_at_0, true,
                                    ModifierFlags::DECLARE | ModifierFlags::ABSTRACT),
       {"'async' modifier cannot be used here.", "Allowed modifiers are: declare, abstract",
        NO_CODE, plain_label(0, 5)}},
      {"`async enum`",
       modifier_cannot_be_used_here(async_at_0, true, ModifierFlags::DECLARE),
       {"'async' modifier cannot be used here.", "Only 'declare' modifier is allowed here.",
        NO_CODE, plain_label(0, 5)}},
      {"`async` on an object-literal property",
       modifier_cannot_be_used_here(async_at_0, true, ModifierFlags{}),
       {"'async' modifier cannot be used here.", "No modifiers are allowed here.", NO_CODE,
        plain_label(0, 5)}},
      {"`async` on a class accessor",
       modifier_cannot_be_used_here(async_at_0, false, ModifierFlags::STATIC),
       {"'async' modifier cannot be used here.", NO_HELP, NO_CODE, plain_label(0, 5)}},
  };
  expect_rows(rows, std::size(rows));
}

}  // namespace
}  // namespace zyf::diagnostics
