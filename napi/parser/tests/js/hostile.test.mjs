// Inputs and calls made to bring the host down: nesting a million deep,
// sources and single tokens of 100 MB, NUL bytes, lone surrogates, sources
// of nothing but comments or line terminators, wrong-typed options, and
// every export called with missing or wrong arguments. Each ends in a
// result or a thrown error, never in a crash, and both roads agree.
import assert from "node:assert/strict";
import { test } from "node:test";

import { spawnSync } from "node:child_process";

import { ADDON, runFresh, SANITIZED, thrown, zyf } from "./helpers.mjs";
import { RAW_BUFFER_SIZE } from "../../raw/reader.mjs";
import { assertSameAsJsonRoad, canonical, jsonRoad, RawBuffer, RESULT_OFFSET_AT } from "./raw_support.mjs";

const buffer = new RawBuffer();
const NESTING = "Maximum nesting depth exceeded";
// The sanitizers slow the addon tenfold and more: the huge cases shrink
// there, still far past any size the code treats specially.
const HUGE = SANITIZED ? 4_000_000 : 100_000_000;
const failure = (code, message) => ({ code, message, name: "Error" });
const convert = (value, type) => `Failed to convert JavaScript value \`${value}\` into native type \`${type}\``;
const label = (value) => {
  if (typeof value === "function") return "function";
  if (typeof value !== "object" || value === null) return String(value);
  return Object.prototype.toString.call(value);
};

// The program of the JSON road, parsed from its document.
const program = (result) => JSON.parse(result.program).node;

test("a million levels of nesting end in the nesting error on every road", async () => {
  const cases = [
    ["brackets", "a.js", "", "[", "", "]"],
    ["parentheses", "a.js", "", "(", "x", ")"],
    ["blocks", "a.js", "", "{", "", "}"],
    ["object braces", "a.js", "x = ", "{a:", "0", "}"],
    ["templates", "a.js", "", "`${", "x", "}`"],
    ["JSX elements", "a.jsx", "", "<a>", "", "</a>"],
    ["TypeScript type arguments", "a.ts", "type T = ", "A<", "X", ">"],
    ["TypeScript tuples", "a.ts", "type T = ", "[", "X", "]"],
    ["TypeScript type literals", "a.ts", "type T = ", "{a:", "X", "}"],
    ["TypeScript parenthesised types", "a.ts", "type T = ", "(", "X", ")"],
    ["unary operators", "a.js", "", "!", "x", ""],
    ["conditionals in the consequent", "a.js", "", "a?", "x", ":b"],
  ];
  const n = 1_000_000;
  for (const [name, fileName, prefix, open, middle, close] of cases) {
    const text = prefix + open.repeat(n) + middle + close.repeat(n);
    const result = zyf.parseSync(fileName, text, { showSemanticErrors: true });
    const errors = result.errors;
    assert.deepEqual(errors.map((e) => e.message), [NESTING], name);
    assert.match(errors[0].codeframe, new RegExp(NESTING), name);
    assert.ok(errors[0].labels[0].end <= text.length, name);
    assert.deepEqual(program(result).body, [], name);
    const later = await zyf.parse(fileName, text, { showSemanticErrors: true });
    assert.deepEqual(later.errors, errors, name);
    assertSameAsJsonRoad(buffer, fileName, text, { showSemanticErrors: true }, name);
  }
});

