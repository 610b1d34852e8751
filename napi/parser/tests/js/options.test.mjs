// ParserOptions read key by key, their wrong-type errors, and the source
// type from lang, sourceType and the file name.
import assert from "node:assert/strict";
import { test } from "node:test";

import { thrown, zyf } from "./helpers.mjs";

const ok = (fileName, text, options) => zyf.parseSync(fileName, text, options).errors.length === 0;

// The source type as the parse shows it: TypeScript accepts annotations, a
// definition file a const without initialiser, JSX a tag; a script takes an
// HTML-like comment, a module a top-level await, and an unambiguous source
// without imports neither.
function sourceTypeOf(fileName, options) {
  const ts = ok(fileName, "let x: number;", options);
  const dts = ts && ok(fileName, "const x: number;", options);
  const jsx = ok(fileName, "<a/>;", options);
  const kind = ok(fileName, "<!-- x", options) ? "script" : ok(fileName, "await 1;", options) ? "module" : "unambiguous";
  return `${dts ? "dts" : ts ? "ts" : "js"} ${kind}${jsx ? " jsx" : ""}`;
}

test("the source type from the file name, lang and sourceType", () => {
  const cases = [
    ["a.js", undefined, "js module"],
    ["a.mjs", undefined, "js module"],
    ["x.cjs", undefined, "js script"],
    ["a.jsx", undefined, "js module jsx"],
    ["a.ts", undefined, "ts module"],
    ["a.mts", undefined, "ts module"],
    ["x.cts", undefined, "ts script"],
    ["x.tsx", undefined, "ts module jsx"],
    ["x.d.ts", undefined, "dts module"],
    ["types.d.json.ts", undefined, "dts module"],
    ["a.d.css.ts", undefined, "dts module"],
    ["d.ts", undefined, "dts module"],
    ["d.x.y.ts", undefined, "ts module"],
    ["x.d.mts", undefined, "dts module"],
    ["x.d.cts", undefined, "dts script"],
    ["src/dir/x.d.ts", undefined, "dts module"],
    ["a.ts/", undefined, "ts module"],
    ["a.ts/.", undefined, "ts module"],
    // No usable extension: a JavaScript module.
    ["x.JS", undefined, "js module"],
    ["x.TS", undefined, "js module"],
    ["x", undefined, "js module"],
    [".ts", undefined, "js module"],
    ["a.ts/..", undefined, "js module"],
    ["", undefined, "js module"],
    ["x.json", undefined, "js module"],
    // lang wins over the file name.
    ["a.js", { lang: "dts" }, "dts module"],
    ["a.js", { lang: "ts" }, "ts module"],
    ["a.js", { lang: "tsx" }, "ts module jsx"],
    ["a.ts", { lang: "jsx" }, "js module jsx"],
    ["x.cjs", { lang: "js" }, "js module"],
    ["a.js", { lang: "TS" }, "js module"],
    ["a.ts", { lang: "typescript" }, "ts module"],
    // sourceType applies last.
    ["x.cjs", { sourceType: "unambiguous" }, "js unambiguous"],
    ["a.js", { sourceType: "script" }, "js script"],
    ["x.cjs", { sourceType: "module" }, "js module"],
    ["a.ts", { lang: "js", sourceType: "script" }, "js script"],
    ["x.cjs", { sourceType: "Module" }, "js script"],
    ["a.js", { sourceType: "commonjs" }, "js module"],
  ];
  for (const [fileName, options, expected] of cases) {
    assert.equal(sourceTypeOf(fileName, options), expected, `${fileName} ${JSON.stringify(options)}`);
  }
});

test("absent options: undefined and null options, undefined keys, other keys", () => {
  for (const options of [undefined, null, {}, { lang: undefined, range: undefined }, { other: 1 }]) {
    assert.equal(sourceTypeOf("x.cjs", options), "js script", JSON.stringify(options));
  }
  // Values of other types than object are read key by key too.
  assert.equal(sourceTypeOf("x.cjs", 5), "js script");
  assert.equal(sourceTypeOf("x.cjs", "string"), "js script");
  const withPrototype = Object.create({ lang: "ts" });
  assert.equal(sourceTypeOf("a.js", withPrototype), "ts module");
});

