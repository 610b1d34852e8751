// ParseResult: each getter converts its field once and gives the same
// value on every later read; instances are independent.
import assert from "node:assert/strict";
import { test } from "node:test";
import v8 from "node:v8";
import vm from "node:vm";

import { zyf } from "./helpers.mjs";

const SOURCE = "#!/usr/bin/env node\nimport a from 'm'; // c\nexport { a }; import.meta; a ?? b || c;";

test("every getter read twice gives the same value", () => {
  for (const fileName of ["a.js", "a.ts"]) {
    const result = zyf.parseSync(fileName, "import a from 'm'; /* c */ export { a }; let x = ;");
    for (const key of ["program", "module", "comments", "errors"]) {
      const first = result[key];
      const second = result[key];
      assert.equal(second, first, key);
      assert.ok(typeof first === "string" ? first.length > 0 : first !== null, key);
    }
    assert.ok(result.errors.length > 0);
    assert.equal(result.module.staticImports.length, 1);
    assert.ok(result.program.startsWith('{"node":'));
  }
});

test("a second read after the first value was changed still gives that value", () => {
  const result = zyf.parseSync("a.js", "// one\n/* two */");
  const comments = result.comments;
  comments.pop();
  assert.equal(result.comments, comments);
  assert.equal(result.comments.length, 1);
});

test("instances are independent", () => {
  const one = zyf.parseSync("a.js", "// one");
  const two = zyf.parseSync("a.js", "// one");
  assert.deepEqual(one.comments, two.comments);
  assert.notEqual(one.comments, two.comments);
  one.comments.length = 0;
  assert.equal(two.comments.length, 1);
});

test("getters read in any order, results collected meanwhile", () => {
  const results = Array.from({ length: 200 }, (_, i) => zyf.parseSync("a.js", `${SOURCE} // ${i}`));
  globalThis.gc?.();
  results.forEach((result, i) => {
    assert.equal(result.comments.at(-1).value, ` ${i}`);
    assert.equal(result.errors.length, 1);
    assert.equal(result.comments.at(-1).value, ` ${i}`);
  });
});

test("results still held keep their fields while the dropped ones are freed", () => {
  v8.setFlagsFromString("--expose-gc");
  const gc = vm.runInNewContext("gc");
  // Frozen results take no own property: theirs keep their values apart.
  const held = [];
  for (let i = 0; i < 3000; i++) {
    const result = zyf.parseSync("a.js", `${SOURCE} // ${i}`);
    if (i % 30 === 0) held.push(i % 60 === 0 ? Object.freeze(result) : result);
    else if (i % 7 === 0) Object.freeze(result).errors;
    if (i % 500 === 0) gc();
  }
  held.forEach((result, k) => {
    const comments = result.comments;
    assert.equal(comments.at(-1).value, ` ${k * 30}`);
    assert.equal(result.comments, comments);
    assert.equal(result.errors.length, 1);
    assert.equal(JSON.parse(result.program).node.body.length, 4);
  });
});