test("a source of 100 MB parses whole on both roads", async () => {
  // Few nodes for its size, so that the tree's text stays within what a
  // JavaScript string can hold.
  const line = `v = "${"s".repeat(1000)}"; // ${"c".repeat(1000)}\n`;
  const count = Math.ceil(HUGE / line.length);
  const text = line.repeat(count);
  const result = zyf.parseSync("a.js", text);
  assert.deepEqual(result.errors, []);
  assert.equal(result.comments.length, count);
  assert.equal(result.comments.at(-1).end, text.length - 1);
  const body = program(result).body;
  assert.equal(body.length, count);
  assert.equal(body.at(-1).start, text.length - line.length);
  assert.equal(body.at(-1).expression.right.value, "s".repeat(1000));
  assert.equal((await zyf.parse("a.js", text)).comments.length, count);

  buffer.parse("a.js", text);
  const raw = buffer.read(text);
  assert.deepEqual(raw.errors, []);
  assert.equal(raw.comments.length, count);
  assert.equal(raw.program.body.length, count);
  assert.deepEqual(raw.program.body.at(-1), body.at(-1));
  assert.deepEqual(raw.comments.at(-1), result.comments.at(-1));
});

test("many errors on one long line share a budget of frames", () => {
  // Each frame copies the line: 20,000 errors on one 160 KB line would draw
  // 3 GB of frames. The first frames are drawn, the rest keep everything
  // but their frame, and both roads stop at the same error.
  const count = 20_000;
  const text = "a??b||c;".repeat(count);
  const BUDGET = 64 << 20;
  const result = zyf.parseSync("a.js", text);
  assert.equal(result.errors.length, count);
  const framed = result.errors.filter((e) => e.codeframe != null);
  assert.ok(framed.length > 0 && framed.length < count);
  assert.deepEqual(framed, result.errors.slice(0, framed.length));
  const bytes = framed.reduce((sum, e) => sum + Buffer.byteLength(e.codeframe), 0);
  assert.ok(bytes <= BUDGET, `${bytes} bytes of frames`);
  const last = result.errors.at(-1);
  assert.equal(last.message, result.errors[0].message);
  assert.equal(last.labels[0].start, text.length - 8);

  buffer.parse("a.js", text);
  const raw = buffer.read(text);
  assert.equal(raw.errors.length, count);
  assert.equal(raw.errors.filter((e) => e.codeframe).length, framed.length);
});

test("a synchronous loop of parses keeps no program it dropped", { skip: SANITIZED }, () => {
  // The event loop never turns inside the loop, so nothing may wait for it:
  // neither the program strings on V8's heap (small texts, copied) nor the
  // external ones outside it (large texts), whose bytes V8 must be told of
  // to start a collection at all. 600 MB of small programs in a 128 MB heap,
  // and 1.6 GB of large ones.
  const script = `
    const zyf = require(${JSON.stringify(ADDON)});
    const small = "let a = [1, 2, 3];\\n".repeat(1000);
    for (let i = 0; i < 2000; i++) zyf.parseSync("a.js", small).program.length;
    const large = "let a = [1, 2, 3];\\n".repeat(80000);
    let length = 0;
    for (let i = 0; i < 40; i++) length = zyf.parseSync("a.js", large).program.length;
    console.log(length, process.memoryUsage().rss);
  `;
  const child = spawnSync(process.execPath, ["--max-old-space-size=128", "-e", script], { encoding: "utf8" });
  assert.equal(child.status, 0, child.stderr);
  const [length, rss] = child.stdout.trim().split(" ").map(Number);
  assert.ok(length > 30 << 20, `${length}`);
  assert.ok(rss < 1.5 * 2 ** 30, `RSS ${rss}`);
});

test("a synchronous loop of parses keeps no result it dropped unread", { skip: SANITIZED }, () => {
  // Results whose program is never read: their native records, not V8's
  // heap, hold the JSON texts (930 MB of small ones, 1.2 GB of large ones,
  // half of them with their comments read) unless they are freed while the
  // loop runs.
  const script = `
    const zyf = require(${JSON.stringify(ADDON)});
    const small = "let a = [1, 2, 3];\\n".repeat(1000);
    let errors = 0;
    for (let i = 0; i < 2000; i++) errors += zyf.parseSync("a.js", small).errors.length;
    const large = "let a = [1, 2, 3];\\n".repeat(80000);
    for (let i = 0; i < 30; i++) {
      const result = zyf.parseSync("a.js", large);
      if (i % 2 === 0) errors += result.comments.length;
    }
    console.log(errors, process.memoryUsage().rss);
  `;
  const child = spawnSync(process.execPath, ["--max-old-space-size=128", "-e", script], { encoding: "utf8" });
  assert.equal(child.status, 0, child.stderr);
  const [errors, rss] = child.stdout.trim().split(" ").map(Number);
  assert.equal(errors, 0);
  assert.ok(rss < 1.25 * 2 ** 30, `RSS ${rss}`);
});

