// The reader of a filled raw-transfer buffer against the JSON road: the
// same tree (keys in order), comments, module record and errors, for every
// fixture of the repository in both flavours and for each hook of the
// projection; and every record it reaches laid out as the format says.
import assert from "node:assert/strict";
import { readdirSync, readFileSync, statSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";

import * as hooks from "../../raw/hooks.mjs";
import { RAW_BUFFER_SIZE } from "../../raw/reader.mjs";
import { ROOT } from "./helpers.mjs";
import { assertSameAsJsonRoad, canonical, FOOTER, layoutFaults, RawBuffer } from "./raw_support.mjs";

const buffer = new RawBuffer();

const FIXTURE_DIRS = ["lib/zyf_parser/tests/fixtures", "lib/zyf_estree/tests/fixtures", "lib/zyf_report/tests/fixtures"];
const SKIPPED = /\.(out|args|json|frame|narrated|actual|tokens)$/;

function* fixtures() {
  for (const dir of FIXTURE_DIRS) {
    const root = path.join(ROOT, dir);
    for (const entry of readdirSync(root, { recursive: true })) {
      const file = path.join(root, entry);
      if (SKIPPED.test(file) || !statSync(file).isFile()) continue;
      yield [path.relative(ROOT, file), readFileSync(file, "utf8")];
    }
  }
}

test("every fixture reads as the JSON road gives it, in both flavours", () => {
  let count = 0;
  for (const [file, text] of fixtures()) {
    for (const options of [{ astType: "js" }, { astType: "ts", preserveParens: false }]) {
      assertSameAsJsonRoad(buffer, file, text, options, `${file} ${options.astType}`);
      assert.deepEqual(layoutFaults(buffer), [], file);
      count++;
    }
  }
  assert.ok(count > 100, `${count} parses`);
});

// Sources that take each hook of the projection through its cases.
const HOOK_CASES = {
  sourceType: [["a.js", "a"], ["a.cjs", "a"], ["a.js", "import a from 'b'", { sourceType: "unambiguous" }]],
  programSpanTs: [["a.ts", ""], ["a.ts", "  'use strict'; a"], ["a.ts", "/**/ @d export class A {}"],
    ["a.ts", "@d export default class {}"], ["a.ts", "export const a = 1"]],
  nullRaw: [["a.js", "null; let = ;"]],
  booleanRaw: [["a.js", "true; false"]],
  bigintValue: [["a.js", "1n; 0x1Fn; 1_000n; 0b11n; 0o7n"]],
  // Duplicate group names in alternatives are beyond this engine's RegExp.
  regexpValue: [["a.js", "/a+/gu; /(?<x>a)|(?<x>b)/; /[\\p{L}--[a-z]]/v"]],
  regexpRegex: [["a.js", "/a/ysumigd; /\\//"]],
  stringValue: [["a.js", "'\\uD800'; 'a\\uDFFFb\\u{D83D}'; '\\uFFFDabcd \\uD800'; '\uFFFD1234'; 'é\\n\"'"]],
  templateElementValue: [["a.js", "`a${b}\\uD800${c}\\n`; t`\\unicode`; `\r\n`"]],
  templateElementSpanTs: [["a.ts", "`a${b}c${d}`; `x`"]],
  annotatedPatternJs: [["a.ts", "let a: T = 1, [b]: U = c, { d }: V = e, f;"]],
  annotatedPatternTs: [["a.ts", "let a: T = 1, [b]: U = c, { d }: V = e, f;"]],
  catchParameterJs: [["a.ts", "try {} catch ({ a }: T) {} try {} catch {} try {} catch (e) {}"]],
  catchParameterTs: [["a.ts", "try {} catch ({ a }: T) {} try {} catch {} try {} catch (e) {}"]],
  formalParameterJs: [["a.js", "function f(a, b = 1, [c] = d, ...e) {}"]],
  formalParameterTs: [["a.ts", "function f(a, b = 1, @d c?: T, d?, ...e: U[]) {}\n" +
    "class A { constructor(private a, public readonly b = 1, protected c?: T, override d: U, readonly e?, @g f = 2) {} }"]],
  restParameterSpan: [["a.ts", "function f(...a: T) {} (...[b]) => 1"]],
  arrowFunctionBodyJs: [["a.js", "a => a; a => { return a }; async () => ({})"]],
  arrowFunctionBodyTs: [["a.ts", "a => a; (a): T => { return a }"]],
  shorthandPropertyValueJs: [["a.js", "({ a, b = 1 } = c);"]],
  shorthandPropertyValueTs: [["a.js", "({ a, b = 1 } = c);"]],
  implementsExpressionJs: [["a.ts", "class A implements B, C.D.E, F<G>, this.H {}"]],
  implementsExpressionTs: [["a.ts", "class A implements B, C.D.E, F<G> {}"]],
  mappedTypeOptional: [["a.ts", "type A = { [K in T]?: U }; type B = { +readonly [K in T]-?: U };" +
    " type C = { [K in T]+?: U }; type D = { -readonly [K in T]: U }"]],
  enumMemberComputed: [["a.ts", "enum E { a, 'b', ['c'], [`d`] = 1 }"]],
  globalIdentifierJs: [["a.ts", "declare global { interface W {} } export {}"]],
  globalIdentifierTs: [["a.ts", "declare global { interface W {} } export {}"]],
  moduleDeclarationJs: [["a.ts", "namespace a.b.c { let x } declare module 'm'; module q {} namespace é.ü {}"]],
  moduleDeclarationTs: [["a.ts", "namespace a.b.c { let x } declare module 'm'; module q {} declare namespace é.ü {}"]],
};

test("each hook of the projection reads as the C++ one writes", () => {
  assert.deepEqual(Object.keys(hooks).sort(), Object.keys(HOOK_CASES).sort(), "a case for every hook");
  for (const [hook, cases] of Object.entries(HOOK_CASES)) {
    for (const [file, text, options = {}] of cases) {
      for (const astType of ["js", "ts"]) {
        assertSameAsJsonRoad(buffer, file, text, { ...options, astType }, `${hook}: ${text} (${astType})`);
      }
    }
  }
});

test("showSemanticErrors adds the semantic errors after the parser's", () => {
  const text = "let a; let a; a ?? b || c; { const é = 1; var é; }";
  for (const astType of ["js", "ts"]) {
    const raw = assertSameAsJsonRoad(buffer, "a.js", text, { astType, showSemanticErrors: true });
    assert.ok(raw.errors.length >= 3, canonical(raw.errors));
    assert.deepEqual(layoutFaults(buffer), []);
  }
});

test("texts outside ASCII: offsets in UTF-16 units, texts as written", () => {
  const cases = [
    ["a.js", "let é = 'ü' + `😀${x}😀`; // ñ\n/* 💡 */ import('ö'); import.meta; 'a'.é"],
    ["a.js", "😀 ?? b || c; let = ;"],
    ["a.jsx", "<é a='😀'>😀 {b}</é>"],
    ["a.ts", "class Ä<T> implements Ö.Ü { m(ä: T = '😀') {} }"],
    ["é.js", "import ü, { ä as ö } from 'ß'; export { ü as 'ü' }; export * as ñ from '😀';"],
    // Lone surrogates reach the buffer as U+FFFD, as they reach parseSync.
    ["a.js", "'\uD800é' + x; `\uDC00${y}😀`; 'ü'"],
    ["a.js", "'\uDC00' + 'ü'"],
    // Long runs of ASCII, passed over a block at a time, between the
    // characters outside it; a lone surrogate in a comment.
    ["a.js", `${"x;".repeat(3000)}'é'; /* \uD800 */ ${"y;".repeat(3000)}'😀'; ${"z".repeat(4093)}; 'ü'`],
  ];
  for (const [file, text] of cases) {
    for (const astType of ["js", "ts"]) {
      const raw = assertSameAsJsonRoad(buffer, file, text, { astType }, `${text} (${astType})`);
      // Without the caller's string the reader decodes the text itself.
      assert.equal(canonical(buffer.read()), canonical(raw));
      assert.deepEqual(layoutFaults(buffer), [], text);
    }
  }
});

// Nothing the reader keeps from one read (the offset table of a text
// outside ASCII) reaches the next: each gives its own buffer's texts, at
// the offsets of texts of the same length read before, escaped or not.
test("texts read as their own parse wrote them, whatever was read before", () => {
  const sequences = [
    ["abc; abcd; 'ab'", "xyz; wxyz; 'cd'", "abc; abcd; 'ab'"],
    ["let abc = 1", "let \\u0061bc = 1", "let àbc = 1", "let abc = 1"],
    ["a.b.c.d", "a.b.c.d.e.f.g.h.i.j.k.l.m.n.o.p.q.r.s.t.u.v.w.x.y.z", "aa.b.c.d"],
    [Array.from({ length: 2000 }, (_, i) => `v${i}`).join(";"), Array.from({ length: 2000 }, (_, i) => `w${i}`).join(";")],
  ];
  for (const texts of sequences) {
    for (const text of texts) assertSameAsJsonRoad(buffer, "a.js", text, {}, text.slice(0, 40));
  }
});

test("padding and bytes without meaning are zero, over a buffer filled with a pattern", () => {
  const PATTERN = 0xA5;
  const text = Object.values(HOOK_CASES).flat().map(([, source]) => source).join("\n;\n") +
    "\n#!x\nimport a, * as b from 'm'; export { c as default, d } from 'n'; export * from 'o'; export default 1;";
  for (const [file, astType] of [["a.ts", "ts"], ["a.js", "js"]]) {
    const length = buffer.write(text);
    const start = Math.ceil(length / 16) * 16;
    buffer.bytes.fill(PATTERN, length, start);
    // The whole region the arena can use for this source, footer and
    // metadata included.
    const filled = FOOTER - 16 * 1024 * 1024;
    buffer.bytes.fill(PATTERN, filled, RAW_BUFFER_SIZE);
    assertSameAsJsonRoad(buffer, file, text, { astType });
    assert.ok(buffer.resultOffset > filled);
    assert.deepEqual(layoutFaults(buffer), []);
    // The bytes between the source and the arena are never written.
    assert.ok(buffer.bytes.subarray(length, start).every((b) => b === PATTERN));
    assert.ok(buffer.bytes.subarray(RAW_BUFFER_SIZE - 3).every((b) => b === PATTERN));
  }
});
