// The message catalogue: every constructor's text, code, labels and help,
// word for word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zyf_semantic/messages.h"

namespace zyf {
namespace {

// code | message | labels as offset+length "text" | help
std::string render(const ZyfDiagnostic& e) {
  // An absent code prints as `-`, so the columns keep their places. `undefined_export("x", A)`
  // builds up as `- | Export 'x' is not defined |`, then ` 0+1`, then ` | ` and `-` for the absent
  // help.
  std::string out = e.code().value_or("-") + " | " + std::string(e.message()) + " |";
  // The list is dereferenced unchecked, so a diagnostic passed here must carry one. Labels print
  // in list order, which makes their order part of what each case pins down.
  for (const LabeledSpan& label : *e.label_list()) {
    // The length is printed rather than the end: the span from 10 to 13 comes out as `10+3`.
    out += " " + std::to_string(label.span.offset) + "+" + std::to_string(label.span.length);
    // A label without text prints its span alone, so a missing text and an empty one (`""`) give
    // different output.
    if (label.label) out += " \"" + *label.label + "\"";
    // The primary mark has no place in the rendered text and is checked here instead. A failure is
    // recorded with the message and rendering goes on.
    EXPECT_FALSE(label.primary) << e.message();
  }
  out += " | ";
  // Help is appended exactly as stored, so a trailing space or a missing full stop counts in the
  // comparison.
  out += e.help().value_or("-");
  return out;
}

// Start and end offsets. In this span the end equals the length, so it could not reveal a mix-up
// of the two; the second span, with end 13 and length 3, does.
constexpr Span A{0, 1};
// Differs from the first span in both offset and length, so a constructor that swapped its two
// span arguments would change the expected text.
constexpr Span B{10, 13};

TEST(SemanticMessages, EveryConstructor) {
  using namespace semantic;
  // The table is filled inside a lambda called on the spot, which lets it be const afterwards. A
  // braced list of pairs would have to copy each diagnostic out of the initializer list; this way
  // they are moved in.
  const std::vector<std::pair<ZyfDiagnostic, std::string>> cases = [] {
    std::vector<std::pair<ZyfDiagnostic, std::string>> v;
    // Takes both parts by value and moves them on, so a temporary diagnostic from a constructor
    // call ends up in the table without a copy.
    const auto add = [&](ZyfDiagnostic d, std::string expected) {
      v.emplace_back(std::move(d), std::move(expected));
    };
    // The first span is the earlier declaration and the second the repeated one; each gets its own
    // label text, and the name appears in the message and in the first label.
    add(redeclaration("x", A, B),
        "- | Identifier `x` has already been declared | 0+1 \"`x` has already been declared here\" 10+3 \"It can "
        "not be redeclared here\" | -");
    add(undefined_export("x", A), "- | Export 'x' is not defined | 0+1 | -");
    add(reserved_keyword("let", A), "- | The keyword 'let' is reserved | 0+1 | -");
    add(await_in_class_static_block(A),
        "- | Cannot use await in class static initialization block | 0+1 | -");
    add(assign_in_strict_mode("eval", A), "- | Cannot assign to 'eval' in strict mode | 0+1 | -");
    // The declaration kind is inserted between backticks as given, two words included, and the
    // article before it stays `a`.
    add(let_in_lexical_declaration("await using", A),
        "- | `let` cannot be declared as a variable name inside of a `await using` declaration | 0+1 | -");
    // The place is passed as a phrase that ends the message; the help does not mention it.
    add(arguments_in_class_initializer("static initialization block", A),
        "- | 'arguments' is not allowed in static initialization block | 0+1 | Assign the 'arguments' variable to "
        "a temporary variable outside");
    add(label_redeclaration("l", A, B),
        "- | Label `l` has already been declared | 0+1 \"`l` has already been declared here\" 10+3 \"It can not be "
        "redeclared here\" | -");
    // The name is passed without its `#`. This message adds the sign, while the next one prints
    // the bare name.
    add(private_name_outside_class("a", A),
        "- | Private identifier '#a' is not allowed outside class bodies | 0+1 | -");
    add(undeclared_private_name("a", A),
        "- | Private field 'a' must be declared in an enclosing class | 0+1 | -");
    // The caller passes the whole phrase, the word `statement` included. It stands unquoted here
    // and in single quotes in the next message.
    add(module_code_in_script("import statement", A),
        "- | Cannot use import statement outside a module | 0+1 | -");
    add(module_code_not_top_level("export statement", A),
        "- | 'export statement' declaration can only be used at the top level of a module | 0+1 | -");
    // The flag says whether the code is strict and changes the help alone; message and label are
    // the same in both cases.
    add(invalid_function_declaration(A, true),
        "- | Invalid function declaration | 0+1 | In strict mode code, functions can only be declared at top level "
        "or inside a block");
    add(invalid_function_declaration(A, false),
        "- | Invalid function declaration | 0+1 | In non-strict mode code, functions can only be declared at top "
        "level, inside a block, or as the body of an if statement");
    // Only the last word of the loop kind is passed and the message builds `for...of` around it.
    // The next constructor takes the complete `for-in` instead, so the two arguments are not
    // interchangeable.
    add(multiple_for_loop_declarations("of", A),
        "- | Only a single declaration is allowed in a `for...of` statement | 0+1 | -");
    add(for_loop_declaration_initializer("for-in", A),
        "- | for-in loop variable declaration may not have an initializer | 0+1 | -");
    // The help ends with a space, without a full stop.
    add(illegal_continue(A),
        "- | Illegal continue statement: no surrounding iteration statement | 0+1 | A `continue` statement can "
        "only be used within an enclosing `for`, `while` or `do while` ");
    // This help does end with a full stop, unlike the one for `continue`.
    add(illegal_break(A),
        "- | Illegal break statement | 0+1 | A `break` statement can only be used within an enclosing iteration or "
        "switch statement.");
    add(undefined_label(A), "- | Use of undefined label | 0+1 | -");
    add(jump_across_function_boundary(A),
        "- | Jump target cannot cross function boundary. | 0+1 | -");
    // The first span gets the text about the statement, the second the text about the label that
    // was named.
    add(continue_label_not_iteration(A, B),
        "- | A `continue` statement can only jump to a label of an enclosing `for`, `while` or `do while` "
        "statement. | 0+1 \"This is an non-iteration statement\" 10+3 \"for this label\" | -");
    add(with_statement_not_allowed(A), "- | 'with' statements are not allowed | 0+1 | -");
    add(private_field_on_super(A), "- | Private fields cannot be accessed on super | 0+1 | -");
    add(new_target_outside_function(A),
        "- | Unexpected new.target expression | 0+1 | new.target is only allowed in constructors and functions "
        "invoked using the `new` operator");
    add(import_meta_in_script(A),
        "- | Unexpected import.meta expression | 0+1 | import.meta is only allowed in module code");
    add(delete_of_identifier(A),
        "- | Delete of an unqualified identifier in strict mode. | 0+1 | -");
    add(delete_of_private_field(A),
        "- | The operand of a 'delete' operator cannot be a private identifier. | 0+1 | -");
    add(invalid_compound_assignment_target(A),
        "- | Invalid left-hand side in assignment | 0+1 | -");
    add(super_call_outside_constructor(A),
        "- | Super calls are not permitted outside constructors or in nested functions inside constructors. | "
        "0+1 | -");
    add(unexpected_super(A),
        "- | 'super' can only be referenced in members of derived classes or object literal expressions. | 0+1 | "
        "-");
    // Label texts are independent of each other: the first span has none, while the second, for
    // the class, explains what is missing.
    add(super_without_derived_class(A, B),
        "- | 'super' can only be referenced in a derived class. | 0+1 10+3 \"class does not have `extends`\" | "
        "either remove this super, or extend the class");
    // The one label repeats the message.
    add(expression_in_formal_parameter("yield", A),
        "- | yield expression not allowed in formal parameter | 0+1 \"yield expression not allowed in formal "
        "parameter\" | -");
    add(use_strict_with_non_simple_parameters(A),
        "- | Illegal 'use strict' directive in function with non-simple parameter list | 0+1 | Wrap this function "
        "with an IIFE with a 'use strict' directive that returns this function");
    add(legacy_octal(A),
        "- | '0'-prefixed octal literals and octal escape sequences are deprecated | 0+1 | for octal literals use "
        "the '0o' prefix instead");
    add(leading_zero_decimal(A),
        "- | Decimals with leading zeros are not allowed in strict mode | 0+1 | remove the leading zero");
    // The doubled backslashes are C++ escapes; the help itself holds a single one before each
    // digit.
    add(non_octal_decimal_escape(A),
        "- | Invalid escape sequence | 0+1 | \\8 and \\9 are not allowed in strict mode");
    add(class_name_required(A), "- | A class name is required. | 0+1 | -");
    // Lower case, "cannot" in one word, unlike redeclaration's labels.
    add(duplicate_constructor(A, B),
        "- | Multiple constructor implementations are not allowed. | 0+1 \"constructor has already been declared "
        "here\" 10+3 \"it cannot be redeclared here\" | -");
    add(accessor_without_body(A), "- | Getters and setters must have an implementation. | 0+1 | -");
    add(missing_using_initializer(A),
        "- | Using declarations must have an initializer. | 0+1 | Add an initializer (e.g. ` = undefined`) here");
    add(using_in_script_top_level(A),
        "- | Using declarations are not allowed at the top level of a script | 0+1 | -");
    // The loop kind also selects the code: `for...in` gives 2404 and `for...of` gives 2483, with
    // the same help for both.
    add(for_in_of_declaration_type("for...in", A),
        "TS(2404) | The left-hand side of a 'for...in' statement cannot use a type annotation. | 0+1 | This "
        "iterator's type will be inferred from the iterable. You can safely remove the type annotation.");
    add(for_in_of_declaration_type("for...of", A),
        "TS(2483) | The left-hand side of a 'for...of' statement cannot use a type annotation. | 0+1 | This "
        "iterator's type will be inferred from the iterable. You can safely remove the type annotation.");
    // The first argument selects the code as well as opening the message, so each of the five
    // declaration kinds has a case: 2414, 2431, 2427, 2457 and 2368. The reserved name only fills
    // the quotes.
    add(reserved_type_name("Class", "string", A),
        "TS(2414) | Class name cannot be 'string' | 0+1 | -");
    add(reserved_type_name("Enum", "any", A), "TS(2431) | Enum name cannot be 'any' | 0+1 | -");
    add(reserved_type_name("Interface", "void", A),
        "TS(2427) | Interface name cannot be 'void' | 0+1 | -");
    add(reserved_type_name("Type alias", "never", A),
        "TS(2457) | Type alias name cannot be 'never' | 0+1 | -");
    add(reserved_type_name("Type parameter", "string", A),
        "TS(2368) | Type parameter name cannot be 'string' | 0+1 | -");
    add(namespace_not_top_level(A),
        "TS(1235) | A namespace declaration is only allowed at the top level of a namespace or module. | 0+1 | -");
    add(export_assignment_with_other_exports(A),
        "TS(2309) | An export assignment cannot be used in a module with other exported elements | 0+1 | If you "
        "want to use `export =`, remove other `export`s and put all of them to the right hand value of `export "
        "=`. If you want to use `export`s, remove `export =` statement.");
    add(modifier_only_on_type_parameter("out", A),
        "TS(1274) | 'out' modifier can only appear on a type parameter of a class, interface or type alias. | "
        "0+1 | -");
    add(required_parameter_after_optional(A),
        "TS(1016) | A required parameter cannot follow an optional parameter. | 0+1 | -");
    // The plural noun is inserted into the message and picks the code, 1244 for methods and 1253
    // for properties.
    add(abstract_member_outside_abstract_class("methods", A),
        "TS(1244) | Abstract methods can only appear within an abstract class. | 0+1 | -");
    add(abstract_member_outside_abstract_class("properties", A),
        "TS(1253) | Abstract properties can only appear within an abstract class. | 0+1 | -");
    add(missing_function_implementation(A),
        "TS(2391) | Function implementation is missing or not immediately following the declaration. | 0+1 | -");
    add(missing_constructor_implementation(A),
        "TS(2390) | Constructor implementation is missing. | 0+1 | -");
    add(abstract_constructor(A),
        "TS(1242) | 'abstract' modifier can only appear on a class, method, or property declaration. | 0+1 | -");
    add(parameter_property_outside_implementation(A),
        "TS(2369) | A parameter property is only allowed in a constructor implementation. | 0+1 | -");
    add(jsx_comma_expression(A),
        "TS(18007) | JSX expressions may not use the comma operator | 0+1 | Did you mean to write an array?");
    add(enum_member_without_initializer(A),
        "TS(1061) | Enum member must have initializer. | 0+1 | -");
    // The position decides the code, 17020 at the start and 17019 at the end, and the suggested
    // type is quoted as passed. Its own ` | ` looks like a column separator, which is harmless
    // because the rendered line is compared whole and never split.
    add(jsdoc_type_modifier("?", "start", "string | null | undefined", A),
        "TS(17020) | '?' at the start of a type is not valid TypeScript syntax. | 0+1 | Did you mean to write "
        "'string | null | undefined'?");
    add(jsdoc_type_modifier("!", "end", "string", A),
        "TS(17019) | '!' at the end of a type is not valid TypeScript syntax. | 0+1 | Did you mean to write "
        "'string'?");
    add(global_augmentation_without_declare(A),
        "TS(2670) | Augmentations for the global scope should have 'declare' modifier unless they appear in "
        "already ambient context. | 0+1 | -");
    add(type_only_import_alias(A), "TS(1392) | An import alias cannot use 'import type' | 0+1 | -");
    return v;
  }();
  // Both checks are non-fatal, so one run reports every message that differs instead of stopping
  // at the first.
  for (const auto& [diagnostic, expected] : cases) {
    EXPECT_EQ(render(diagnostic), expected);
    // Severity is not part of the rendered line, so it is checked separately: every diagnostic in
    // the table must be an error.
    EXPECT_EQ(diagnostic.inner().severity(), Severity::Error);
  }
}

}  // namespace
}  // namespace zyf