test("single tokens of 100 MB", () => {
  const n = HUGE;
  const word = (c) => c.repeat(n);
  // Each reads the token's text, as the tree holds it, out of a result.
  const statement = (r) => r.program.body[0];
  const cases = [
    ["identifier", "a.js", word("a"), (r) => statement(r).expression.name],
    ["string", "a.js", `"${word("s")}"`, (r) => statement(r).expression.value],
    ["number", "a.js", word("1"), (r) => statement(r).expression.raw.slice(0, n)],
    // A hundredth: the value of a BigInt literal is made from its digits
    // (BigInt() of 100 MB of digits takes the reader half a minute).
    ["bigint", "a.js", `${word("1").slice(0, n / 100)}n`, (r) => statement(r).expression.bigint.padEnd(n)],
    ["regular expression", "a.js", `/${word("a")}/g`, (r) => statement(r).expression.regex.pattern],
    ["template", "a.js", `\`${word("t")}\``, (r) => statement(r).expression.quasis[0].value.cooked],
    ["block comment", "a.js", `/*${word("c")}*/`, (r) => r.comments[0].value],
    ["line comment", "a.js", `//${word("c")}`, (r) => r.comments[0].value],
    ["JSX text", "a.jsx", `<a>${word("t")}</a>`, (r) => statement(r).expression.children[0].value],
  ];
  for (const [name, fileName, text, token] of cases) {
    const result = zyf.parseSync(fileName, text);
    const json = { program: program(result), comments: result.comments };
    assert.deepEqual(result.errors, [], name);
    assert.equal(token(json).length, n, name);
    assert.equal(json.program.end, text.length, name);
    buffer.parse(fileName, text);
    const raw = buffer.read(text);
    assert.deepEqual(raw.errors, [], name);
    assert.equal(token(raw).length, n, name);
    assert.equal(raw.program.end, text.length, name);
  }
});

test("sources of nothing but comments or line terminators", () => {
  const n = 100_000;
  const cases = [
    ["line comments", "a.js", "// a\n".repeat(n), n],
    ["block comments", "a.js", "/* b */".repeat(n), n],
    ["empty block comments", "a.js", "/**/".repeat(n), n],
    ["block comments over lines", "a.js", "/*\n*/\n".repeat(n), n],
    ["HTML-like comments in a script", "a.cjs", "<!-- a\n--> b\n".repeat(n), 2 * n],
    ["a hashbang, then comments", "a.js", `#!/bin/x\n${"//c\n".repeat(n)}`, n + 1],
    ["LF", "a.js", "\n".repeat(10 * n), 0],
    ["CR", "a.js", "\r".repeat(10 * n), 0],
    ["CRLF", "a.js", "\r\n".repeat(10 * n), 0],
    ["LS", "a.js", "\u2028".repeat(10 * n), 0],
    ["PS", "a.js", "\u2029".repeat(10 * n), 0],
    ["every terminator", "a.js", "\n\r\r\n\u2028\u2029".repeat(n), 0],
  ];
  for (const [name, fileName, text, comments] of cases) {
    const result = zyf.parseSync(fileName, text);
    assert.deepEqual(result.errors, [], name);
    assert.equal(result.comments.length, comments, name);
    const node = program(result);
    assert.deepEqual([node.body, node.start, node.end], [[], 0, text.length], name);
    assertSameAsJsonRoad(buffer, fileName, text, undefined, name);
  }
  // An error after a million line breaks: labelled at its unit, framed at
  // its line (code frames break lines at LF, CR and CRLF alone).
  for (const [terminator, where] of [["\n", "1000001:1"], ["\r", "1000001:1"], ["\r\n", "1000001:1"],
    ["\u2028", "1:3000001"], ["\u2029", "1:3000001"]]) {
    const text = `${terminator.repeat(1_000_000)})`;
    const [error] = zyf.parseSync("a.js", text).errors;
    assert.deepEqual(error.labels.map((l) => [l.start, l.end]), [[text.length - 1, text.length]]);
    assert.ok(error.codeframe.includes(`[a.js:${where}]`), JSON.stringify(terminator));
  }
});

