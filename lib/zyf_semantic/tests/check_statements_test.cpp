// The checks of statements and expressions: function declarations in
// statement position, for-in/of heads, break and continue, with, super,
// new.target, import.meta, delete, compound assignment to patterns, calls
// assigned to in strict code, await and yield in parameters, "use strict"
// beside non-simple parameters, legacy octal, class names and constructors,
// using declarations.
#include "zyf_semantic/tests/checks_fixture.h"

namespace zyf {
namespace {

// Runs small JavaScript and TypeScript sources through the parser and the semantic analysis and
// compares the errors with lists written by hand. A row given to expect_errors holds the source,
// how to read it, and the expected errors in the order they are reported; an empty list means the
// source must pass. An expected error is its message, then the marked text and its zero-based
// offset in brackets, so editing a source shifts the offsets after the edit. One test changes the
// parsed tree before analysing it, to reach a case that source text cannot express.
constexpr SourceType SCRIPT = SourceType::cjs();
// Module code is strict from the start, so these rows need no 'use strict' of their own.
constexpr SourceType MODULE = SourceType::js();
// Rows of this type count as strict too: `with` and the delete of a plain name are reported below
// without any directive.
constexpr SourceType TS = SourceType::ts();

// The body of an `if` is the one exception, and only in sloppy code: the same `if (a) function f()
// {}` fails after 'use strict', at 21 (14 for the directive and its space, 7 for `if (a) `). Loop
// bodies and `with` bodies fail in either mode.
TEST(StatementChecks, FunctionDeclarationsInStatementPosition) {
  // The trailing true brings the help text into the comparison. It matters here because the
  // message is the same in both modes and only the help tells them apart.
  expect_errors(
      {
          {"if (a) function f() {} else function g() {}", SCRIPT, {}},
          {"while (a) function f() {}",
           SCRIPT,
           {"Invalid function declaration [function f() {}@10] help: In non-strict mode code, functions can "
            "only be declared at top level, inside a block, or as the body of an if statement"}},
          {"'use strict'; if (a) function f() {}",
           SCRIPT,
           {"Invalid function declaration [function f() {}@21] help: In strict mode code, functions can only "
            "be declared at top level or inside a block"}},
          {"do function f() {} while (0); for (;;) function g() {} with (a) function h() {}",
           SCRIPT,
           {"Invalid function declaration [function f() {}@3] help: In non-strict mode code, functions can "
            "only be declared at top level, inside a block, or as the body of an if statement",
            "Invalid function declaration [function g() {}@39] help: In non-strict mode code, functions can "
            "only be declared at top level, inside a block, or as the body of an if statement",
            "Invalid function declaration [function h() {}@64] help: In non-strict mode code, functions can "
            "only be declared at top level, inside a block, or as the body of an if statement"}},
          {"for (x in y) function f() {} for (x of y) function g() {}",
           SCRIPT,
           {"Invalid function declaration [function f() {}@13] help: In non-strict mode code, functions can "
            "only be declared at top level, inside a block, or as the body of an if statement",
            "Invalid function declaration [function g() {}@42] help: In non-strict mode code, functions can "
            "only be declared at top level, inside a block, or as the body of an if statement"}},
      },
      true);
}

// A label does not hide the place a function stands in. The exception for a sloppy `if` covers a
// bare function, not a labelled one, and a chain such as `l: m:` under `while` is followed down to
// the function, marked at 16. Strict code rejects a labelled function even at the top level.
TEST(StatementChecks, LabelledFunctionDeclarations) {
  expect_errors({
      {"l: function f() {} a: b: function g() {}", SCRIPT, {}},
      {"if (a) l: function f() {}", SCRIPT, {"Invalid function declaration [function f() {}@10]"}},
      {"while (a) l: m: function f() {}",
       SCRIPT,
       {"Invalid function declaration [function f() {}@16]"}},
      {"'use strict'; l: function f() {}",
       SCRIPT,
       {"Invalid function declaration [function f() {}@17]"}},
  });
}

// The initialiser is tolerated only where all of these hold: sloppy code, for-in, `var` and a
// plain name. Changing any one of them, to a pattern, `let`, for-of or strict code, gives an
// error. The error marks the whole declaration, not just the initialiser: the second loop starts
// at 24, so `let y = 0` is at 29.
TEST(StatementChecks, ForInAndForOfHeads) {
  expect_errors({
      // Annex B keeps a sloppy var initialiser in for-in.
      {"for (var x = 0 in o);", SCRIPT, {}},
      {"for (var [x] = 0 in o); for (let y = 0 in o); for (var z = 0 of o);",
       SCRIPT,
       {"for-in loop variable declaration may not have an initializer [var [x] = 0@5]",
        "for-in loop variable declaration may not have an initializer [let y = 0@29]",
        "for-of loop variable declaration may not have an initializer [var z = 0@51]"}},
      {"'use strict'; for (var x = 0 in o);",
       SCRIPT,
       {"for-in loop variable declaration may not have an initializer [var x = 0@19]"}},
      {"for (var a, b of o); for (let c, d in o);",
       SCRIPT,
       {"Only a single declaration is allowed in a `for...of` statement [var a, b@5]",
        "Only a single declaration is allowed in a `for...in` statement [let c, d@26]"}},
      {"for (var a of o); for (let [b] in o); for (using c of o);", MODULE, {}},
  });
}

// A labelled `continue` can fail in three ways: the label names something other than a loop, it
// lies beyond a function boundary, or it does not exist. The first has two marks, the label's
// declaration and then its use. An unlabelled `continue` passes through plain and labelled blocks
// to reach its loop, but not through a function.
TEST(StatementChecks, ContinueTargets) {
  expect_errors({
      {"a: b: while (x) continue a; for (;;) { c: { continue; } }", SCRIPT, {}},
      {"a: { continue a; }",
       SCRIPT,
       {"A `continue` statement can only jump to a label of an enclosing `for`, `while` or `do while` "
        "statement. [a@0 \"This is an non-iteration statement\"] [a@14 \"for this label\"]"}},
      // A chain of labels leads to the statement under all of them.
      {"a: b: { continue a; }",
       SCRIPT,
       {"A `continue` statement can only jump to a label of an enclosing `for`, `while` or `do while` "
        "statement. [a@0 \"This is an non-iteration statement\"] [a@17 \"for this label\"]"}},
      {"continue; while (x) { function f() { continue; } }",
       SCRIPT,
       {"Illegal continue statement: no surrounding iteration statement [continue;@0]",
        "Illegal continue statement: no surrounding iteration statement [continue;@37]"}},
      // An arrow function's body is a function's: a loop around it is out of
      // reach.
      {"while (x) { () => { continue; }; }",
       SCRIPT,
       {"Illegal continue statement: no surrounding iteration statement [continue;@20]"}},
      {"a: while (x) { () => { continue a; }; } continue b;",
       SCRIPT,
       {"Jump target cannot cross function boundary. [a@32]", "Use of undefined label [b@49]"}},
  });
}

// Unlike `continue`, a labelled `break` may leave a plain block, and an unlabelled one may also
// end a `switch`. A label outside the function is told apart from a label that is nowhere: `break
// x` inside `f` reports the boundary, while the bare `break x` reports an undefined label. A
// static block is not something an unlabelled `break` can leave.
TEST(StatementChecks, BreakTargets) {
  expect_errors({
      {"a: { break a; } switch (x) { case 1: break; } while (x) break;", SCRIPT, {}},
      {"break; break x;",
       SCRIPT,
       {"Illegal break statement [break;@0]", "Use of undefined label [x@13]"}},
      {"x: { function f() { break x; } } y: { () => { break y; }; } class C { static { break; } }",
       SCRIPT,
       {"Jump target cannot cross function boundary. [x@26]",
        "Jump target cannot cross function boundary. [y@52]",
        "Illegal break statement [break;@79]"}},
  });
}

// Only the keyword is marked, not the whole statement. In the last row offset 11 is listed before
// offset 0, so expected errors must follow the order of reporting and cannot be sorted by
// position.
TEST(StatementChecks, WithInStrictCodeAndTypeScript) {
  expect_errors({
      {"function f() { with (a) {} }", SCRIPT, {}},
      {"function f() { with (a) {} }", MODULE, {"'with' statements are not allowed [with@15]"}},
      // The errors of the inner nodes come first.
      {"with (a) { eval = 1; }",
       TS,
       {"Cannot assign to 'eval' in strict mode [eval@11]",
        "'with' statements are not allowed [with@0]"}},
  });
}

// A block or a loop head is a valid place in a script, where the top level is not. The initialiser
// is required in a plain `for` head but not in for-of, where the loop supplies the value; the
// missing one is marked at the declared name.
TEST(StatementChecks, UsingDeclarations) {
  expect_errors({
      {"using a = b;",
       SCRIPT,
       {"Using declarations are not allowed at the top level of a script [using a = b;@0]"}},
      {"{ using a = b; } for (using c of d);", SCRIPT, {}},
      {"for (using x;;);", MODULE, {"Using declarations must have an initializer. [x@11]"}},
      {"using a = b; for (using x = y;;);", MODULE, {}},
  });
}

// Calls and member accesses follow different rules. `super()` needs the constructor of a class
// with `extends`, while `super.x` also works in object literal methods and accessors, field
// initialisers and static blocks. Arrow functions pass both through from the code around them;
// ordinary functions cut them off, even as a property value in an object literal. A call in the
// wrong place is marked whole, whereas a missing `extends` marks the keyword and adds the class as
// a second label.
TEST(ExpressionChecks, Super) {
  expect_errors({
      {"class A extends B { constructor() { super(); () => super(); } m() { super.x; } x = super.y; "
       "static { super.z; } }",
       SCRIPT,
       {}},
      {"({ m() { return super.x; }, get y() { return super.y; } });", SCRIPT, {}},
      {"class A { constructor() { super(); } }",
       SCRIPT,
       {"'super' can only be referenced in a derived class. [super@26] [class A { constructor() { super(); } "
        "}@0 \"class does not have `extends`\"]"}},
      {"class A extends B { m() { super(); } x = super(); static { super(); } }",
       SCRIPT,
       {"Super calls are not permitted outside constructors or in nested functions inside constructors. "
        "[super()@26]",
        "Super calls are not permitted outside constructors or in nested functions inside constructors. "
        "[super()@41]",
        "Super calls are not permitted outside constructors or in nested functions inside constructors. "
        "[super()@59]"}},
      {"function f() { super.x; } () => super.y; ({ m: function () { super.z; } });",
       SCRIPT,
       {"'super' can only be referenced in members of derived classes or object literal expressions. "
        "[super@15]",
        "'super' can only be referenced in members of derived classes or object literal expressions. "
        "[super@32]",
        "'super' can only be referenced in members of derived classes or object literal expressions. "
        "[super@61]"}},
      {"class A extends B { constructor() { function f() { super(); } } }",
       SCRIPT,
       {"Super calls are not permitted outside constructors or in nested functions inside constructors. "
        "[super()@51]"}},
      // A computed key and a class's heritage belong to the code around the
      // class.
      {"class A { [super.x] = 1; }",
       SCRIPT,
       {"'super' can only be referenced in members of derived classes or object literal expressions. "
        "[super@11]"}},
      {"({ m() { class A extends super.x { [super.y] = 1; } } });", SCRIPT, {}},
      {"class A extends B { x = class { [super.y] = 1; }; }", SCRIPT, {}},
  });
}

// Functions, static blocks and field initialisers each provide a new.target, and an arrow only
// passes on what surrounds it, so the same arrow is fine inside `f` and an error at the top level
// (offset 18). A computed key is judged by the code outside the class. For import.meta the source
// type alone decides.
TEST(ExpressionChecks, NewTargetAndImportMeta) {
  expect_errors({
      {"function f() { new.target; () => new.target; } class A { static { new.target; } x = new.target; "
       "y = () => new.target; }",
       SCRIPT,
       {}},
      {"new.target; () => new.target; class A { [new.target] = 1; }",
       SCRIPT,
       {"Unexpected new.target expression [new.target@0]",
        "Unexpected new.target expression [new.target@18]",
        "Unexpected new.target expression [new.target@41]"}},
      {"import.meta;", SCRIPT, {"Unexpected import.meta expression [import.meta@0]"}},
      {"import.meta;", MODULE, {}},
  });
}

// Parentheses and type assertions are looked through to find the operand, and the name itself is
// marked: in `delete ((x))` that is `x` at 33. Private members are rejected without any directive.
// The mark differs by form: `this.#a` is marked whole, but in the optional chain `this?.#a` only
// `#a` is, at 49.
TEST(ExpressionChecks, Delete) {
  expect_errors({
      {"delete x; delete (x); delete x.y;", SCRIPT, {}},
      {"'use strict'; delete x; delete ((x)); delete x.y;",
       SCRIPT,
       {"Delete of an unqualified identifier in strict mode. [x@21]",
        "Delete of an unqualified identifier in strict mode. [x@33]"}},
      {"class A { #a; m() { delete this.#a; delete this?.#a; delete (this.#a); } }",
       SCRIPT,
       {"The operand of a 'delete' operator cannot be a private identifier. [this.#a@27]",
        "The operand of a 'delete' operator cannot be a private identifier. [#a@49]",
        "The operand of a 'delete' operator cannot be a private identifier. [this.#a@61]"}},
      {"delete (x as any);", TS, {"Delete of an unqualified identifier in strict mode. [x@8]"}},
  });
}

// `#a` is declared and `m` is a method of a derived class, so neither the private name nor `super`
// is an error alone. That leaves the combination as the single thing reported.
TEST(ExpressionChecks, PrivateFieldOnSuper) {
  expect_errors({
      {"class A extends B { #a; m() { super.#a; } }",
       SCRIPT,
       {"Private fields cannot be accessed on super [super.#a@30]"}},
  });
}

// What counts is whose parameters the expression sits in. An async arrow used as a default value
// has an `await` of its own and passes, while an arrow's parameters inside generator `h` still use
// the generator's `yield` and fail. In parameters the whole expression is marked; in a static
// block only the keyword `await` is, including inside a nested block.
TEST(ExpressionChecks, AwaitAndYieldInParameters) {
  expect_errors({
      {"async function f(a = await b) {} async (c = await d) => {};",
       SCRIPT,
       {"await expression not allowed in formal parameter [await b@21 \"await expression not allowed in formal "
        "parameter\"]",
        "await expression not allowed in formal parameter [await d@44 \"await expression not allowed in formal "
        "parameter\"]"}},
      {"async function f(a = async () => await b) {}", SCRIPT, {}},
      // A rest parameter's pattern is a parameter too.
      {"function* g(...[a = yield]) {} function* h() { (b = yield) => {}; }",
       SCRIPT,
       {"yield expression not allowed in formal parameter [yield@20 \"yield expression not allowed in formal "
        "parameter\"]",
        "yield expression not allowed in formal parameter [yield@52 \"yield expression not allowed in formal "
        "parameter\"]"}},
      {"async function f() { class C { static { await 0; { await 1; } } } }",
       SCRIPT,
       {"Cannot use await in class static initialization block [await@40]",
        "Cannot use await in class static initialization block [await@51]"}},
  });
}

// A default value, a pattern and a rest element each make the list non-simple. Strict code outside
// is no problem, and neither is a directive beside simple parameters. `'use\x20strict'` has the
// same string value but is no directive, because an escape in the written text disqualifies it, so
// `g` passes despite its default value.
TEST(ExpressionChecks, UseStrictBesideNonSimpleParameters) {
  expect_errors({
      {"function f(a = 1) { 'use strict'; } ({ m([b]) { 'use strict'; } }); (...c) => { 'use strict'; };",
       SCRIPT,
       {"Illegal 'use strict' directive in function with non-simple parameter list ['use strict';@20]",
        "Illegal 'use strict' directive in function with non-simple parameter list ['use strict';@48]",
        "Illegal 'use strict' directive in function with non-simple parameter list ['use strict';@80]"}},
      {"'use strict'; function f(a) { 'use strict'; } function g(a = 1) { 'use\\x20strict'; }",
       SCRIPT,
       {}},
  });
}

TEST(ExpressionChecks, CompoundAssignmentToAPattern) {
  expect_errors({
      {"a.b += 1; a ||= 1; [a] = b;", SCRIPT, {}},
  });
  // The parser rejects `[a] += b` itself; the check judges such a tree all
  // the same, made here from `[a] = b`.
  const std::string text = "[a] = b; ({ a } = b);";
  // The arena is handed to the parser and declared before the result, so it is destroyed after it.
  Allocator arena;
  ParserReturn parsed = Parser::parse(text, arena, ParsingOptions{}, SCRIPT);
  // Stops the test here on a parse error, since the loop below indexes both statements and relies
  // on their shape.
  ASSERT_TRUE(parsed.errors.empty());
  // One operator for each statement of the text, in order: an arithmetic one for `[a] = b` and a
  // logical one for `({ a } = b)`. The loop bound of 2 has to match both.
  const AssignmentOperator operators[] = {AssignmentOperator::Addition,
                                          AssignmentOperator::LogicalOr};
  for (std::size_t i = 0; i < 2; ++i) {
    const Expression& expression = parsed.program.body[i].as_expression_statement()->expression;
    // An object pattern needs parentheses at the start of a statement, or its brace would open a
    // block. The second assignment therefore lies one level deeper than the first.
    AssignmentExpression* assignment =
        expression.is_assignment_expression()
            ? expression.as_assignment_expression()
            : expression.as_parenthesized_expression()->expression.as_assignment_expression();
    // Only the operator changes; the target stays the pattern the parser built for `=`, which
    // gives the tree the check has to reject.
    assignment->operator_ = operators[i];
  }
  // Must come after the loop, because the tree as parsed holds two valid assignments.
  const SemanticResult result = Analysed::analyse(parsed.program, false);
  std::vector<std::string> errors;
  for (const ZyfDiagnostic& e : result.errors) errors.push_back(render(e, text, false));
  // Positions still refer to the unedited text, and only the target is marked: `{ a }` is at 10,
  // after the 9 characters of the first statement and one parenthesis. In `[[a]@0]` the outer
  // brackets belong to the error format and the inner ones to the pattern.
  EXPECT_EQ(errors, (std::vector<std::string>{"Invalid left-hand side in assignment [[a]@0]",
                                              "Invalid left-hand side in assignment [{ a }@10]"}));
}

// Sloppy code accepts a call as a target in each form tried here, loop heads included. In strict
// code the parentheses of `(f())` are looked through, so the mark is at 24 rather than 23.
// Strictness ends with the function or class that brings it: `h() = 1` after both still passes. A
// class's heritage is strict as well, although for `super` it belongs to the code around the
// class.
TEST(ExpressionChecks, CallAssignedToInStrictCode) {
  expect_errors({
      {"f() = 1; f() += 1; f()++; for (f() in o); for (f() of o); function g() { f() = 1; }",
       SCRIPT,
       {}},
      {"'use strict'; f() = 1; (f()) += 1; --f();",
       SCRIPT,
       {"Cannot assign to this expression [f()@14]", "Cannot assign to this expression [f()@24]",
        "Cannot assign to this expression [f()@37]"}},
      // Strictness reaches functions by their directive, and class bodies.
      {"function g() { 'use strict'; for (f() in o); } class C { m() { f()++; } } h() = 1;",
       SCRIPT,
       {"Cannot assign to this expression [f()@34]", "Cannot assign to this expression [f()@63]"}},
      {"class C extends (f() = D) {}", SCRIPT, {"Cannot assign to this expression [f()@17]"}},
  });
}

// `017` is read as octal, but `08` has a digit octal lacks and gets the message about decimals. In
// strings a lone `\0` is allowed, while `\00` is not, because a digit follows; `'\0a\1'` fails for
// its `\1`. The whole literal is marked. Offsets count the text after C++ has removed its own
// escapes: `'\017'; ` takes 8 characters, which puts `'\8'` at 14 + 8 = 22.
TEST(LiteralChecks, LegacyOctalInStrictCode) {
  expect_errors(
      {
          {"017; 08; '\\017'; '\\8';", SCRIPT, {}},
          {"'use strict'; 017; 08; 08.5; 0.5; 0o17; 0;",
           SCRIPT,
           {"'0'-prefixed octal literals and octal escape sequences are deprecated [017@14] help: for octal "
            "literals use the '0o' prefix instead",
            "Decimals with leading zeros are not allowed in strict mode [08@19] help: remove the leading zero",
            "Decimals with leading zeros are not allowed in strict mode [08.5@23] help: remove the leading zero"}},
          {"'use strict'; '\\017'; '\\8'; '\\0'; '\\\\0'; '\\00'; '\\0a\\1';",
           SCRIPT,
           {"'0'-prefixed octal literals and octal escape sequences are deprecated ['\\017'@14] help: for octal "
            "literals use the '0o' prefix instead",
            "Invalid escape sequence ['\\8'@22] help: \\8 and \\9 are not allowed in strict mode",
            "'0'-prefixed octal literals and octal escape sequences are deprecated ['\\00'@41] help: for octal "
            "literals use the '0o' prefix instead",
            "'0'-prefixed octal literals and octal escape sequences are deprecated ['\\0a\\1'@48] help: for "
            "octal literals use the '0o' prefix instead"}},
          // Before the directive that makes the function strict, too.
          {"function f() { '\\01'; 'use strict'; }",
           SCRIPT,
           {"'0'-prefixed octal literals and octal escape sequences are deprecated ['\\01'@15] help: for octal "
            "literals use the '0o' prefix instead"}},
          // A JSX attribute's string has no escapes.
          {"<a title='C:\\1x' b={'\\1'} />",
           SourceType::jsx(),
           {"'0'-prefixed octal literals and octal escape sequences are deprecated ['\\1'@20] help: for octal "
            "literals use the '0o' prefix instead"}},
      },
      true);
}

// The keyword is marked, not the class, so a decorator moves the mark to 5, past `@dec `. A
// default export and a class expression may go without a name.
TEST(ClassChecks, ClassNameRequired) {
  expect_errors({
      {"class {}", SCRIPT, {"A class name is required. [class@0]"}},
      {"@dec class {}", SCRIPT, {"A class name is required. [class@5]"}},
      {"export default class {} (class {});", MODULE, {}},
  });
}

// The key's value counts, not its spelling: `'constructor'` in quotes repeats the first one, at
// 27. A computed key and a static method of that name are ordinary members. TypeScript overload
// signatures have no body and so are not implementations.
TEST(ClassChecks, OneConstructorImplementation) {
  expect_errors({
      {"class A { constructor() {} 'constructor'() {} ['constructor']() {} }",
       SCRIPT,
       {"Multiple constructor implementations are not allowed. [constructor@10 \"constructor has already been "
        "declared here\"] ['constructor'@27 \"it cannot be redeclared here\"]"}},
      {"class A { constructor(); constructor(a); constructor(a) {} }", TS, {}},
      {"class A { constructor() {} static constructor() {} }", SCRIPT, {}},
  });
}

}  // namespace
}  // namespace zyf
