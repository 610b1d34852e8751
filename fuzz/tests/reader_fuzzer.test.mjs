// The reader fuzzer's harness: its inputs mean what they mean to the C++
// tools, its comparison misses no difference a reader could make, its
// shrinking keeps the fault, and its replay passes over inputs where the
// roads agree and fails where they do not.
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { mkdirSync, mkdtempSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

import { describeOptions, firstDifference, Roads, sourceOf } from "../reader_case.mjs";
import { fuzzReader, mutate, readDictionary, shrink } from "../reader_fuzzer.mjs";

const require = createRequire(import.meta.url);
const HERE = path.dirname(fileURLToPath(import.meta.url));
const ROOT = path.resolve(HERE, "../..");
const ADDON = path.resolve(process.env.ZYF_ADDON ?? path.join(ROOT, "build/lib/zyf.node"));
const REPLAY = path.join(path.dirname(process.env.ZYF_DUMP ?? path.join(ROOT, "build/bin/zyf-dump")), "zyf-fuzz-replay");

test("the option byte chooses what zyf-fuzz-replay says it chooses", () => {
  const dir = mkdtempSync(path.join(os.tmpdir(), "reader-options-"));
  for (const byte of [0, 1, 4, 5, 14, 15, 29, 30, 59, 60, 119, 120, 239, 240, 255]) {
    const file = path.join(dir, `b${byte}`);
    const bytes = Buffer.from([byte, 0x61, 0x3B]);
    writeFileSync(file, bytes);
    const said = execFileSync(REPLAY, ["--options", file], { encoding: "utf8" });
    const options = /: ([^,\n]*)/.exec(said)[1].trim();
    assert.equal(describeOptions(bytes).split(",")[0], options, `byte ${byte}`);
  }
});

test("bytes that begin no UTF-8 sequence become ?, as for the C++ targets", () => {
  const cases = [
    [[0x61, 0xC3, 0xA9], "aé"],
    [[0xC0, 0xAF], "??"],               // overlong
    // A surrogate encoded alone is that code unit of an ill-formed string,
    // one cut short is not.
    [[0xED, 0xA0, 0x80, 0x62], "\uD800b"],
    [[0xED, 0xBF, 0xBF], "\uDFFF"],
    [[0x61, 0xED, 0xA0], "a??"],
    [[0xE2, 0x82], "??"],               // cut short
    [[0xF4, 0x90, 0x80, 0x80], "????"], // past U+10FFFF
    [[0xF5, 0x80], "??"],
    [[0xF0, 0x9F, 0x98, 0x80], "😀"],
  ];
  for (const [bytes, text] of cases) assert.equal(sourceOf(Buffer.from([0, ...bytes])), text, JSON.stringify(bytes));
  assert.equal(sourceOf(Buffer.from([])), "");
});

test("the comparison finds every kind of difference a reader could make", () => {
  const same = [
    [{ a: 1, b: [1, { type: "X" }] }, { a: 1, b: [1, { type: "X" }] }],
    [{ v: 10n, r: /a/g }, { v: 10n, r: /a/g }],
  ];
  for (const [json, raw] of same) assert.equal(firstDifference(json, raw), null);
  const different = [
    [{ a: 1, b: 2 }, { b: 2, a: 1 }, "keys a,b on the JSON road, b,a read back"],
    [{ a: 1 }, { a: 1, b: undefined }, "keys a on the JSON road, a,b read back"],
    [{ type: "Literal", value: 0 }, { type: "Literal", value: -0 }, "0 on the JSON road, -0 read back"],
    [{ v: 1n }, { v: 2n }, "1n on the JSON road, 2n read back"],
    [{ v: null }, { v: "null" }, 'null on the JSON road, "null" read back'],
    [{ r: /a/g }, { r: /a/ }, "/a/g on the JSON road, /a/ read back"],
    [{ list: [1, 2] }, { list: [1] }, "2 items on the JSON road, 1 read back"],
    [{ list: [] }, { list: {} }, "an array of 0 on the JSON road, an object read back"],
    [{ o: {} }, { o: Object.create(null) }, "an object of another prototype read back"],
  ];
  for (const [json, raw, what] of different) assert.equal(firstDifference(json, raw)?.what, what);
  const deep = firstDifference(
    { type: "Program", body: [{ type: "Literal", value: "a", start: 0 }] },
    { type: "Program", body: [{ type: "Literal", value: "a", start: 1 }] });
  assert.deepEqual(deep, { path: ".body[0].start", where: "Literal.start", what: "0 on the JSON road, 1 read back" });
});

test("shrinking keeps the option byte and the fault, and drops the rest", () => {
  const input = Buffer.from("\x07line one\nline two with bad in it\nline three\n", "latin1");
  const small = shrink(input, (b) => b[0] === 7 && b.includes("bad"), 5_000);
  assert.equal(small.toString("latin1"), "\x07bad");
  const dictionary = readDictionary();
  assert.ok(dictionary.some((t) => t.toString() === "=>") && dictionary.some((t) => t.toString() === "\n"));
  for (let i = 0; i < 200; i++) assert.ok(mutate(input, [input], dictionary, 64).length <= 64);
});

test("both roads agree over inputs of every language and flavour", () => {
  const roads = new Roads(require(ADDON));
  const sources = [
    "#!/usr/bin/env node\n// é 😀\nimport a, { b as c } from 'm'; export * from 'x';\nlet r = /a+/gu, n = 10n, s = `t${1}`;",
    "let = ; import.meta; import('y')",
    "type T<X> = { [K in keyof X]?: X[K] }; enum E { A = 1 } declare module 'm' { export const a: number; }",
    "const el = <div a='1' {...p}>text {x} <b/></div>;",
    "'\\ud800'; \"\\u{1F600}\"; 0x10; 1e400; -0",
  ];
  for (const source of sources) {
    for (const byte of [0, 1, 2, 3, 4, 5, 20, 31]) {
      const { finding } = roads.run(Buffer.concat([Buffer.from([byte]), Buffer.from(source)]));
      assert.equal(finding, null, `${describeOptions(Buffer.from([byte]))}: ${source}: ${finding?.detail}`);
    }
  }
});

test("the replay passes where the roads agree and names the finding where they do not", () => {
  const dir = mkdtempSync(path.join(os.tmpdir(), "reader-replay-"));
  const good = path.join(dir, "good");
  writeFileSync(good, Buffer.from("\x01export default 1;"));
  const ok = spawnSync(process.execPath, [path.join(HERE, "../reader_fuzzer.mjs"), "--replay", ADDON, good], { encoding: "utf8" });
  assert.equal(ok.status, 0, ok.stdout + ok.stderr);
  assert.match(ok.stdout, /good: jsx script, 17 bytes: ok/);
  // An addon whose JSON road says 2 where the tree holds 1.
  const tampered = path.join(dir, "tampered.cjs");
  writeFileSync(tampered, `const real = require(${JSON.stringify(ADDON)});
    module.exports = { ...real, parseSync(...args) {
      const r = real.parseSync(...args);
      return { program: r.program.replace('"value":1', '"value":2'), comments: r.comments, module: r.module, errors: r.errors };
    } };`);
  const bad = spawnSync(process.execPath, [path.join(HERE, "../reader_fuzzer.mjs"), "--replay", tampered, good], { encoding: "utf8" });
  assert.equal(bad.status, 1, bad.stdout + bad.stderr);
  assert.match(bad.stdout, /good: jsx script, 17 bytes: finding: program differs at Literal\.value\n  js flavour, program\.body\[0\]\.declaration\.value: 2 on the JSON road, 1 read back/);
});

// Under the sanitizers a crash is AddressSanitizer's report and exit, and
// each replay takes seconds: the harness is the same JavaScript either way.
const SANITIZED = process.env.ZYF_SANITIZED === "1";

test("a worker that crashes leaves its input, kept shrunk, and the session goes on",
  { skip: SANITIZED && "crashes take another form under the sanitizers" }, async () => {
  const dir = mkdtempSync(path.join(os.tmpdir(), "reader-crash-"));
  // An addon whose raw road brings the process down on the word CRASH.
  const crashing = path.join(dir, "crashing.cjs");
  writeFileSync(crashing, `const real = require(${JSON.stringify(ADDON)});
    module.exports = { ...real, parseRawSync(file, buffer, length, options) {
      if (Buffer.from(buffer.subarray(0, length)).includes("CRASH")) process.kill(process.pid, "SIGSEGV");
      return real.parseRawSync(file, buffer, length, options);
    } };`);
  mkdirSync(path.join(dir, "in"));
  writeFileSync(path.join(dir, "in", "seed"), Buffer.from("\x01a;\nCRASH;\n"));
  const kept = [];
  const run = await fuzzReader({
    addon: crashing, inputs: [path.join(dir, "in")], corpus: path.join(dir, "corpus"), work: path.join(dir, "work"),
    seconds: 2, jobs: 1, maxLen: 4096, log: () => {},
    keep: (kind, bytes, summary) => {
      kept.push({ kind, text: bytes.toString("latin1"), summary });
      return "kept";
    },
  });
  assert.deepEqual(kept, [{ kind: "crash", text: "\x01CRASH", summary: "crash (SIGSEGV)" }]);
  assert.equal(run.findings[0].kept, "kept");
});