test("NUL bytes inside and between tokens", () => {
  // [source, whether it is an error, the value the tree holds]
  const cases = [
    ["\0", true],
    ["\0".repeat(1000), true],
    ["a\0b", true],
    ["a\0", true],
    ["let\0x = 1", true],
    ["'a\0b'", false, (r) => r.program.body[0].expression.value, "a\0b"],
    ["`a\0b`", false, (r) => r.program.body[0].expression.quasis[0].value.cooked, "a\0b"],
    ["/a\0b/", false, (r) => r.program.body[0].expression.regex.pattern, "a\0b"],
    ["/*\0*/", false, (r) => r.comments[0].value, "\0"],
    ["//\0\0", false, (r) => r.comments[0].value, "\0\0"],
    ["'\\0'", false, (r) => r.program.body[0].expression.value, "\0"],
    ["<a>\0</a>", false, (r) => r.program.body[0].expression.children[0].value, "\0", "a.jsx"],
    ["<a b='\0'/>", false, (r) => r.program.body[0].expression.openingElement.attributes[0].value.value, "\0", "a.jsx"],
  ];
  for (const [text, isError, read, value, fileName = "a.js"] of cases) {
    const name = JSON.stringify(text);
    const json = jsonRoad(fileName, text);
    assert.equal(json.errors.length > 0, isError, name);
    for (const error of json.errors) assert.equal(typeof error.codeframe, "string", name);
    if (read) assert.equal(read(json), value, name);
    assertSameAsJsonRoad(buffer, fileName, text, undefined, name);
  }
});

test("lone surrogates arrive as U+FFFD; escaped ones keep their value", () => {
  // A JavaScript string reaches the parser as UTF-8, each lone surrogate
  // replaced by U+FFFD, one unit as it was: offsets do not move.
  const forms = [
    "'\uD800'", "'\uDBFF'", "'\uDC00'", "'\uDFFF'", "'\uDC00\uD800'", "'\uD800x'", "'x\uD800'",
    "\uD800", "x\uDC00", "\uD800 = 1", "// \uD800", "/* \uDFFF */", "`\uD800${x}\uDC00`", "/\uD800/",
    "x = 1; \uD800", "//a\uD800b\nx", "/*\uDC00*/ x // \uD800\uDFFF\uD800",
  ];
  for (const text of forms) {
    const name = JSON.stringify(text);
    const wellFormed = text.toWellFormed();
    assert.notEqual(wellFormed, text, name);
    const json = jsonRoad("a.js", text);
    assert.equal(canonical(json), canonical(jsonRoad("a.js", wellFormed)), name);
    // The raw road's caller encodes the string; TextEncoder replaces too.
    buffer.parse("a.js", text);
    assert.equal(canonical(buffer.read()), canonical(json), name);
    // Given the caller's own text, the reader cuts the same values.
    assert.equal(canonical(buffer.read(text)), canonical(json), name);
  }
  // Escapes stand for lone surrogates exactly, on both roads.
  const escapes = [
    ["'\\uD800'", "\uD800"],
    ["'\\uDC00'", "\uDC00"],
    ["'\\uDC00\\uD800'", "\uDC00\uD800"],
    ["'\\u{D800}x'", "\uD800x"],
    ["'\\uD83D\\uDE00'", "\u{1F600}"],
    ["'\uFFFD\\uD800'", "\uFFFD\uD800"],
  ];
  for (const [text, value] of escapes) {
    const json = jsonRoad("a.js", text);
    assert.equal(json.program.body[0].expression.value, value, text);
    assertSameAsJsonRoad(buffer, "a.js", text, undefined, text);
  }
  const template = jsonRoad("a.js", "`\\uD800`").program.body[0].expression.quasis[0].value;
  assert.deepEqual([template.raw, template.cooked], ["\\uD800", "\uD800"]);
  assertSameAsJsonRoad(buffer, "a.js", "`\\uD800${x}\\uDFFF`");
});

