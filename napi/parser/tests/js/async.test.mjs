// parse: the same results as parseSync, on the host's worker pool; many at
// once; its argument errors thrown at once; a cancelled work item.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readdirSync, readFileSync, statSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";

import { HOOKS_ADDON, ROOT, thrown, zyf } from "./helpers.mjs";

const FIXTURE_DIRS = ["lib/zyf_parser/tests/fixtures", "lib/zyf_estree/tests/fixtures", "lib/zyf_report/tests/fixtures"];
const SKIPPED = /\.(out|args|json|frame|narrated|actual|tokens)$/;

function* fixtures() {
  for (const dir of FIXTURE_DIRS) {
    const root = path.join(ROOT, dir);
    let entries;
    try {
      entries = readdirSync(root, { recursive: true });
    } catch {
      continue;
    }
    for (const entry of entries) {
      const file = path.join(root, entry);
      if (SKIPPED.test(file) || !statSync(file).isFile()) continue;
      yield [path.relative(ROOT, file), readFileSync(file, "utf8")];
    }
  }
}

const snapshot = (result) => ({
  program: result.program, module: result.module, comments: result.comments, errors: result.errors,
});

test("parse gives what parseSync gives, over every fixture and both flavours", async () => {
  let count = 0;
  for (const [file, text] of fixtures()) {
    for (const options of [undefined, { astType: "js", range: true }, { astType: "ts", preserveParens: false }]) {
      const expected = snapshot(zyf.parseSync(file, text, options));
      const promise = zyf.parse(file, text, options);
      assert.ok(promise instanceof Promise);
      assert.deepEqual(snapshot(await promise), expected, file);
      count++;
    }
  }
  assert.ok(count > 100, `${count} parses`);
});

test("200 concurrent parse calls each resolve with their own result", async () => {
  const sources = Array.from({ length: 200 }, (_, i) =>
    `import x${i} from 'm${i}';\n${"let a = [1, 2, 3];\n".repeat(i % 17)}// ${i}\n${i % 3 === 0 ? "let = ;" : ""}`);
  const results = await Promise.all(sources.map((text, i) => zyf.parse(`f${i}.js`, text)));
  results.forEach((result, i) => {
    assert.deepEqual(snapshot(result), snapshot(zyf.parseSync(`f${i}.js`, sources[i])));
    if (i % 3 !== 0) assert.equal(result.module.staticImports[0].moduleRequest.value, `m${i}`);
    assert.equal(result.errors.length, i % 3 === 0 ? 1 : 0);
  });
});

test("bad arguments throw at once and return no promise", () => {
  const missing = "Failed to convert JavaScript value `Undefined` into native type `string`";
  const cases = [
    [[], missing],
    [["a.js"], missing],
    [[1, "x"], "Failed to convert JavaScript value `Number 1` into native type `string`"],
    [["a.js", null], "Failed to convert JavaScript value `Null` into native type `string`"],
    [["a.js", Buffer.from("x")], "Failed to convert JavaScript value `Object` into native type `string`"],
  ];
  for (const [args, message] of cases) {
    for (const call of [zyf.parseSync, zyf.parse]) {
      assert.deepEqual(thrown(() => call(...args)), { code: "StringExpected", message, name: "Error" });
    }
  }
  // Further arguments are ignored.
  assert.equal(zyf.parseSync("a.js", "x", {}, 4, 5).errors.length, 0);
});

test("a work item cancelled before it runs rejects with AbortError", () => {
  // One worker, kept busy by a long parse, so that the next work item is
  // still queued when it is cancelled.
  const out = execFileSync(process.execPath, ["-e", `
    const z = require(process.env.HOOKS);
    const busy = z.parse("big.js", "let a = [" + "1, ".repeat(2_000_000) + "];");
    z.parseThenCancel("a.js", "x").then(
      () => console.log("resolved"),
      (e) => console.log(JSON.stringify({ name: e.name, message: e.message, code: e.code, error: e instanceof Error })));
    busy.then((r) => console.log("busy", r.errors.length));
  `], { env: { ...process.env, HOOKS: HOOKS_ADDON, UV_THREADPOOL_SIZE: "1" }, encoding: "utf8" });
  const [first, second] = out.trim().split("\n");
  assert.deepEqual(JSON.parse(first), { name: "AbortError", message: "AbortError", code: "Cancelled", error: true });
  assert.equal(second, "busy 0");
});
