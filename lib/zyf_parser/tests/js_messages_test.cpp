// The messages without a code: every span-only row of the catalogue, and
// each message whose text, labels or help depend on its arguments.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "zyf_parser/diagnostics.h"
#include "zyf_parser/lexer/kind.h"
#include "zyf_parser/tests/expect_diagnostic.h"

namespace zyf::diagnostics {
namespace {

// One expectation for a message whose builder needs nothing but a span. The row holds the builder
// itself, not a finished diagnostic, so the loop below can call each one with a different span and
// see that span come back.
struct SpanOnlyRow {
  // The builder's identifier as text. It labels failures and is the key compared with the names
  // from the catalogue, so it has to match the function's spelling exactly.
  std::string_view name;
  // A plain function pointer taking a Span by value. A builder that gains a second parameter, even
  // one with a default, no longer converts to this type, so its row stops compiling and the
  // message has to move to one of the argument tests further down.
  ZyfDiagnostic (*make)(Span);
  std::string_view message;
  // Optional, so that a message without help is told apart from one whose help is an empty text.
  std::optional<std::string_view> help;
};
// Expands to two initializers, filling `name` and `make` from a single identifier, so the two
// can't drift apart. For example, ROW(static_prototype) becomes "static_prototype",
// &static_prototype. The unqualified name resolves because the tests sit inside zyf::diagnostics.
#define ROW(name) #name, &name

// Goes both ways between the rows and the catalogue. Each row's builder is called and its result
// compared with the expected text and help, while the names seen are collected. At the end that
// collection must equal the set of names obtained by expanding messages.def inside an initializer
// list.
TEST(JsMessages, SpanOnlyMessagesCarryTheirTextsAndOnePlainLabel) {
  // Texts are written out in full, including the final full stop where a message has one:
  // "Unexpected export." ends with it and "Unexpected token" does not. Some rows are near twins,
  // such as constructor_field with "can't have a field" and constructor_accessor_property with
  // "may not have a field", so a changed wording must go to the row of the right builder. The
  // order of the rows affects only the spans they are given.
  const SpanOnlyRow rows[] = {
      {ROW(invalid_new_meta_property), "The only valid meta property for new is new.target",
       NO_HELP},
      {ROW(invalid_import_meta_property), "The only valid meta property for import is import.meta",
       NO_HELP},
      {ROW(unexpected_jsx_expression), "Unexpected JSX expression",
       "JSX syntax is disabled and should be enabled via the parser options"},
      {ROW(mixed_logical_and_coalesce),
       "Logical expressions and coalesce expressions cannot be mixed",
       "Wrap either expression by parentheses"},
      {ROW(unexpected_end_of_file), "Unexpected end of file", NO_HELP},
      {ROW(escaped_keyword), "Keywords cannot contain escape characters", NO_HELP},
      {ROW(await_outside_async),
       "`await` is only allowed within async functions and at the top levels of modules",
       "Either remove this `await` or add the `async` keyword to the enclosing function"},
      {ROW(identifier_in_async_context), "Cannot use `await` as an identifier in an async context",
       NO_HELP},
      {ROW(invalid_dynamic_import_arguments),
       "Dynamic imports can only accept a module specifier and an optional set of attributes as arguments",
       NO_HELP},
      {ROW(static_prototype), "Classes may not have a static property named 'prototype'", NO_HELP},
      {ROW(untagged_template_bad_escape), "Bad escape sequence in untagged template literal",
       NO_HELP},
      {ROW(invalid_super), "'super' can only be used with function calls or in property accesses",
       "Replace with `super()` or `super.prop` or `super[prop]`"},
      {ROW(unexpected_token), "Unexpected token", NO_HELP},
      {ROW(yield_outside_generator), "A 'yield' expression is only allowed in a generator body.",
       "Either remove this `yield` or change the enclosing function to a generator function (`function*`)"},
      {ROW(invalid_class_declaration), "Invalid class declaration",
       "Classes can only be declared at top level or inside a block"},
      {ROW(async_constructor), "Constructor can't be an async method", NO_HELP},
      {ROW(constructor_field), "Classes can't have a field named 'constructor'", NO_HELP},
      {ROW(for_of_async), "The left-hand side of a `for...of` statement may not be `async`",
       "Did you mean to use a for await...of statement?"},
      {ROW(getter_parameters), "A 'get' accessor must not have any formal parameters.",
       "Remove these parameters here"},
      {ROW(unexpected_export), "Unexpected export.", NO_HELP},
      {ROW(decorator_not_parenthesized),
       "Expression must be enclosed in parentheses to be used as a decorator.", NO_HELP},
      {ROW(cannot_assign), "Cannot assign to this expression", NO_HELP},
      {ROW(invalid_characters_after_number), "Invalid characters after number", NO_HELP},
      {ROW(new_dynamic_import), "Cannot use new with dynamic import", "Wrap this with parenthesis"},
      {ROW(unexpected_private_in_right), "Unexpected right-hand side of private-in expression",
       NO_HELP},
      {ROW(identifier_expected), "Identifier expected.", NO_HELP},
      {ROW(rest_parameter_not_last), "A rest parameter must be last in a parameter list", NO_HELP},
      {ROW(spread_not_last), "Spread must be last element", NO_HELP},
      {ROW(unterminated_string), "Unterminated string", NO_HELP},
      {ROW(constructor_accessor_property), "Classes may not have a field named 'constructor'",
       NO_HELP},
      {ROW(missing_catch_or_finally), "Missing catch or finally clause",
       "Either unwrap this try block or add catch / finally clause"},
      {ROW(expect_function_body), "Expected function body", "Add a function body (`{}`)."},
      {ROW(expect_function_name), "Expected function name",
       "Function name is required in function declaration or named export"},
      {ROW(regexp_flags_u_and_v),
       "The 'u' and 'v' regular expression flags cannot be enabled at the same time",
       "v flag enables additional syntax over u flag"},
      {ROW(unterminated_regexp), "Unterminated regular expression", NO_HELP},
      {ROW(generator_constructor), "Constructor can't be a generator", NO_HELP},
      {ROW(export_lone_surrogate), "An export name cannot include a unicode lone surrogate",
       NO_HELP},
      {ROW(object_literal_assignment), "Invalid assignment in object literal",
       "Did you mean to use a ':'? An '=' can only follow a property name when the containing object literal is part of a destructuring pattern."},
      {ROW(invalid_assignment_left),
       "The left-hand side of an assignment expression must be a variable or a property access.",
       NO_HELP},
      {ROW(invalid_escape_sequence), "Invalid escape sequence", NO_HELP},
      {ROW(invalid_unicode_escape_sequence), "Invalid Unicode escape sequence", NO_HELP},
      {ROW(expect_semicolon),
       "Expected a semicolon or an implicit semicolon after a statement, but found none",
       "Try inserting a semicolon here"},
      {ROW(private_constructor_name), "Classes can't have an element named '#constructor'",
       NO_HELP},
      {ROW(v8_intrinsic_spread), "V8 runtime calls cannot have spread elements as arguments",
       NO_HELP},
      {ROW(rest_element_not_last), "A rest element must be last in a destructuring pattern",
       NO_HELP},
      {ROW(accessor_constructor), "Constructor can't have get/set modifier", NO_HELP},
      {ROW(async_function_declaration),
       "Async functions can only be declared at the top level or inside a block", NO_HELP},
      {ROW(optional_chain_after_new), "Invalid optional chain from new expression.", NO_HELP},
      {ROW(optional_definite_property), "A property cannot be both optional and definite.",
       "Remove either the `?` or the `!`"},
      {ROW(setter_rest_parameter), "A 'set' accessor cannot have rest parameter.", NO_HELP},
      {ROW(import_requires_specifier), "import() requires a specifier.", NO_HELP},
      {ROW(line_terminator_before_arrow), "Line terminator not permitted before arrow",
       "Remove the line break before here"},
      {ROW(invalid_rest_element), "Invalid rest element", "Expected identifier in rest element"},
      {ROW(missing_const_initializer), "Missing initializer in const declaration",
       "Add an initializer (e.g. ` = undefined`) here"},
      {ROW(decorators_not_valid_here), "Decorators are not valid here.", NO_HELP},
      {ROW(decorators_before_and_after_export),
       "Decorators may not appear after 'export' or 'export default' if they also appear before 'export'.",
       NO_HELP},
      {ROW(empty_parenthesized_expression), "Empty parenthesized expression", NO_HELP},
      {ROW(generator_function_declaration),
       "Generators can only be declared at the top level or inside a block", NO_HELP},
      {ROW(invalid_rest_argument), "Invalid rest operator's argument.", NO_HELP},
      {ROW(tagged_template_in_optional_chain),
       "Tagged template expressions are not permitted in an optional chain", NO_HELP},
      {ROW(setter_initializer), "A 'set' accessor cannot have an initializer.", NO_HELP},
      {ROW(optional_declaration_not_allowed), "Optional declaration is not allowed here",
       "Remove the `?`"},
      {ROW(unterminated_multiline_comment), "Unterminated multiline comment", NO_HELP},
      {ROW(jsx_identifier_hyphen), "Identifiers in JSX cannot contain hyphens",
       "Remove the hyphen from the identifier"},
      {ROW(missing_destructuring_initializer), "Missing initializer in destructuring declaration",
       "Add an initializer (e.g. ` = undefined`) here"},
      {ROW(optional_rest_parameter), "A rest parameter cannot be optional",
       "Remove this `?`. The default value is an empty array"},
      {ROW(lexical_declaration_single_statement),
       "Lexical declaration cannot appear in a single-statement context",
       "Wrap this declaration in a block statement"},
      {ROW(identifier_after_optional_chain), "Identifier expected after '?.'",
       "Add an identifier after '?.'"},
      {ROW(missing_using_initializer), "Using declarations must have an initializer.",
       "Add an initializer (e.g. ` = undefined`) here"},
      {ROW(using_binding_pattern), "Using declarations may not have binding patterns.", NO_HELP},
      {ROW(rest_element_initializer), "A rest element cannot have an initializer.", NO_HELP},
      {ROW(source_phase_import_single_default),
       "Only a single default import is allowed in a source phase import.", NO_HELP},
      {ROW(import_attribute_value_not_string),
       "Only string literals are allowed as module attribute values.", "Wrap this with quotes"},
      {ROW(default_value_operator), "Only '=' operator can be used for specifying default value.",
       "Replace this operator with `=`."},
      {ROW(for_in_using),
       "The left-hand side of a for...in statement cannot be an using declaration.",
       "Did you mean to use a for...of statement?"},
      {ROW(using_declaration_in_case),
       "Using declaration cannot appear in the bare case statement.",
       "Wrap this declaration in a block statement"},
      {ROW(flow_not_supported), "Flow is not supported", NO_HELP},
      {ROW(for_in_await_using),
       "The left-hand side of a for...in statement cannot be an await using declaration.",
       "Did you mean to use a for...of statement?"},
      {ROW(for_await_not_of), "await can only be used in conjunction with `for...of` statements",
       "Did you mean to use a for...of statement?"},
      {ROW(for_of_let), "The left-hand side of a `for...of` statement may not start with `let`",
       NO_HELP},
      {ROW(nesting_depth_exceeded), "Maximum nesting depth exceeded", NO_HELP},
  };
  // Each row of the table without arguments has its expectation here.
  const std::set<std::string_view> declared = {
#define ZYF_MESSAGE ZYF_MESSAGE_SPAN_ONLY_NAME
#include "zyf_parser/diagnostics/messages.def"
#undef ZYF_MESSAGE
  };
  // Names already met. The views point at string literals made by ROW, which live as long as the
  // program, so the set needs no copies.
  std::set<std::string_view> tested;
  // Start offset of the next row's span, moved on with each row so that no two rows share a span.
  std::uint32_t start = 0;
  for (const SpanOnlyRow& row : rows) {
    // Adds the row's name to failures reported until the end of this iteration, including those
    // raised inside expect_span_only, where the source position alone would not tell which row
    // failed.
    SCOPED_TRACE(row.name);
    // The insertion reports false for a name already present. A repeated row has to be caught
    // here, because a set folds duplicates and the comparison after the loop would not notice it.
    EXPECT_TRUE(tested.insert(row.name).second);
    // Offsets and lengths both vary: start 0 gives {0, 1}, 7 gives {7, 10}, 14 gives {14, 19}, 21
    // gives {21, 23} and 28 gives {28, 32}, after which the lengths 1, 3, 5, 2, 4 repeat. A
    // builder that swapped the ends, dropped the length or returned a constant span would not
    // match. The span is never empty, since at least 1 is added to the start.
    const Span span{start, start + 1 + start % 5};
    // A step of 7 exceeds the longest span of 5, so the spans of different rows never overlap. It
    // also shares no factor with 5, which is what makes the lengths run through all five values.
    start += 7;
    expect_span_only(row.make(span), span, row.message, row.help, NO_CODE);
  }
  // Equality fails in both directions: for a span-only message added to the catalogue without a
  // row above, and for a row whose message has left the catalogue or gained arguments there. Sets
  // compare in sorted order, so rows may stand in any order relative to messages.def.
  EXPECT_EQ(tested, declared);
}

// Builders are called directly and no source is parsed; the row names only describe a situation in
// which the message fits. Token texts go through kind_to_str, as in `)` and `EOF`, so a new
// spelling there changes the expected strings here too.
TEST(JsMessages, ExpectedTokenMessagesLabelTheTokenAndTheOpening) {
  // Arguments are spans with a start and an end, but the expected labels give a start and a
  // length: {7, 9} becomes 7, 2, and the end of the file at {12, 12} becomes 12, 0. The label on
  // the unexpected place comes first and carries true when a second label points back to the
  // opening; a label standing alone carries false. expect_jsx_closing_tag takes its spans the
  // other way round: the opening {1, 4} is passed first but labelled second, after the closing
  // {11, 14}.
  const DiagnosticRow rows[] = {
      {"`)` at the end of the file",
       expect_token(kind_to_str(Kind::RParen), kind_to_str(Kind::Eof), {12, 12}),
       {"Expected `)` but found `EOF`", NO_HELP, NO_CODE, {{{"`)` expected", 12, 0, false}}}}},
      {"`}` of a block at the end of the file",
       expect_closing(kind_to_str(Kind::RCurly), kind_to_str(Kind::Eof), {20, 20}, {3, 4}),
       {"Expected `}` but found `EOF`",
        NO_HELP,
        NO_CODE,
        {{{"`}` expected", 20, 0, true}, {"Opened here", 3, 1, false}}}}},
      // The separator comes first in the texts, the closing kind first in
      // the arguments.
      {"an array literal that meets `;`",
       expect_closing_or_separator(kind_to_str(Kind::RBrack), kind_to_str(Kind::Comma),
                                   kind_to_str(Kind::Semicolon), {9, 10}, {4, 5}),
       {"Expected `,` or `]` but found `;`",
        NO_HELP,
        NO_CODE,
        {{{"`,` or `]` expected", 9, 1, true}, {"Opened here", 4, 1, false}}}}},
      {"a conditional without `:`",
       expect_conditional_colon(kind_to_str(Kind::Arrow), {7, 9}, {2, 3}),
       {"Expected `:` but found `=>`",
        NO_HELP,
        NO_CODE,
        {{{"`:` expected", 7, 2, true}, {"Conditional starts here", 2, 1, false}}}}},
      {"a JSX element closed by another name",
       expect_jsx_closing_tag({1, 4}, {11, 14}, "div"),
       {"Expected corresponding JSX closing tag for 'div'.",
        NO_HELP,
        NO_CODE,
        {{{"Expected `</div>`", 11, 3, true}, {"Opened here", 1, 3, false}}}}},
      {"a switch body that starts with a statement",
       expect_switch_clause({5, 6}),
       {"Expected switch clause",
        "If this is intended to be the condition for the switch statement, add `case` before it.",
        NO_CODE,
        {{{"`case` or `default` clause expected here", 5, 1, false}}}}},
  };
  // The count is taken from the array, so an added row is checked without another edit.
  expect_rows(rows, std::size(rows));
}

// Covers messages that point at two places of equal standing, so both labels carry false, unlike
// the pairs of the previous test. Labels keep the order of the arguments, the earlier place first.
TEST(JsMessages, MessagesWithTwoLabelsOrNone) {
  // In `let a; let a;` the first name lies at {4, 5} and the second at {11, 12}, giving labels 4,
  // 1 and 11, 1. The name is repeated in the first label as well as in the message, so both depend
  // on the argument. source_too_long takes no span and expects std::nullopt instead of a list of
  // labels; the row needs no source of that size, since it only calls the builder.
  const DiagnosticRow rows[] = {
      {"a line break after `throw`",
       illegal_newline({0, 5}, {6, 7}),
       {"Illegal newline after throw",
        NO_HELP,
        NO_CODE,
        {{{"throw starts here", 0, 5, false}, {"A newline is not expected here", 6, 1, false}}}}},
      {"`let a; let a;`",
       redeclaration("a", {4, 5}, {11, 12}),
       {"Identifier `a` has already been declared",
        NO_HELP,
        NO_CODE,
        {{{"`a` has already been declared here", 4, 1, false},
          {"It can not be redeclared here", 11, 1, false}}}}},
      {"two exports of `a`",
       duplicated_export("a", {9, 10}, {23, 24}),
       {"Duplicated export 'a'",
        NO_HELP,
        NO_CODE,
        {{{"Export has already been declared here", 9, 1, false},
          {"It cannot be redeclared here", 23, 1, false}}}}},
      {"a source of 4 GiB",
       source_too_long(),
       {"Source length exceeds 4 GiB limit", NO_HELP, NO_CODE, std::nullopt}},
  };
  expect_rows(rows, std::size(rows));
}

// Each row passes an argument that has to appear in the message or in the help. Where the same
// builder is called twice with different words, as for trailing commas and exponentiation, a
// builder that had one of the words fixed in its text would fail the other row.
TEST(JsMessages, MessagesFilledFromTheirArguments) {
  // plain_label takes the span's own start and end, so {4, 9} is plain_label(4, 9), not a start
  // and a length. Flags are passed as code points and written as UTF-8: 0xE9 splits into the upper
  // bits 3 and the lower six bits 0x29, giving the bytes 0xC3 and 0xA9, which is why its span {5,
  // 7} is two bytes long. In the expected literal the space after \xA9 ends the escape; a
  // hexadecimal digit there would be read as part of it.
  const DiagnosticRow rows[] = {
      {"a float text the conversion rejects",
       invalid_number("invalid float", {0, 3}),
       {"Invalid Number invalid float", NO_HELP, NO_CODE, plain_label(0, 3)}},
      {"`class` as a binding",
       reserved_word({4, 9}, "class"),
       {"Identifier expected. 'class' is a reserved word that cannot be used here.", NO_HELP,
        NO_CODE, plain_label(4, 9)}},
      {"`(a, b,)`",
       trailing_comma_not_allowed("Parenthesized expressions", {5, 6}),
       {"Parenthesized expressions may not have a trailing comma.",
        "Remove the trailing comma here", NO_CODE, plain_label(5, 6)}},
      {"an index signature with a trailing comma",
       trailing_comma_not_allowed("Index signature declarations", {12, 13}),
       {"Index signature declarations may not have a trailing comma.",
        "Remove the trailing comma here", NO_CODE, plain_label(12, 13)}},
      {"an unknown flag",
       unexpected_regexp_flag('x', {5, 6}),
       {"Unexpected flag x in regular expression literal", "The allowed flags are `gimsuydv`",
        NO_CODE, plain_label(5, 6)}},
      {"a flag outside ASCII, written as UTF-8",
       unexpected_regexp_flag(0xE9, {5, 7}),
       {"Unexpected flag \xC3\xA9 in regular expression literal",
        "The allowed flags are `gimsuydv`", NO_CODE, plain_label(5, 7)}},
      {"`/a/gg`",
       duplicate_regexp_flag('g', {4, 5}),
       {"Flag g is mentioned twice in regular expression literal",
        "Remove the duplicated flag here", NO_CODE, plain_label(4, 5)}},
      {"`-x ** 2`",
       unexpected_exponentiation("unary", {0, 2}),
       {"Unexpected exponentiation expression",
        "Wrap unary expression in parentheses to enforce operator precedence", NO_CODE,
        plain_label(0, 2)}},
      {"`await x ** 2`",
       unexpected_exponentiation("await", {0, 7}),
       {"Unexpected exponentiation expression",
        "Wrap await expression in parentheses to enforce operator precedence", NO_CODE,
        plain_label(0, 7)}},
      {"`export using x = y`",
       export_using_declaration("x", {0, 6}),
       {"Using declarations cannot be exported directly.",
        "Remove the `export` here and add `export { x }` as a separate statement to export the "
        "declaration",
        NO_CODE, plain_label(0, 6)}},
      // The names arrive as their display: a string name keeps its quotes.
      {"`export { \"a\" as b }`",
       string_export_without_from("\"a\"", "b", {9, 17}),
       {"A string literal cannot be used as an exported binding without `from`",
        "Did you mean `export { \"a\" as b } from 'some-module'`?", NO_CODE, plain_label(9, 17)}},
      {"`export { if as x }`",
       reserved_export_without_from("if", "x", {9, 16}),
       {"A reserved word cannot be used as an exported binding without `from`",
        "Did you mean `export { if as x } from 'some-module'`?", NO_CODE, plain_label(9, 16)}},
  };
  expect_rows(rows, std::size(rows));
}

// The message stays the same for both values of the flag and only the help changes, so each
// builder needs a row per value. For identifier_in_generator_context false removes the help
// altogether; for setter_parameter_count it swaps "Add a parameter here" for the advice to remove
// the extra ones.
TEST(JsMessages, AnArgumentChoosesTheHelp) {
  // The setter spans cover the parentheses together with what is between them: {5, 7} is `()` in
  // `set x() {}`, and {5, 11} is `(a, b)` in `set x(a, b) {}`.
  const DiagnosticRow rows[] = {
      {"`yield` before an operand",
       identifier_in_generator_context({1, 6}, true),
       {"Cannot use `yield` as an identifier in a generator context",
        "Wrap this in parentheses if you want to use a `yield` expression here", NO_CODE,
        plain_label(1, 6)}},
      {"`yield` elsewhere",
       identifier_in_generator_context({1, 6}, false),
       {"Cannot use `yield` as an identifier in a generator context", NO_HELP, NO_CODE,
        plain_label(1, 6)}},
      {"`set x() {}`",
       setter_parameter_count({5, 7}, true),
       {"A 'set' accessor must have exactly one parameter.", "Add a parameter here", NO_CODE,
        plain_label(5, 7)}},
      {"`set x(a, b) {}`",
       setter_parameter_count({5, 11}, false),
       {"A 'set' accessor must have exactly one parameter.",
        "Remove parameters except the first one here", NO_CODE, plain_label(5, 11)}},
  };
  expect_rows(rows, std::size(rows));
}

// Checks how texts are stored, not what they say. A builder whose arguments only place labels or
// choose between fixed texts should refer to those texts without allocating a copy, while one that
// inserts an argument must own the result.
TEST(JsMessages, FixedTextsOfBuiltMessagesStayStatic) {
  // setter_parameter_count appears with both flags because each selects a different help text.
  // identifier_in_generator_context appears only with true, since false leaves no help to look at.
  // diff_marker is called with and without its second span, so that the optional places are shown
  // not to turn a fixed text into a built one.
  const ZyfDiagnostic fixed[] = {
      illegal_newline({0, 5}, {6, 7}),
      source_too_long(),
      expect_switch_clause({0, 1}),
      setter_parameter_count({0, 1}, true),
      setter_parameter_count({0, 1}, false),
      identifier_in_generator_context({0, 1}, true),
      diff_marker({0, 7}, std::nullopt, std::nullopt),
      diff_marker({0, 7}, Span{10, 17}, std::nullopt),
  };
  for (const ZyfDiagnostic& d : fixed) {
    SCOPED_TRACE(d.message());
    EXPECT_FALSE(d.inner().message_text.is_owned());
    // Some of these diagnostics, such as illegal_newline and source_too_long, have no help, and
    // dereferencing an empty optional is undefined behaviour.
    if (d.inner().help_text) {
      EXPECT_FALSE(d.inner().help_text->is_owned());
    }
  }
  // A text made from an argument is the diagnostic's own copy.
  std::string name = "a";
  ZyfDiagnostic d = redeclaration(name, {0, 1}, {2, 3});
  // Has to come after the diagnostic is built and before its message is read. A diagnostic that
  // still referred to `name` would now show b, or whatever the string's buffer holds, instead of
  // a.
  name = "b";
  // The counterpart of the loop above: here the message must report itself as owned. The
  // comparison that follows then shows that the owned text was completed while `name` was still
  // "a".
  EXPECT_TRUE(d.inner().message_text.is_owned());
  EXPECT_EQ(d.message(), "Identifier `a` has already been declared");
}

}  // namespace
}  // namespace zyf::diagnostics