test("every option with every wrong type fails with its code and key", async () => {
  const wrong = [
    [5, "Number 5"], [NaN, "Number NaN"], ["text", "String"], [true, "Boolean true"], [{}, "Object"],
    [[], "Object"], [null, "Null"], [Symbol("s"), "Symbol"], [10n, "BigInt 10"], [() => 0, "Function"],
  ];
  const keys = [
    ["lang", "string"], ["sourceType", "string"], ["astType", "string"],
    ["range", "bool"], ["preserveParens", "bool"], ["showSemanticErrors", "bool"],
  ];
  const length = buffer.write("x");
  const calls = [
    (options) => zyf.parseSync("a.js", "x", options),
    (options) => zyf.parse("a.js", "x", options),
    (options) => zyf.parseRawSync("a.js", buffer.bytes, length, options),
    (options) => zyf.parseRaw("a.js", buffer.bytes, length, options),
  ];
  for (const [key, type] of keys) {
    const code = type === "string" ? "StringExpected" : "BooleanExpected";
    for (const [value, description] of wrong) {
      if (typeof value === (type === "string" ? "string" : "boolean")) continue;
      const expected = failure(code, `${convert(description, type)} on ParserOptions.${key}`);
      for (const call of calls) assert.deepEqual(thrown(() => call({ [key]: value })), expected, `${key}: ${label(value)}`);
    }
    // undefined is absence.
    assert.equal(zyf.parseSync("a.js", "x", { [key]: undefined }).errors.length, 0);
  }
  // The options themselves of any type are read key by key, a value
  // without properties giving no options at all.
  for (const options of [5, "ts", true, Symbol("s"), 10n, () => 0, [], new Proxy({}, {})]) {
    for (const call of calls) await assert.doesNotReject(async () => call(options), label(options));
  }
  const hostile = new Proxy({}, { get: (_, key) => (key === "range" ? "yes" : undefined) });
  assert.deepEqual(thrown(() => zyf.parseSync("a.js", "x", hostile)),
    failure("BooleanExpected", `${convert("String", "bool")} on ParserOptions.range`));
});

test("parseSync and parse with missing or wrong arguments", () => {
  const wrong = [
    [undefined, "Undefined"], [null, "Null"], [5, "Number 5"], [true, "Boolean true"], [{}, "Object"],
    [["a.js"], "Object"], [Symbol("s"), "Symbol"], [10n, "BigInt 10"], [() => 0, "Function"],
    [new String("a.js"), "Object"], [Buffer.from("x"), "Object"], [new Uint8Array(1), "Object"],
  ];
  const cases = [[[], "Undefined"], [["a.js"], "Undefined"]];
  for (const [value, description] of wrong) {
    cases.push([[value, "x"], description], [["a.js", value], description]);
  }
  for (const [args, description] of cases) {
    const expected = failure("StringExpected", convert(description, "string"));
    for (const call of [zyf.parseSync, zyf.parse]) assert.deepEqual(thrown(() => call(...args)), expected, args.map(label).join());
  }
});

