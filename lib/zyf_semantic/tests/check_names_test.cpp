// The checks of names: reserved words, eval and arguments, let, __proto__,
// class members, the redeclarations the binder lets through, labels,
// private names, undefined exports and module items out of place.
#include "zyf_semantic/tests/checks_fixture.h"

namespace zyf {
namespace {

constexpr SourceType SCRIPT = SourceType::cjs();
constexpr SourceType MODULE = SourceType::js();
constexpr SourceType TS = SourceType::ts();

TEST(NameChecks, ReservedWordsInStrictCode) {
  expect_errors({
      {"var implements, interface, package, private, protected, public, static, yield;",
       SCRIPT,
       {}},
      {"'use strict'; var interface; static: for (;;) break static;",
       SCRIPT,
       {"The keyword 'interface' is reserved [interface@18]",
        "The keyword 'static' is reserved [static@29]",
        "The keyword 'static' is reserved [static@52]"}},
      // Escaped, the word is still the word.
      {"'use strict'; p\\u0061ckage = 1;",
       SCRIPT,
       {"The keyword 'package' is reserved [p\\u0061ckage@14]"}},
      {"function f() { 'use strict'; yield; }",
       SCRIPT,
       {"The keyword 'yield' is reserved [yield@29]"}},
      {"let private = 1;", MODULE, {"The keyword 'private' is reserved [private@4]"}},
      // Declared names are not checked; neither are names in definition files.
      {"declare let public: number;", TS, {}},
      {"let public: number;", SourceType::dts(), {}},
      {"namespace N { var static; }", TS, {}},
  });
}

TEST(NameChecks, EveryStrictReservedWordIsReportedAsReferenceBindingAndLabel) {
  // Names are sifted by first byte and length before the checks run: each
  // word must get through in all three places a name is checked.
  for (std::string_view word : {"implements", "interface", "let", "package", "private", "protected",
                                "public", "static", "yield"}) {
    const std::string w(word);
    const std::string source = "'use strict'; " + w + "; var " + w + "; " + w + ": ;";
    const std::string error = "The keyword '" + w + "' is reserved [" + w + "@";
    const std::size_t n = word.size();
    const std::string binding = std::to_string(20 + n);
    const std::string label = std::to_string(22 + 2 * n);
    expect_errors({{source, SCRIPT, {error + "14]", error + binding + "]", error + label + "]"}}});
  }
}

TEST(NameChecks, AwaitIsReservedInModules) {
  // (In a class static block the parser reports `await` as a name.)
  expect_errors({
      {"function f() { var await; }", SCRIPT, {}},
      {"function f() { await: 1; }", MODULE, {"The keyword 'await' is reserved [await@15]"}},
      {"function f(await) {}", MODULE, {"The keyword 'await' is reserved [await@11]"}},
      // A function, an arrow's body and a field initialiser in a static
      // block have an await of their own.
      {"class C { static { function f() { var await; } (() => { var await; }); } }", SCRIPT, {}},
      {"class C { static { class D { x = await; } } }", SCRIPT, {}},
  });
}

TEST(NameChecks, EvalAndArgumentsWrittenInStrictCode) {
  expect_errors({
      {"'use strict'; eval++; [eval] = a; ({ arguments } = a); eval = 1; for (arguments of a);",
       SCRIPT,
       {"Cannot assign to 'eval' in strict mode [eval@14]",
        "Cannot assign to 'eval' in strict mode [eval@23]",
        "Cannot assign to 'arguments' in strict mode [arguments@37]",
        "Cannot assign to 'eval' in strict mode [eval@55]",
        "Cannot assign to 'arguments' in strict mode [arguments@70]"}},
      // Read, not written: members, calls and default values in patterns.
      {"'use strict'; eval.x = 1; eval(1); [a = eval] = b; ({ a = arguments } = b);", SCRIPT, {}},
      {"'use strict'; eval = function () { return eval; };",
       SCRIPT,
       {"Cannot assign to 'eval' in strict mode [eval@14]"}},
      {"eval = 1; arguments++;", SCRIPT, {}},
      {"(eval as any) = 1;", TS, {"Cannot assign to 'eval' in strict mode [eval@1]"}},
  });
}

TEST(NameChecks, EvalAndArgumentsBoundInStrictCode) {
  expect_errors({
      {"'use strict'; function f(eval) {} var arguments; class eval {}",
       SCRIPT,
       {"Cannot assign to 'eval' in strict mode [eval@25]",
        "Cannot assign to 'arguments' in strict mode [arguments@38]",
        "Cannot assign to 'eval' in strict mode [eval@55]"}},
      // The function's own "use strict" covers its name and parameters.
      {"function eval(arguments) { 'use strict'; }",
       SCRIPT,
       {"Cannot assign to 'eval' in strict mode [eval@9]",
        "Cannot assign to 'arguments' in strict mode [arguments@14]"}},
      {"try {} catch (eval) {} import arguments from 'a';",
       MODULE,
       {"Cannot assign to 'eval' in strict mode [eval@14]",
        "Cannot assign to 'arguments' in strict mode [arguments@30]"}},
      // Declarations that only describe: ambient functions and their
      // parameters, signatures and function types.
      {"declare function eval(arguments): void; type F = (eval: number) => void; "
       "interface I { m(...arguments: number[]): void; }",
       TS,
       {}},
      {"function f(eval) {} var arguments;", SCRIPT, {}},
  });
}

TEST(NameChecks, ArgumentsInClassInitialisers) {
  expect_errors({
      {"class A { x = arguments; y = () => arguments; static { arguments; } accessor z = arguments; }",
       SCRIPT,
       {"'arguments' is not allowed in class field initializer [arguments@14]",
        "'arguments' is not allowed in class field initializer [arguments@35]",
        "'arguments' is not allowed in static initialization block [arguments@55]",
        "'arguments' is not allowed in class field initializer [arguments@81]"}},
      // A function has arguments of its own; a computed key is not the
      // initialiser.
      {"class A { x = function () { return arguments; }; [arguments] = 1; static { (function () { arguments; }); } }",
       SCRIPT,
       {}},
  });
}

TEST(NameChecks, LetAsALexicalName) {
  expect_errors({
      {"var let = 1; let [a] = [let];", SCRIPT, {}},
      {"let [let] = a; for (const let of b); for (let let in c);",
       SCRIPT,
       {"`let` cannot be declared as a variable name inside of a `let` declaration [let@5]",
        "`let` cannot be declared as a variable name inside of a `const` declaration [let@26]",
        "`let` cannot be declared as a variable name inside of a `let` declaration [let@46]"}},
      {"const\nlet = 1;",
       SCRIPT,
       {"`let` cannot be declared as a variable name inside of a `const` declaration [let@6]"}},
      {"'use strict'; let [let] = a;", SCRIPT, {"The keyword 'let' is reserved [let@19]"}},
      {"let f = function (let) {};", SCRIPT, {}},
  });
}

TEST(NameChecks, DuplicateProto) {
  expect_errors({
      {"({ __proto__: a, '__proto__': b, __proto__: c })",
       SCRIPT,
       {"Identifier `__proto__` has already been declared [__proto__@3 \"`__proto__` has already been "
        "declared here\"] ['__proto__'@17 \"It can not be redeclared here\"]",
        "Identifier `__proto__` has already been declared ['__proto__'@17 \"`__proto__` has already been "
        "declared here\"] [__proto__@33 \"It can not be redeclared here\"]"}},
      // Shorthands, methods, accessors, computed keys and patterns do not count.
      {"({ __proto__: a, __proto__, __proto__() {}, get __proto__() {}, ['__proto__']: b });"
       "({ __proto__: a, __proto__: b } = c);",
       SCRIPT,
       {}},
  });
}

TEST(NameChecks, DuplicateClassMembers) {
  expect_errors({
      {"class A { #a; #a; }",
       SCRIPT,
       {"Identifier `a` has already been declared [#a@10 \"`a` has already been declared here\"] "
        "[#a@14 \"It can not be redeclared here\"]"}},
      {"class A { a; a; m() {} m() {} get #b() {} set #b(v) {} }", SCRIPT, {}},
      {"class A { get #a() {} static set #a(v) {} }",
       SCRIPT,
       {"Identifier `a` has already been declared [#a@14 \"`a` has already been declared here\"] "
        "[#a@33 \"It can not be redeclared here\"]"}},
      // A getter, a setter and a second getter: the second getter conflicts
      // with the first, not only with the setter just before it.
      {"class A { get #a() {} set #a(v) {} get #a() {} }",
       SCRIPT,
       {"Identifier `a` has already been declared [#a@14 \"`a` has already been declared here\"] "
        "[#a@39 \"It can not be redeclared here\"]"}},
      {"class A { a; a; static b; b; }",
       TS,
       {"Identifier `a` has already been declared [a@10 \"`a` has already been declared here\"] "
        "[a@13 \"It can not be redeclared here\"]"}},
  });
}

TEST(NameChecks, UndefinedExports) {
  expect_errors({
      {"export { x, y as z, w }; var y; import { w } from 'w';",
       MODULE,
       {"Export 'x' is not defined [x@9]"}},
      {"export { x } from 'x'; export { x as default } from 'y';", MODULE, {}},
      {"export { x };", TS, {}},
  });
}

TEST(NameChecks, FunctionRedeclarations) {
  expect_errors({
      // Sloppy blocks allow plain functions twice (Annex B), not async ones
      // or generators.
      {"{ function f() {} function f() {} }", SCRIPT, {}},
      {"{ async function f() {} function f() {} }",
       SCRIPT,
       {"Identifier `f` has already been declared [f@17 \"`f` has already been declared here\"] "
        "[f@33 \"It can not be redeclared here\"]"}},
      {"'use strict'; { function f() {} function f() {} }",
       SCRIPT,
       {"Identifier `f` has already been declared [f@25 \"`f` has already been declared here\"] "
        "[f@41 \"It can not be redeclared here\"]"}},
      // The top level of a script or a function holds var-scoped functions;
      // a module's top level holds lexical ones.
      {"function f() {} function f() {} var g; function g() {}", SCRIPT, {}},
      {"function h() { var g; function g() {} function g() {} }", MODULE, {}},
      {"function f() {} function f() {}",
       MODULE,
       {"Identifier `f` has already been declared [f@9 \"`f` has already been declared here\"] "
        "[f@25 \"It can not be redeclared here\"]"}},
      {"var f; function f() {}",
       MODULE,
       {"Identifier `f` has already been declared [f@4 \"`f` has already been declared here\"] "
        "[f@16 \"It can not be redeclared here\"]"}},
      {"class C { static { var x; function x() {} } }", SCRIPT, {}},
      // A catch parameter is lexical for a function in its block.
      {"try {} catch (e) { function e() {} }",
       SCRIPT,
       {"Identifier `e` has already been declared [e@14 \"`e` has already been declared here\"] "
        "[e@28 \"It can not be redeclared here\"]"}},
      // The body of a sloppy `if` joins whatever is there.
      {"let f; if (a) function f() {}", SCRIPT, {}},
  });
}

TEST(NameChecks, ImportsAreReportedOnceAgainstFunctions) {
  // The binder reports the conflict of an import with a function in both
  // orders; the function's own check adds nothing.
  expect_errors({
      {"import a from 'a'; function a() {}",
       MODULE,
       {"Identifier `a` has already been declared [a@7 \"`a` has already been declared here\"] "
        "[a@28 \"It can not be redeclared here\"]"}},
      {"function a() {} import a from 'a';",
       MODULE,
       {"Identifier `a` has already been declared [a@9 \"`a` has already been declared here\"] "
        "[a@23 \"It can not be redeclared here\"]"}},
  });
}

TEST(NameChecks, ClassAfterFunction) {
  expect_errors({
      {"function f() {} class f {}",
       SCRIPT,
       {"Identifier `f` has already been declared [f@9 \"`f` has already been declared here\"] "
        "[f@22 \"It can not be redeclared here\"]"}},
      {"class f {} function f() {}",
       SCRIPT,
       {"Identifier `f` has already been declared [f@6 \"`f` has already been declared here\"] "
        "[f@20 \"It can not be redeclared here\"]"}},
  });
}

TEST(NameChecks, VarAfterBlockFunction) {
  expect_errors({
      // The later label covers the whole declarator.
      {"{ function f() {} var f = 1; }",
       SCRIPT,
       {"Identifier `f` has already been declared [f@11 \"`f` has already been declared here\"] "
        "[f = 1@22 \"It can not be redeclared here\"]"}},
      {"{ function f() {} { var [f] = a; } }",
       SCRIPT,
       {"Identifier `f` has already been declared [f@11 \"`f` has already been declared here\"] "
        "[[f] = a@24 \"It can not be redeclared here\"]"}},
      {"function f() {} var f;",
       MODULE,
       {"Identifier `f` has already been declared [f@9 \"`f` has already been declared here\"] "
        "[f@20 \"It can not be redeclared here\"]"}},
      // A var-scoped function meets a var anywhere below it.
      {"function f() {} { var f; } function g() { function h() {} { var h; } }", SCRIPT, {}},
      {"function f() {} var f;", SCRIPT, {}},
  });
}

TEST(NameChecks, SignatureParametersTwice) {
  expect_errors({
      // A sloppy signature's simple list is left to this check by the binder;
      // a strict one the binder reports itself, once.
      {"type F = (a: number, a: string) => void;",
       SourceType{Language::TypeScript, ModuleKind::Script, LanguageVariant::Standard},
       {"Identifier `a` has already been declared [a@10 \"`a` has already been declared here\"] "
        "[a@21 \"It can not be redeclared here\"]"}},
      {"type F = (a: number, a: string) => void;",
       TS,
       {"Identifier `a` has already been declared [a@10 \"`a` has already been declared here\"] "
        "[a@21 \"It can not be redeclared here\"]"}},
  });
}

TEST(NameChecks, DefaultClausesAndLabels) {
  expect_errors({
      {"switch (a) { default: case 1: default: default: }",
       SCRIPT,
       {"Identifier `default` has already been declared [default:@13 \"`default` has already been "
        "declared here\"] [default:@30 \"It can not be redeclared here\"]"}},
      {"a: { a: ; } b: { function f() { b: ; } } c: { () => { c: ; }; }",
       SCRIPT,
       {"Label `a` has already been declared [a@0 \"`a` has already been declared here\"] "
        "[a@5 \"It can not be redeclared here\"]"}},
      {"class C { static { x: { x: ; } } }",
       SCRIPT,
       {"Label `x` has already been declared [x@19 \"`x` has already been declared here\"] "
        "[x@24 \"It can not be redeclared here\"]"}},
  });
}

TEST(NameChecks, PrivateNames) {
  expect_errors({
      {"this.#a; #b in c;",
       SCRIPT,
       {"Private identifier '#a' is not allowed outside class bodies [#a@5]",
        "Private identifier '#b' is not allowed outside class bodies [#b@9]"}},
      {"class A { #a; m() { this.#a; this.#b; class B { n() { this.#a; this.#c; } #c; } } }",
       SCRIPT,
       {"Private field 'b' must be declared in an enclosing class [#b@34]"}},
      // A class's heritage belongs to the code around it.
      {"class A { #a; m() { class B extends (o.#a, o.#b) {} } }",
       SCRIPT,
       {"Private field 'b' must be declared in an enclosing class [#b@45]"}},
  });
}

TEST(NameChecks, ModuleItemsOutOfPlace) {
  expect_errors({
      {"import a from 'a'; export { a };",
       SCRIPT,
       {"Cannot use import statement outside a module [import@0]",
        "Cannot use export statement outside a module [export@19]"}},
      {"export default 1;", SCRIPT, {"Cannot use export statement outside a module [export@0]"}},
      {"import a from 'a'; export * from 'b'; export default a;", MODULE, {}},
      {"import a from 'a'; export const b = 1;",
       SourceType{Language::JavaScript, ModuleKind::Unambiguous, LanguageVariant::Standard},
       {}},
  });
}

}  // namespace
}  // namespace zyf

namespace zyf {
namespace {

TEST(NameChecks, ErrorsDoNotDependOnResolvedReferences) {
  // The binding runs the analysis without resolving references; the scope
  // dumps resolve them. Both give the same errors.
  const std::pair<std::string_view, SourceType> sources[] = {
      {"export { x, y, z, w }; var y; { var z; } try {} catch (w) { var w; } import { v } from 'v'; export { v };",
       SourceType::js()},
      {"'use strict'; eval = 1; [arguments] = a; [b = eval] = c; let let = 1;", SourceType::cjs()},
      {"export { T }; type T = 1; export { U }; interface U {}", SourceType::ts()},
  };
  for (const auto& [source, type] : sources) {
    Analysed linked(source, type, true);
    Analysed plain(source, type, false);
    std::vector<std::string> a, b;
    for (const ZyfDiagnostic& e : linked.result.errors) a.push_back(render(e, linked.text, true));
    for (const ZyfDiagnostic& e : plain.result.errors) b.push_back(render(e, plain.text, true));
    EXPECT_EQ(a, b) << source;
    EXPECT_EQ(linked.result.scoping.references_len(), plain.result.scoping.references_len())
        << source;
  }
}

}  // namespace
}  // namespace zyf
