// The project's decisions on the faults of the rules the checks follow:
// each case here fails when its decision is undone.
#include "zyf_semantic/tests/checks_fixture.h"

namespace zyf {
namespace {

constexpr SourceType SCRIPT = SourceType::cjs();
constexpr SourceType MODULE = SourceType::js();
constexpr SourceType TS = SourceType::ts();

TEST(Decisions, NamespaceCyclesEnd) {
  // The analysis ends; a namespace may export no list, which is the only
  // error.
  expect_errors({
      {"namespace A { export { A } }",
       TS,
       {"TS(1194) Export declarations are not permitted in a namespace. [export { A }@14]"}},
      {"namespace A { export { B } } namespace B { export { A } }",
       TS,
       {"TS(1194) Export declarations are not permitted in a namespace. [export { B }@14]",
        "TS(1194) Export declarations are not permitted in a namespace. [export { A }@43]"}},
  });
}

TEST(Decisions, NoErrorOnValidPrograms) {
  expect_errors({
      // A JavaScript class may take a TypeScript type's name.
      {"class object {} class string {}", MODULE, {}},
      // A name read in a default value is not written.
      {"'use strict'; [a = eval] = b; ({ a = arguments } = b); [a = () => eval] = b;", SCRIPT, {}},
      // A field initialiser opens no scope but is a function body to new.target.
      {"class A { x = new.target; static y = () => new.target; }", SCRIPT, {}},
      // A JSX attribute's string holds its backslashes as text.
      {"<input pattern='(a)\\1' title='C:\\1x' />", SourceType::jsx(), {}},
  });
}

TEST(Decisions, OneFaultIsReportedOnce) {
  expect_errors({
      {"function f() { if (a) { namespace N {} } }",
       TS,
       {"TS(1235) A namespace declaration is only allowed at the top level of a namespace or module. "
        "[namespace N {}@24]"}},
      {"function f<in out T>() {}",
       TS,
       {"TS(1274) 'in' modifier can only appear on a type parameter of a class, interface or type alias. "
        "[in out T@11]"}},
      {"namespace a.b.c { export = x; export const y = 1; }",
       TS,
       {"TS(1063) An export assignment cannot be used in a namespace. [export = x;@18]"}},
      {"type F = (a: number, a: string) => void;",
       TS,
       {"Identifier `a` has already been declared [a@10 \"`a` has already been declared here\"] "
        "[a@21 \"It can not be redeclared here\"]"}},
      // The parser reports these itself.
      {"class C { static { var await; } }",
       SCRIPT,
       {"parser: Cannot use `await` as an identifier in an async context"}},
      {"import a from 'a'; function a() {}",
       MODULE,
       {"Identifier `a` has already been declared [a@7 \"`a` has already been declared here\"] "
        "[a@28 \"It can not be redeclared here\"]"}},
      // An accessor without a body is no missing overload implementation.
      {"class A { get a(): number; }",
       TS,
       {"Getters and setters must have an implementation. [a@14]"}},
  });
}

TEST(Decisions, TheCompilersCodes) {
  expect_errors({
      {"for (const k: string in o);",
       TS,
       {"TS(2404) The left-hand side of a 'for...in' statement cannot use a type annotation. [k@11]"}},
      {"enum string {} interface number {} type never = 1; function f<bigint>() {}",
       TS,
       {"TS(2431) Enum name cannot be 'string' [string@5]",
        "TS(2427) Interface name cannot be 'number' [number@25]",
        "TS(2457) Type alias name cannot be 'never' [never@40]",
        "TS(2368) Type parameter name cannot be 'bigint' [bigint@62]"}},
      {"enum E { A = 'a', B }", TS, {"TS(1061) Enum member must have initializer. [B@18]"}},
  });
}

TEST(Decisions, EarlyErrorsBesideTheRules) {
  expect_errors({
      {"switch (a) { default: default: }",
       SCRIPT,
       {"Identifier `default` has already been declared [default:@13 \"`default` has already been declared "
        "here\"] [default:@22 \"It can not be redeclared here\"]"}},
      {"for (using x;;);", MODULE, {"Using declarations must have an initializer. [x@11]"}},
      {"using x = y;",
       SCRIPT,
       {"Using declarations are not allowed at the top level of a script [using x = y;@0]"}},
      {"function f() { var await; }", MODULE, {"The keyword 'await' is reserved [await@19]"}},
      // Imports are lexical in both orders.
      {"import a from 'a'; let a; var b; import b from 'b';",
       MODULE,
       {"Identifier `a` has already been declared [a@7 \"`a` has already been declared here\"] "
        "[a@23 \"It can not be redeclared here\"]",
        "Identifier `b` has already been declared [b@30 \"`b` has already been declared here\"] "
        "[b@40 \"It can not be redeclared here\"]"}},
      // A module's top-level functions are lexical: a later var meets them.
      {"function f() {} var f;",
       MODULE,
       {"Identifier `f` has already been declared [f@9 \"`f` has already been declared here\"] "
        "[f@20 \"It can not be redeclared here\"]"}},
      {"class A { get #a() {} set #a(v) {} get #a() {} }",
       SCRIPT,
       {"Identifier `a` has already been declared [#a@14 \"`a` has already been declared here\"] "
        "[#a@39 \"It can not be redeclared here\"]"}},
      // ECMAScript now lets a for-of var redeclare a catch parameter, as any
      // other var (test262's annexB catch-redeclared-for-of-var.js).
      {"try {} catch (e) { for (var e of a); }", SCRIPT, {}},
  });
}

TEST(Decisions, SoundFormsOfTheRules) {
  expect_errors({
      // An arrow function is a boundary for break and continue.
      {"while (a) { () => { break; }; }", SCRIPT, {"Illegal break statement [break;@20]"}},
      // A continue through a chain of labels needs a loop under them.
      {"a: b: { continue a; }",
       SCRIPT,
       {"A `continue` statement can only jump to a label of an enclosing `for`, `while` or `do while` "
        "statement. [a@0 \"This is an non-iteration statement\"] [a@17 \"for this label\"]"}},
      // A script's top-level functions are var-scoped: a var in a block below
      // meets no lexical name.
      {"function f() {} { var f; }", SCRIPT, {}},
      {"class C { static { var x; function x() {} } }", SCRIPT, {}},
      // await and yield in a rest parameter's pattern.
      {"async function f(...[a = await b]) {}",
       SCRIPT,
       {"await expression not allowed in formal parameter [await b@25 \"await expression not allowed in formal "
        "parameter\"]"}},
      // arguments in an accessor's initialiser, as in a field's.
      {"class A { accessor x = arguments; }",
       SCRIPT,
       {"'arguments' is not allowed in class field initializer [arguments@23]"}},
      // await in a static block below its statement list's top level.
      {"async function f() { class C { static { { await 0; } } } }",
       SCRIPT,
       {"Cannot use await in class static initialization block [await@42]"}},
  });
}

}  // namespace
}  // namespace zyf