test("parseRawSync, parseRaw and getBufferOffset with missing or wrong arguments", async () => {
  const length = buffer.write("let kept = 1;");
  zyf.parseRawSync("a.js", buffer.bytes, length);
  const kept = buffer.tail();
  const noReference = failure("InvalidArg", "Failed to create reference from TypedArray");
  const noInfo = failure("InvalidArg", "Get TypedArray info failed");
  const cases = [
    [[], failure("StringExpected", convert("Undefined", "string"))],
    [[Symbol("s"), buffer.bytes, 1], failure("StringExpected", convert("Symbol", "string"))],
    [[buffer.bytes, buffer.bytes, 1], failure("StringExpected", convert("Object", "string"))],
  ];
  // The buffer: a Uint8Array and nothing else, not even a view of one.
  const buffers = [
    [undefined, noReference], [null, noReference], [5, noReference], ["x", noReference], [true, noReference],
    [10n, noReference], [Symbol("s"), noInfo], [{}, noInfo], [[1], noInfo], [() => 0, noInfo],
    [new ArrayBuffer(8), noInfo], [new DataView(new ArrayBuffer(8)), noInfo],
    [new Int16Array(1), failure("InvalidArg", "Expected Uint8Array, got Int16")],
    [new Uint16Array(1), failure("InvalidArg", "Expected Uint8Array, got Uint16")],
    [new Int32Array(1), failure("InvalidArg", "Expected Uint8Array, got Int32")],
    [new BigUint64Array(1), failure("InvalidArg", "Expected Uint8Array, got Unknown")],
  ];
  for (const [value, expected] of buffers) {
    cases.push([["a.js", value, 1], expected]);
    assert.deepEqual(thrown(() => zyf.getBufferOffset(value)), expected, `getBufferOffset(${label(value)})`);
  }
  assert.deepEqual(thrown(() => zyf.getBufferOffset()), noReference);
  // The source length: a number; the rest fail before anything is read.
  const lengths = [
    [undefined, "Undefined"], [null, "Null"], ["1", "String"], [true, "Boolean true"], [{}, "Object"],
    [[1], "Object"], [Symbol("s"), "Symbol"], [10n, "BigInt 10"], [() => 0, "Function"], [new Number(1), "Object"],
  ];
  for (const [value, description] of lengths) {
    cases.push([["a.js", buffer.bytes, value], failure("NumberExpected", convert(description, "u32"))]);
  }
  // Numbers that are no whole count of bytes within the buffer: none wraps
  // or rounds to a length the caller did not mean.
  const tooLong = failure("InvalidArg", "Source text is too long");
  const notALength = failure("InvalidArg", "Source length must be a whole number of bytes");
  for (const value of [2 ** 32 - 1, 2 ** 32, 2 ** 32 + 3, 2 ** 53]) cases.push([["a.js", buffer.bytes, value], tooLong]);
  for (const value of [-1, -16, -(2 ** 32) + 3, NaN, Infinity, -Infinity, 3.9, 0.5, 2 ** 32 + 0.5]) {
    cases.push([["a.js", buffer.bytes, value], notALength]);
  }
  // Every refusal leaves the buffer marked as holding no result, and
  // writes nothing else.
  const offsetAt = RESULT_OFFSET_AT - (RAW_BUFFER_SIZE - kept.length);
  for (const [args, expected] of cases) {
    const name = args.map(label).join();
    for (const call of [zyf.parseRawSync, zyf.parseRaw]) {
      zyf.parseRawSync("a.js", buffer.bytes, length);
      assert.deepEqual(thrown(() => call(...args)), expected, name);
      const tail = buffer.tail();
      assert.ok(tail.subarray(0, offsetAt).equals(kept.subarray(0, offsetAt)), name);
      assert.equal(buffer.resultOffset, args[1] === buffer.bytes ? 0 : kept.readUInt32LE(offsetAt), name);
    }
  }
  // -0 is 0.
  for (const call of [zyf.parseRawSync, zyf.parseRaw]) {
    buffer.write("let kept = 1;");
    await call("a.js", buffer.bytes, -0);
    assert.equal(buffer.read().program.end, 0);
  }
  // Further arguments are ignored.
  assert.equal(zyf.parseRawSync("a.js", buffer.bytes, buffer.write("x"), {}, 1, 2), undefined);
  assert.equal(zyf.getBufferOffset(buffer.bytes, 1, 2), 0);
});

