// Long chains and deep nesting on every road: chains the grammar reads in a
// loop parse whole at any length, and every construct nests to the limit,
// on the calling thread, a worker thread and the worker pool, by JSON and
// by raw transfer; one level past the limit is the nesting error on every
// road. The trees are compared without recursion, as they are deeper than
// any JavaScript stack.
import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import { test } from "node:test";
import { Worker } from "node:worker_threads";

import { ADDON, SANITIZED, zyf } from "./helpers.mjs";
import { RawBuffer } from "./raw_support.mjs";

const NESTING = "Maximum nesting depth exceeded";
// Whether the raw reader reads a tree of any depth without a JavaScript
// frame per level; until it does, the raw rows read back only trees it can.
const READER_READS_ANY_DEPTH = false;
const READABLE = 1000;
const LINKS = SANITIZED ? 20_000 : 1_000_000;

// The languages a shape exists in, by file name: its first runs on every
// road, the others through parseSync and the raw road.
const JS = ["a.js", "a.jsx", "a.ts", "a.tsx"];
const JSX = ["a.jsx", "a.tsx"];
const TS = ["a.ts", "a.tsx"];
const TYPES = ["a.ts", "a.tsx", "a.d.ts"];

// [name, files, head, link, tail, the node type of a link]: head, then the
// link n times, then tail.
const CHAINS = [
  ["string concatenation", JS, 'x = "s"', ' + "s"', "", "BinaryExpression"],
  ["logical operators", JS, "x = a", " && a", "", "LogicalExpression"],
  ["comma sequence", JS, "x = (a", ", a", ")", "Identifier"],
  ["then calls", JS, "p", ".then(f)", "", "CallExpression"],
  ["member chain", JS, "a", ".b", "", "MemberExpression"],
  ["computed members", JS, "a", "[0]", "", "MemberExpression"],
  ["optional chain", JS, "a", "?.b", "", "MemberExpression"],
  ["tagged templates", JS, "f", "`x`", "", "TaggedTemplateExpression"],
  ["else if", JS, "if (a) {}", " else if (a) {}", "", "IfStatement"],
  ["conditional alternates", JS, "x = a ? b : c", " ? b : c", "", "ConditionalExpression"],
  ["non-null expressions", TS, "a", "!", "", "TSNonNullExpression"],
  ["as chain", TS, "a", " as T", "", "TSAsExpression"],
  ["union types", TYPES, "type T = A", " | A", "", "TSTypeReference"],
  ["intersection types", TYPES, "type T = A", " & A", "", "TSTypeReference"],
  ["array types", TYPES, "type T = A", "[]", "", "TSArrayType"],
  ["indexed access types", TYPES, "type T = A", "[0]", "", "TSIndexedAccessType"],
  ["qualified names", TYPES, "declare let x: A", ".B", "", "TSQualifiedName"],
  ["type query names", TYPES, "declare let x: typeof A", ".B", "", "TSQualifiedName"],
  ["JSX member names", JSX, "<a", ".b", " />", "JSXMemberExpression"],
];

// [name, files, head, open, middle, close, the deepest nesting accepted].
const NESTINGS = [
  ["parentheses", JS, "", "(", "x", ")", 74_999],
  ["brackets", JS, "", "[", "x", "]", 74_999],
  ["calls", JS, "", "f(", "x", ")", 49_999],
  ["object literals", JS, "x = ", "{a:", "0", "}", 49_999],
  ["functions", JS, "", "function f(){", "", "}", 75_000],
  ["arrows", JS, "", "x=>", "x", "", 49_999],
  ["blocks", JS, "", "{", "", "}", 150_000],
  ["classes", JS, "", "(class{m(){return ", "0", "}})", 13_636],
  ["templates", JS, "", "`${", "x", "}`", 49_999],
  ["JSX elements", JSX, "", "<a>", "", "</a>", 149_998],
  ["type arguments", TYPES, "type T = ", "A<", "X", ">", 49_998],
  ["tuples", TYPES, "type T = ", "[", "X", "]", 49_998],
  ["type literals", TYPES, "type T = ", "{a:", "X", "}", 29_999],
  ["parenthesised types", TYPES, "type T = ", "(", "X", ")", 49_998],
];

