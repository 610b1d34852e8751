// The TypeScript checks, with their codes and texts (their start offsets
// are compared with the compiler's in typescript_diagnostics.test.mjs).
#include "zyf_semantic/tests/checks_fixture.h"

namespace zyf {
namespace {

// Runs small source texts through the parser and the semantic analysis and compares the rendered
// diagnostics, in order and character for character, with expected strings. Most tests hand a
// table of cases to expect_errors, which analyses each source afresh through semantic_errors and
// render; the JSX comma test drives the parser itself because it needs a parsing option. A
// bracketed label is text cut from the source plus its start offset, so an edit early in a source
// shifts the numbers after it. An empty list is a check too: the source must give no parser error
// and no semantic one.
constexpr SourceType TS = SourceType::ts();
// Used for the cases that need no `declare`: the same source would be reported, or need that
// keyword, under TS.
constexpr SourceType DTS = SourceType::dts();
constexpr SourceType JS = SourceType::js();

// Each kind of declaration has its own code for the same fault, so one source walks through class,
// enum, interface, alias and type parameter. `Number` differs from a reserved name only in case
// and `strings` only by its last letter; both must stay clean.
TEST(TypeScriptChecks, ReservedTypeNames) {
  expect_errors({
      {"class string {} enum number {} interface boolean {} type any = 1; function f<never>() {}",
       TS,
       {"TS(2414) Class name cannot be 'string' [string@6]",
        "TS(2431) Enum name cannot be 'number' [number@21]",
        "TS(2427) Interface name cannot be 'boolean' [boolean@41]",
        "TS(2457) Type alias name cannot be 'any' [any@57]",
        "TS(2368) Type parameter name cannot be 'never' [never@77]"}},
      // Whole names, compared exactly; JavaScript has no type names.
      {"type Number = 1; class strings {}", TS, {}},
      {"class object {} class string {}", JS, {}},
  });
}

TEST(TypeScriptChecks, ExportAssignmentBesideOtherExports) {
  // The final `true` adds the help text to the comparison; the second call leaves it off and so
  // checks codes, messages and labels only. The empty `export {}` exports nothing and does not
  // count as another export.
  expect_errors(
      {
          {"export = a; export const b = 1;",
           TS,
           {"TS(2309) An export assignment cannot be used in a module with other exported elements [export = a;@0] "
            "help: If you want to use `export =`, remove other `export`s and put all of them to the right hand "
            "value of `export =`. If you want to use `export`s, remove `export =` statement."}},
          {"export = a; export {};", TS, {}},
      },
      true);
  // Each export assignment is reported at its own place, here 0 and 30, while the default export
  // between them gets no error of its own. In a namespace TS(1063) takes the place of TS(2309),
  // even with `y` exported beside it; the body of `declare module 'm'` is judged as a module and
  // gets TS(2309).
  expect_errors({
      {"export = a; export default b; export = c;",
       TS,
       {"TS(2309) An export assignment cannot be used in a module with other exported elements [export = a;@0]",
        "TS(2309) An export assignment cannot be used in a module with other exported elements [export = c;@30]"}},
      // A dotted namespace holds one block: it is looked at once; a
      // namespace forbids `export =` with or without other exports.
      {"namespace a.b { export = x; export const y = 1; }",
       TS,
       {"TS(1063) An export assignment cannot be used in a namespace. [export = x;@16]"}},
      {"declare module 'm' { export = x; export const y: 1; }",
       TS,
       {"TS(2309) An export assignment cannot be used in a module with other exported elements [export = x;@21]"}},
  });
}

// Where a statement names a module, the label is the quoted specifier: `namespace N { import 'a'`
// puts 'a' at 14 + 7 = 21. An export list without `from` has no specifier, so the whole statement
// is labelled. `import z = M.z` names an entity, not a module, and passes. Being ambient excuses
// only a list of the namespace's own names, not one with `from`, and a nested namespace inherits
// this.
TEST(TypeScriptChecks, ImportsAndExportsInNamespaces) {
  expect_errors({
      {"namespace N { import 'a'; import { x } from 'b'; import y = require('c'); import z = M.z; }",
       TS,
       {"TS(1147) Import declarations in a namespace cannot reference a module. ['a'@21]",
        "TS(1147) Import declarations in a namespace cannot reference a module. ['b'@44]",
        "TS(1147) Import declarations in a namespace cannot reference a module. ['c'@68]"}},
      {"module N { export * from 'a'; export { x } from 'b'; export { y }; export type { T }; }",
       TS,
       {"TS(1194) Export declarations are not permitted in a namespace. ['a'@25]",
        "TS(1194) Export declarations are not permitted in a namespace. ['b'@48]",
        "TS(1194) Export declarations are not permitted in a namespace. [export { y };@53]",
        "TS(1194) Export declarations are not permitted in a namespace. [export type { T };@67]"}},
      {"declare namespace N { export = N; }",
       TS,
       {"TS(1063) An export assignment cannot be used in a namespace. [export = N;@22]"}},
      // An expression is reported whole, a declaration at its `default`.
      {"namespace N { export default x; export /* c */ default class {} }",
       TS,
       {"TS(1319) A default export can only be used in an ECMAScript-style module. [export default x;@14]",
        "TS(1319) A default export can only be used in an ECMAScript-style module. [default@47]"}},
      // Exported declarations and aliases of entities are the namespace's own;
      // an ambient namespace may list its exports.
      {"namespace N { export const a = 1; export import b = M.b; export namespace O {} }", TS, {}},
      {"declare namespace N { export { a }; namespace O { export { b }; } }", TS, {}},
      {"namespace N { export { a }; }", DTS, {}},
      {"declare namespace N { export { a } from 'm'; }",
       TS,
       {"TS(1194) Export declarations are not permitted in a namespace. ['m'@40]"}},
      // The body of an ambient module or of a global augmentation is a
      // module's; a namespace inside one is a namespace.
      {"declare module 'm' { import 'a'; export * from 'b'; export default x; namespace O { import 'c'; } }",
       TS,
       {"TS(1147) Import declarations in a namespace cannot reference a module. ['c'@91]"}},
      {"export as namespace N; namespace M { export as namespace O; } declare module 'm' { export as namespace P; }",
       TS,
       {"TS(1316) Global module exports may only appear at top level. [export as namespace O;@37]",
        "TS(1316) Global module exports may only appear at top level. [export as namespace P;@83]"}},
  });
}

// What counts is the direct parent: the source itself, a namespace or an ambient module body will
// do, a block will not. In the function case the namespace sits two blocks down, at offset 17, and
// still gives one error. `declare global` shares the code, and the label takes in its `declare`.
TEST(TypeScriptChecks, NamespacesBelowTheTopLevel) {
  expect_errors({
      {"export namespace N {} namespace M { namespace O {} } declare module 'm' { namespace P {} }",
       TS,
       {}},
      // Once, however deep.
      {"function f() { { namespace N {} } }",
       TS,
       {"TS(1235) A namespace declaration is only allowed at the top level of a namespace or module. "
        "[namespace N {}@17]"}},
      {"if (a) { declare global {} }",
       TS,
       {"TS(1235) A namespace declaration is only allowed at the top level of a namespace or module. "
        "[declare global {}@9]"}},
  });
}

// Three things excuse the bare `global`: its own `declare`, an enclosing `declare namespace`, or a
// declaration file. The label is the word `global` alone, not the whole block as in TS(1235).
TEST(TypeScriptChecks, GlobalAugmentationWithoutDeclare) {
  expect_errors({
      {"export {}; declare global {} declare namespace N { global {} }", TS, {}},
      {"global {}", DTS, {}},
      {"export {}; global {}",
       TS,
       {"TS(2670) Augmentations for the global scope should have 'declare' modifier unless they appear in "
        "already ambient context. [global@11]"}},
  });
}

// The label is the bound name, not the annotation: `for (const ` is 11 characters long, so `x` is
// at 11. The two loop forms differ in code and message but share the help text, which is why help
// is compared here.
TEST(TypeScriptChecks, AnnotatedLoopHeads) {
  expect_errors(
      {
          {"for (const x: string of a); for (let y: string in b);",
           TS,
           {"TS(2483) The left-hand side of a 'for...of' statement cannot use a type annotation. [x@11] help: This "
            "iterator's type will be inferred from the iterable. You can safely remove the type annotation.",
            "TS(2404) The left-hand side of a 'for...in' statement cannot use a type annotation. [y@37] help: This "
            "iterator's type will be inferred from the iterable. You can safely remove the type annotation."}},
      },
      true);
}

// A parameter with a default is neither reported nor ends the search: in `g`, `c` is still an
// error because of `a?`, with `b = 1` between them. A rest parameter is not a required one. The
// label covers the parameter with its annotation.
TEST(TypeScriptChecks, RequiredAfterOptional) {
  expect_errors({
      {"function f(a?: number, b: number) {} function g(a?: number, b = 1, c: number) {}",
       TS,
       {"TS(1016) A required parameter cannot follow an optional parameter. [b: number@23]",
        "TS(1016) A required parameter cannot follow an optional parameter. [c: number@67]"}},
      {"function f(a: number, b?: number, ...c: number[]) {}", TS, {}},
  });
}

// An `accessor` field counts as a property and takes TS(1253), not the method's code. A
// constructor can't be abstract even in an abstract class, so it has a separate code.
TEST(TypeScriptChecks, AbstractMembersAndConstructors) {
  expect_errors({
      {"class A { abstract m(): void; abstract p: number; abstract accessor q: number; }",
       TS,
       {"TS(1244) Abstract methods can only appear within an abstract class. [m@19]",
        "TS(1253) Abstract properties can only appear within an abstract class. [p@39]",
        "TS(1253) Abstract properties can only appear within an abstract class. [q@68]"}},
      {"abstract class A { abstract m(): void; abstract p: number; }", TS, {}},
      {"abstract class A { abstract constructor() {} }",
       TS,
       {"TS(1242) 'abstract' modifier can only appear on a class, method, or property declaration. "
        "[constructor@28]"}},
  });
}

// A signature is satisfied only by a following member of the same name: `m(): void; n() {}`
// reports `m`, while the computed key `[k]` pairs with the next `[k]`. Constructors have a code
// and message of their own.
TEST(TypeScriptChecks, MissingImplementations) {
  expect_errors({
      {"class A { m(): void; }",
       TS,
       {"TS(2391) Function implementation is missing or not immediately following the declaration. [m@10]"}},
      {"class A { m(): void; m() {} [k](): void; [k]() {} }", TS, {}},
      {"class A { m(): void; n() {} constructor(); }",
       TS,
       {"TS(2391) Function implementation is missing or not immediately following the declaration. [m@10]",
        "TS(2390) Constructor implementation is missing. [constructor@28]"}},
      {"declare class A { m(): void; } namespace N { class B { m(): void; } }", TS, {}},
      {"class A { m(): void; }", DTS, {}},
  });
}

// Each parameter property of a bodiless constructor is reported separately, whichever modifier
// makes it one. The accessor error carries no code, so render writes the message without a prefix.
// `abstract` or an ambient class lifts the need for a body.
TEST(TypeScriptChecks, ParameterPropertiesAndAccessorsWithoutBody) {
  expect_errors({
      {"class A { constructor(private x: number, readonly y, override z); constructor(x, y, z) {} }",
       TS,
       {"TS(2369) A parameter property is only allowed in a constructor implementation. [private x: number@22]",
        "TS(2369) A parameter property is only allowed in a constructor implementation. [readonly y@41]",
        "TS(2369) A parameter property is only allowed in a constructor implementation. [override z@53]"}},
      {"class A { get a(): number; set a(v); }",
       TS,
       {"Getters and setters must have an implementation. [a@14]",
        "Getters and setters must have an implementation. [a@31]"}},
      {"declare class A { get a(): number; } abstract class B { abstract get b(): number; }",
       TS,
       {}},
      {"class A { get a(): number; }", DTS, {}},
  });
}

// After a string value there is nothing to count on from, so `B` is reported, and `C` as well
// since `B` supplied no value. Numbers, calls, parenthesized sums and member accesses are not
// treated this way: `C` after `B = x.y` passes.
TEST(TypeScriptChecks, EnumMembersWithoutInitializer) {
  expect_errors({
      {"enum E { A = 'a', B, C }",
       TS,
       {"TS(1061) Enum member must have initializer. [B@18]",
        "TS(1061) Enum member must have initializer. [C@21]"}},
      {"enum E { A = 1, B } enum F { A = f(), B = 2, C } enum G { A = (1 + 2), B = x.y, C }",
       TS,
       {}},
  });
}

// The two marks differ in meaning and so in suggestion: a leading `?` offers null and undefined
// beside the type, a trailing `!` just the type. Labels include the mark. The `?number` inside the
// parenthesized union shows that nested types are not searched.
TEST(TypeScriptChecks, JSDocTypes) {
  expect_errors(
      {
          {"let x: ?string; let y: string!;",
           TS,
           {"TS(17020) '?' at the start of a type is not valid TypeScript syntax. [?string@7] help: Did you mean "
            "to write 'string | null | undefined'?",
            "TS(17019) '!' at the end of a type is not valid TypeScript syntax. [string!@23] help: Did you mean to "
            "write 'string'?"}},
          // Only the annotation's own type.
          {"let x: (string | ?number);", TS, {}},
      },
      true);
}

TEST(TypeScriptChecks, CommaInAJSXExpression) {
  // A bare sequence keeps its tree and is reported, in a child and in an
  // attribute value; a parenthesized one is one expression, with or without
  // a node for its parentheses, whatever blanks or comments stand around
  // them (a comment may hold a parenthesis of its own).
  struct Case {
    std::string_view text;
    std::vector<std::string> errors;
  };
  // Ends in a space because the label follows directly, as render writes it; the help comes after
  // the label.
  const std::string comma = "TS(18007) JSX expressions may not use the comma operator ";
  const std::string help = " help: Did you mean to write an array?";
  // `(1), 2` opens with a parenthesis that closes before the comma, so it is still a bare
  // sequence. Offsets count bytes of the C++ string, where `\n` is one: the third `{` is at 25,
  // the comment and newline fill 26 to 30, a blank follows, and `5` is at 32. A hex escape runs on
  // over hex digits, so whatever follows `\xa0` must not be one.
  const std::vector<Case> cases = {
      {"<a>{1, 2}</a>;", {comma + "[1, 2@4]" + help}},
      {"<a b={c, d} />;", {comma + "[c, d@6]" + help}},
      {"<a>{(1), 2}{/* ( */ 3, 4}{// (\n 5, 6}</a>;",
       {comma + "[(1), 2@4]" + help, comma + "[3, 4@20]" + help, comma + "[5, 6@32]" + help}},
      {"<a>{(1, 2)}{( 3, 4 )}{/* c */ ( /* d */ 5, 6)}{((7, 8))}{\xc2\xa0(9, 10)}</a>;", {}},
  };
  // The rule holds for JavaScript with JSX as well, though its code is a TypeScript one.
  for (const SourceType type : {SourceType::jsx(), SourceType::tsx()}) {
    // Without the nodes, `{(1, 2)}` and `{1, 2}` both hold just a sequence, yet only the second
    // may be reported.
    for (const bool preserve_parens : {true, false}) {
      for (const Case& c : cases) {
        // The same string is parsed and later passed to render, which cuts the labels out of it by
        // offset; another text would give wrong labels.
        const std::string text(c.text);
        Allocator arena;
        ParsingOptions options;
        options.preserve_parens = preserve_parens;
        ParserReturn parsed = Parser::parse(text, arena, options, type);
        // Parser errors are not merged into the list here as semantic_errors does, so they are
        // checked first. A failed ASSERT leaves the whole test, while the EXPECT below lets the
        // remaining combinations run.
        ASSERT_TRUE(parsed.errors.empty()) << c.text;
        ASSERT_EQ(parsed.program.body.size(), 1u) << c.text;
        std::vector<std::string> errors;
        for (const ZyfDiagnostic& e : Analysed::analyse(parsed.program, false).errors) {
          errors.push_back(render(e, text, true));
        }
        // The message names the source and the parenthesis setting but not the source type, so a
        // failure in JSX reads the same as one in TSX.
        EXPECT_EQ(errors, c.errors) << c.text << " preserve_parens=" << preserve_parens;
      }
    }
  }
}

// The label is the whole type parameter with its modifiers. `in out U` breaks the rule with both
// words but gives a single error, worded for `in`.
TEST(TypeScriptChecks, VarianceModifiers) {
  expect_errors({
      {"class A<in out T> {} interface B<in T> {} type C<out T> = T;", TS, {}},
      // One fault, reported once.
      {"function f<in T>() {} function g<in out U>() {}",
       TS,
       {"TS(1274) 'in' modifier can only appear on a type parameter of a class, interface or type alias. "
        "[in T@11]",
        "TS(1274) 'in' modifier can only appear on a type parameter of a class, interface or type alias. "
        "[in out U@33]"}},
  });
}

// `import type` is allowed with `require`, which names a module, and not with an entity such as
// `B.C`. The label is the whole statement, semicolon included.
TEST(TypeScriptChecks, TypeOnlyImportAlias) {
  expect_errors({
      {"import type A = B.C; import type D = require('d');",
       TS,
       {"TS(1392) An import alias cannot use 'import type' [import type A = B.C;@0]"}},
  });
}

}  // namespace
}  // namespace zyf