// The comments and the module record are built by functions of ours that
// took the built-ins they call when the addon loaded.
test("built-ins replaced after the addon loads reach neither comments nor module", () => {
  const source = "// a\nimport x, * as ns from 'y';\nexport { x as default } from 'y';\nimport('z'); import.meta;";
  const read = (r) => JSON.stringify([r.comments, r.module]);
  const out = runFresh(`
    import { createRequire } from "node:module";
    const zyf = createRequire(import.meta.url)(process.env.ADDON);
    const write = process.stdout.write.bind(process.stdout), stringify = JSON.stringify;
    String.prototype.slice = () => "replaced";
    Array.prototype.push = Function.prototype.bind = null;
    Object.defineProperty(Object.prototype, "value", { set() { throw new Error("setter ran"); }, configurable: true });
    const call = Function.prototype.call;
    Function.prototype.call = null;
    const r = zyf.parseSync("a.mjs", ${JSON.stringify(source)});
    const text = stringify([r.comments, r.module]);
    Function.prototype.call = call;
    write(text);`);
  assert.equal(out, read(zyf.parseSync("a.mjs", source)));
  assert.match(out, /"value":" a"/);
});

test("the accessors, classes and enums called the wrong way", () => {
  const unwrap = failure("InvalidArg", "Failed to unwrap exclusive reference of `ParseResult` type from napi value");
  const result = zyf.parseSync("a.js", "x");
  for (const key of ["comments", "errors", "module", "program"]) {
    const getter = Object.getOwnPropertyDescriptor(zyf.ParseResult.prototype, key).get;
    for (const self of [undefined, null, 5, "x", {}, [], zyf, zyf.ParseResult, zyf.ParseResult.prototype,
      Object.create(result), Symbol("s")]) {
      const got = thrown(() => getter.call(self));
      assert.equal(got?.code, "InvalidArg", `${key} of ${label(self)}`);
      if (typeof self === "object" && self !== null) assert.deepEqual(got, unwrap, `${key} of ${label(self)}`);
    }
    // Reading through the prototype, where no record is attached.
    assert.deepEqual(thrown(() => zyf.ParseResult.prototype[key]), unwrap, key);
    // Arguments to a getter are ignored.
    assert.doesNotThrow(() => getter.call(result, 1, 2));
  }
  const noConstructor = "Class contains no `constructor`, can not new it!";
  for (const name of ["ParseResult", "ResolveTask"]) {
    for (const call of [() => new zyf[name](), () => new zyf[name](1, {}), () => zyf[name](), () => zyf[name].call(result)]) {
      const got = thrown(call);
      assert.ok(got !== null, name);
      if (got.name === "Error") assert.equal(got.message, noConstructor, name);
      else assert.equal(got.name, "TypeError", name);
    }
  }
  // The enums are plain objects: calling one is JavaScript's TypeError.
  for (const name of ["ImportNameKind", "ExportLocalNameKind", "ExportExportNameKind", "ExportImportNameKind", "Severity"]) {
    assert.throws(() => zyf[name](), TypeError, name);
    assert.throws(() => new zyf[name](), TypeError, name);
    const member = Object.getOwnPropertyNames(zyf[name])[0];
    assert.throws(() => Object.defineProperty(zyf[name], member, { value: "x" }), TypeError, name);
  }
  assert.equal(zyf.rawTransferSupported(undefined, null, Symbol("s"), 10n), true);
});
