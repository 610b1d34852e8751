// The program's JSON text: the documents that zyf-dump --estree pins, byte
// for byte, with their fix paths applied; texts of every width of character
// and of every length (copied, or read in place by V8), on both roads,
// against the writer's bytes; and a document too long for a JavaScript
// string.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { test } from "node:test";
import v8 from "node:v8";
import vm from "node:vm";

import { applyFixes, DUMP, ROOT, SANITIZED, zyf } from "./helpers.mjs";

const FIXTURES = path.join(ROOT, "lib/zyf_estree/tests/fixtures");

// zyf-dump's options as parseSync options.
function optionsOf(args) {
  const options = {};
  const words = args.trim().split(/\s+/).filter(Boolean);
  for (let i = 0; i < words.length; i++) {
    const word = words[i];
    if (word === "--ast-type") options.astType = words[++i];
    else if (word === "--source-type") options.sourceType = words[++i];
    else if (word === "--lang") options.lang = words[++i];
    else if (word === "--range") options.range = true;
    else if (word === "--no-preserve-parens") options.preserveParens = false;
    else throw new Error(`unknown option ${word}`);
  }
  return options;
}

test("the JSON text equals the documents zyf-dump --estree pins", () => {
  let count = 0;
  const names = readdirSync(FIXTURES);
  for (const name of names) {
    if (/\.(json|args)$/.test(name) || !existsSync(path.join(FIXTURES, `${name}.json`))) continue;
    const text = readFileSync(path.join(FIXTURES, name), "utf8");
    // The source's own options (NAME.args), then each further set NAME.SET.args.
    const stems = [name, ...names.filter((n) => n.startsWith(`${name}.`) && /^[^.]+\.args$/.test(n.slice(name.length + 1)))
      .map((n) => n.slice(0, -".args".length))];
    for (const stem of stems) {
      const argsFile = path.join(FIXTURES, `${stem}.args`);
      const options = optionsOf(existsSync(argsFile) ? readFileSync(argsFile, "utf8") : "");
      const expected = readFileSync(path.join(FIXTURES, `${stem}.json`), "utf8");
      const program = zyf.parseSync(name, text, options).program;
      assert.equal(program, expected, stem);
      // Every fix path leads to a literal whose value comes back.
      const node = applyFixes(program);
      assert.equal(node.type, "Program", stem);
      count++;
    }
  }
  assert.ok(count > 0);
});

test("texts of every width and length are the writer's bytes on both roads, and stay so while later parses reuse memory", async () => {
  v8.setFlagsFromString("--expose-gc");
  const gc = vm.runInNewContext("gc");
  // Each statement writes about a hundred bytes of JSON: a text copied into
  // V8's heap, one V8 reads in place from its own block, and one of
  // megabytes in a kept buffer.
  const bodies = {
    ascii: "x;",
    latin1: '"\u00e9";',
    bmp: '"\u20ac\u2028";',
    astral: '"\u{1F600}";',
    mixed: 'a;"\u00e9\u20ac\u{1F600}";',
  };
  const dir = mkdtempSync(path.join(tmpdir(), "zyf-program-"));
  const held = [];
  try {
    for (const [name, body] of Object.entries(bodies)) {
      for (const count of [100, 2_000, 20_000]) {
        const text = body.repeat(count);
        const file = path.join(dir, `${name}-${count}.js`);
        writeFileSync(file, text);
        const expected = execFileSync(DUMP, ["--estree", "--source-type", "module", file],
          { encoding: "utf8", maxBuffer: 1 << 28 });
        const program = zyf.parseSync(file, text, { sourceType: "module" }).program;
        assert.equal(program, expected, `${name} x${count}`);
        const awaited = (await zyf.parse(file, text, { sourceType: "module" })).program;
        assert.equal(awaited, expected, `${name} x${count}, parse`);
        held.push({ name: `${name} x${count}`, program, awaited, expected });
      }
    }
    // Results let go of are collected and their memory goes to the next
    // parses, while the texts above are still held.
    for (let round = 0; round < 3; round++) {
      for (const body of Object.values(bodies)) {
        for (const count of [100, 2_000, 20_000]) {
          assert.ok(zyf.parseSync("b.js", body.repeat(count), { sourceType: "module" }).program.length > 0);
          assert.ok((await zyf.parse("b.js", body.repeat(count), { sourceType: "module" })).program.length > 0);
        }
      }
      gc();
      await new Promise((resolve) => setImmediate(resolve));
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
  for (const { name, program, awaited, expected } of held) {
    assert.equal(program, expected, name);
    assert.equal(awaited, expected, `${name}, parse`);
  }
});

test("fix paths give BigInt and RegExp values back", () => {
  const node = applyFixes(zyf.parseSync("a.js", "[1n, /a+/gu, { k: 0x10n }]").program);
  const [big, regex, object] = node.body[0].expression.elements;
  assert.equal(big.value, 1n);
  assert.ok(regex.value instanceof RegExp);
  assert.equal(regex.value.source, "a+");
  assert.equal(object.properties[0].value.value, 16n);
});

test("a document longer than a JavaScript string can be fails on read", (t) => {
  if (SANITIZED) return t.skip("too slow under the sanitizers");
  // About 55 bytes of JSON per two bytes of source: over 600 million bytes,
  // more than the 2^29 - 24 characters of V8's longest string.
  const text = `[${"a,".repeat(12_000_000)}]`;
  return zyf.parse("big.js", text).then((result) => {
    assert.throws(() => result.program, (error) => {
      assert.equal(error.code, "GenericFailure");
      assert.equal(error.message, "Failed to convert native `string` into napi `string`");
      return true;
    });
    // It fails again on a second read, and the other fields are intact.
    assert.throws(() => result.program, /Failed to convert native `string`/);
    assert.deepEqual(result.errors, []);
  });
});