// JSON text of a tree in its keys' order, written with a stack of our own.
function stringify(root) {
  const out = [];
  const stack = [{ value: root }];
  while (stack.length) {
    const frame = stack.pop();
    if (frame.text !== undefined) {
      out.push(frame.text);
      continue;
    }
    const { value } = frame;
    if (value === null || typeof value !== "object") {
      out.push(JSON.stringify(value) ?? "null");
    } else if (Array.isArray(value)) {
      stack.push({ text: "]" });
      for (let i = value.length - 1; i >= 0; i--) {
        stack.push({ value: value[i] });
        if (i > 0) stack.push({ text: "," });
      }
      out.push("[");
    } else {
      const keys = Object.keys(value).filter((k) => value[k] !== undefined);
      stack.push({ text: "}" });
      for (let i = keys.length - 1; i >= 0; i--) {
        stack.push({ value: value[keys[i]] });
        stack.push({ text: `${i > 0 ? "," : ""}${JSON.stringify(keys[i])}:` });
      }
      out.push("{");
    }
  }
  return out.join("");
}

// How many nodes of `type` the tree holds, counted without recursion.
function count(root, type) {
  let n = 0;
  const stack = [root];
  while (stack.length) {
    const value = stack.pop();
    if (value === null || typeof value !== "object") continue;
    if (value.type === type) n++;
    for (const key in value) stack.push(value[key]);
  }
  return n;
}

const digest = (text) => createHash("sha256").update(text).digest("hex");

// parseSync on a worker thread (4 MiB of stack by default): the digest of
// its program text and its error messages.
function onWorker(fileName, text) {
  return new Promise((resolve, reject) => {
    const worker = new Worker(
      `const { parentPort, workerData } = require("node:worker_threads");
       const { createHash } = require("node:crypto");
       const zyf = require(workerData.addon);
       const result = zyf.parseSync(workerData.fileName, workerData.text);
       parentPort.postMessage({
         program: createHash("sha256").update(result.program).digest("hex"),
         errors: result.errors.map((e) => e.message),
       });`,
      { eval: true, workerData: { addon: ADDON, fileName, text } },
    );
    worker.once("message", resolve);
    worker.once("error", reject);
  });
}

const buffer = new RawBuffer();

// One source on every road (`all`: else parseSync and the raw road only):
// the same errors everywhere, the same program from the pool and the worker
// as from parseSync, and the raw road's tree, where the reader can read it,
// equal to the JSON road's.
async function everyRoad(name, fileName, text, readable, all) {
  const result = zyf.parseSync(fileName, text);
  const messages = result.errors.map((e) => e.message);
  const program = result.program;
  if (all) {
    const later = await zyf.parse(fileName, text);
    assert.deepEqual(later.errors.map((e) => e.message), messages, `${name}: parse`);
    assert.equal(later.program, program, `${name}: parse`);
    const worker = await onWorker(fileName, text);
    assert.deepEqual(worker, { program: digest(program), errors: messages }, `${name}: worker thread`);
    await zyf.parseRaw(fileName, buffer.bytes, buffer.write(text));
  }
  buffer.parse(fileName, text);
  if (readable || READER_READS_ANY_DEPTH) {
    const raw = buffer.read(text);
    assert.deepEqual(raw.errors.map((e) => e.message), messages, `${name}: raw`);
    assert.equal(stringify(raw.program), stringify(JSON.parse(program).node), `${name}: raw`);
  }
  return { messages, tree: JSON.parse(program).node };
}

test("chains of a million links parse whole on every road", async () => {
  for (const [shape, files, head, link, tail, type] of CHAINS) {
    for (const fileName of files) {
      const name = `${shape} (${fileName})`;
      for (const n of [READABLE, LINKS]) {
        const text = head + link.repeat(n) + tail;
        const { messages, tree } = await everyRoad(name, fileName, text, n === READABLE, fileName === files[0]);
        assert.deepEqual(messages, [], `${name} of ${n}`);
        assert.ok(count(tree, type) >= n, `${name} of ${n}: ${count(tree, type)} ${type}`);
        assert.equal(tree.end, text.length, `${name} of ${n}`);
      }
    }
  }
});

test("every construct nests to the limit and no further on every road", async () => {
  for (const [shape, files, head, open, middle, close, deepest] of NESTINGS) {
    const text = (n) => head + open.repeat(n) + middle + close.repeat(n);
    for (const fileName of files) {
      const name = `${shape} (${fileName})`;
      const all = fileName === files[0];
      // Instrumented builds run the shallow rows only.
      const sizes = SANITIZED ? [READABLE / 4] : [READABLE / 4, deepest];
      for (const n of sizes) {
        const { messages, tree } = await everyRoad(name, fileName, text(n), n < READABLE, all);
        assert.deepEqual(messages, [], `${name} at ${n}`);
        assert.equal(tree.end, text(n).length, `${name} at ${n}`);
      }
      if (SANITIZED) continue;
      const past = text(deepest + 1);
      const { messages, tree } = await everyRoad(name, fileName, past, true, all);
      assert.deepEqual(messages, [NESTING], `${name} at ${deepest + 1}`);
      assert.deepEqual(tree.body, [], `${name} at ${deepest + 1}`);
    }
  }
});
