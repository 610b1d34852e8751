// Comments: kinds, values cut between the delimiters, offsets in UTF-16
// units, and the hashbang that only the JavaScript flavour lists.
import assert from "node:assert/strict";
import { test } from "node:test";

import { zyf } from "./helpers.mjs";

const comments = (text, fileName = "a.js", options) => zyf.parseSync(fileName, text, options).comments;
const comment = (type, value, start, end) => ({ type, value, start, end });

test("comment kinds, values and offsets", () => {
  const cases = [
    ["", []],
    ["a", []],
    ["/**/", [comment("Block", "", 0, 4)]],
    ["a //", [comment("Line", "", 2, 4)]],
    ["// x\r\n/* y */", [comment("Line", " x", 0, 4), comment("Block", " y ", 6, 13)]],
    ["/* a\n b\r\n */ x", [comment("Block", " a\n b\r\n ", 0, 12)]],
    ["x // é\n/* b */", [comment("Line", " é", 2, 6), comment("Block", " b ", 7, 14)]],
    ["'😀' /* b */ // c", [comment("Block", " b ", 5, 12), comment("Line", " c", 13, 17)]],
    ["x /* 😀 */; y", [comment("Block", " 😀 ", 2, 10)]],
    ["a\u2028// b\u2029c", [comment("Line", " b", 2, 6)]],
  ];
  for (const [text, expected] of cases) {
    const actual = comments(text);
    assert.deepEqual(actual, expected, JSON.stringify(text));
    for (const c of actual) {
      assert.deepEqual(Object.keys(c), ["type", "value", "start", "end"]);
      assert.ok(text.slice(c.start, c.end).includes(c.value), JSON.stringify(text));
    }
  }
});

test("HTML-like comments of scripts keep the rest of their opener", () => {
  assert.deepEqual(comments("<!-- a\nx\n--> b\n", "a.cjs"), [
    comment("Line", "-- a", 0, 6), comment("Line", "> b", 9, 14),
  ]);
});

test("the hashbang leads the comments in the JavaScript flavour only", () => {
  const text = "#!/usr/bin/env node é\n// a\nx /* b */";
  const hashbang = comment("Line", "/usr/bin/env node é", 0, 21);
  const rest = [comment("Line", " a", 22, 26), comment("Block", " b ", 29, 36)];
  assert.deepEqual(comments(text), [hashbang, ...rest]);
  assert.deepEqual(comments(text, "a.js", { astType: "js" }), [hashbang, ...rest]);
  assert.deepEqual(comments(text, "a.ts", { astType: "js" }), [hashbang, ...rest]);
  assert.deepEqual(comments(text, "a.ts"), rest);
  assert.deepEqual(comments(text, "a.js", { astType: "ts" }), rest);
  assert.deepEqual(comments(text, "a.js", { lang: "ts" }), rest);
  // astType in capitals counts as absent.
  assert.deepEqual(comments(text, "a.ts", { astType: "JS" }), rest);
  // A hashbang alone, ended by each kind of line terminator or the end.
  assert.deepEqual(comments("#!x"), [comment("Line", "x", 0, 3)]);
  assert.deepEqual(comments("#!"), [comment("Line", "", 0, 2)]);
  for (const terminator of ["\n", "\r", "\u2028", "\u2029"]) {
    assert.deepEqual(comments(`#!é y${terminator}z`), [comment("Line", "é y", 0, 5)], JSON.stringify(terminator));
  }
  assert.deepEqual(comments("#!x", "a.ts"), []);
});