test("a wrong-typed option fails with its code and the key's suffix", () => {
  const cases = [
    [{ lang: null }, "StringExpected", "Failed to convert JavaScript value `Null` into native type `string` on ParserOptions.lang"],
    [{ lang: 5 }, "StringExpected", "Failed to convert JavaScript value `Number 5` into native type `string` on ParserOptions.lang"],
    [{ sourceType: true }, "StringExpected", "Failed to convert JavaScript value `Boolean true` into native type `string` on ParserOptions.sourceType"],
    [{ astType: {} }, "StringExpected", "Failed to convert JavaScript value `Object` into native type `string` on ParserOptions.astType"],
    [{ range: 1 }, "BooleanExpected", "Failed to convert JavaScript value `Number 1` into native type `bool` on ParserOptions.range"],
    [{ preserveParens: "yes" }, "BooleanExpected", "Failed to convert JavaScript value `String` into native type `bool` on ParserOptions.preserveParens"],
    [{ showSemanticErrors: null }, "BooleanExpected", "Failed to convert JavaScript value `Null` into native type `bool` on ParserOptions.showSemanticErrors"],
    [{ range: 10n }, "BooleanExpected", "Failed to convert JavaScript value `BigInt 10` into native type `bool` on ParserOptions.range"],
    // The first key read is the one reported.
    [{ range: 1, lang: 5 }, "StringExpected", "Failed to convert JavaScript value `Number 5` into native type `string` on ParserOptions.lang"],
    [{ showSemanticErrors: 0, astType: Symbol("s") }, "StringExpected", "Failed to convert JavaScript value `Symbol` into native type `string` on ParserOptions.astType"],
  ];
  for (const [options, code, message] of cases) {
    for (const call of [() => zyf.parseSync("a.js", "x", options), () => zyf.parse("a.js", "x", options)]) {
      assert.deepEqual(thrown(call), { code, message, name: "Error" }, JSON.stringify(options, (k, v) => typeof v === "bigint" || typeof v === "symbol" ? String(v) : v));
    }
  }
});

test("a throwing getter on the options propagates unchanged", () => {
  const failure = new RangeError("from the getter");
  const options = { get sourceType() { throw failure; } };
  assert.throws(() => zyf.parseSync("a.js", "x", options), (error) => error === failure);
  assert.throws(() => zyf.parse("a.js", "x", options), (error) => error === failure);
});

test("the boolean options", () => {
  // showSemanticErrors adds the semantic errors after the parser's.
  const messages = (options) => zyf.parseSync("a.js", "let a; let a; ({ b = 1 });", options).errors.map((e) => e.message);
  const semantic = "Identifier `a` has already been declared";
  assert.deepEqual(messages({ showSemanticErrors: true }).slice(1), [semantic]);
  assert.notEqual(messages({ showSemanticErrors: true })[0], semantic);
  for (const showSemanticErrors of [false, undefined]) {
    assert.equal(messages({ showSemanticErrors }).length, 1);
  }
  const [error] = zyf.parseSync("a.js", "let é; let é;", { showSemanticErrors: true }).errors;
  assert.deepEqual(error.labels, [
    { message: "`é` has already been declared here", start: 4, end: 5 },
    { message: "It can not be redeclared here", start: 11, end: 12 },
  ]);
  const program = (text, options) => JSON.parse(zyf.parseSync("a.js", text, options).program).node;
  assert.equal(program("(a)").body[0].expression.type, "ParenthesizedExpression");
  assert.equal(program("(a)", { preserveParens: true }).body[0].expression.type, "ParenthesizedExpression");
  assert.equal(program("(a)", { preserveParens: false }).body[0].expression.type, "Identifier");
  assert.deepEqual(program("a", { range: true }).body[0].range, [0, 1]);
  assert.equal(program("a", { range: false }).body[0].range, undefined);
  assert.equal(program("a").body[0].range, undefined);
});
