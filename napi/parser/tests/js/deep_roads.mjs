// The shapes of the deep tests and the roads each source takes: the calling
// thread, a worker thread and the worker pool, by JSON and by raw transfer.
// The trees are compared without recursion, as they are deeper than any
// JavaScript stack.
import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import { Worker } from "node:worker_threads";

import { ADDON, SANITIZED, zyf } from "./helpers.mjs";
import { RawBuffer } from "./raw_support.mjs";

export { SANITIZED };

export const NESTING = "Maximum nesting depth exceeded";
export const SHORT = 1000;
export const LINKS = SANITIZED ? 20_000 : 1_000_000;

// The languages a shape exists in, by file name: its first runs on every
// road, the others through parseSync and the raw road.
const JS = ["a.js", "a.jsx", "a.ts", "a.tsx"];
const JSX = ["a.jsx", "a.tsx"];
const TS = ["a.ts", "a.tsx"];
const TYPES = ["a.ts", "a.tsx", "a.d.ts"];

// [name, files, head, link, tail, the node type of a link]: head, then the
// link n times, then tail.
export const CHAINS = [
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
export const NESTINGS = [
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

// Whether two trees are equal, keys in the same order (a key whose value is
// undefined counts as absent), compared with stacks of our own, as the
// trees are deeper than any JavaScript stack.
function sameTree(a, b) {
  const left = [a];
  const right = [b];
  const defined = (object) => Object.keys(object).filter((key) => object[key] !== undefined);
  while (left.length) {
    const x = left.pop();
    const y = right.pop();
    if (x === null || typeof x !== "object" || y === null || typeof y !== "object") {
      if (!Object.is(x, y)) return false;
      continue;
    }
    if (Array.isArray(x) !== Array.isArray(y)) return false;
    const keys = Array.isArray(x) ? null : defined(x);
    if (keys === null) {
      if (x.length !== y.length) return false;
      for (let i = 0; i < x.length; i++) left.push(x[i]), right.push(y[i]);
      continue;
    }
    const others = defined(y);
    if (keys.length !== others.length) return false;
    for (let i = 0; i < keys.length; i++) {
      if (keys[i] !== others[i]) return false;
      left.push(x[keys[i]]);
      right.push(y[keys[i]]);
    }
  }
  return true;
}

// How many nodes of `type` the tree holds, counted without recursion.
export function count(root, type) {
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
// as from parseSync, and, where `compare` asks, the raw road's tree equal
// to the JSON road's. Gives the raw road's tree.
export async function everyRoad(name, fileName, text, { all, compare }) {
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
  const raw = buffer.read(text);
  assert.deepEqual(raw.errors.map((e) => e.message), messages, `${name}: raw`);
  if (compare) assert.ok(sameTree(raw.program, JSON.parse(program).node), `${name}: raw and JSON trees differ`);
  return { messages, tree: raw.program };
}

// Whether a file is the first of its ESTree flavour in a shape's files: the
// JSON road's tree is compared with the raw road's once per flavour.
export function firstOfFlavour(files, fileName) {
  const flavour = (name) => /\.(ts|tsx)$/.test(name);
  return files.find((name) => flavour(name) === flavour(fileName)) === fileName;
}

// Each chain shape that `select` takes, at a short length and at LINKS, in
// every language it exists in: no error, every link in the tree, the tree
// to the end of the text. The roads' trees are compared at every length in
// the first language and once per flavour at LINKS.
export async function chainsParseWhole(select) {
  for (const [shape, files, head, link, tail, type] of CHAINS.filter(select)) {
    for (const fileName of files) {
      const name = `${shape} (${fileName})`;
      const all = fileName === files[0];
      for (const n of [SHORT, LINKS]) {
        const text = head + link.repeat(n) + tail;
        const compare = n === SHORT || firstOfFlavour(files, fileName);
        const { messages, tree } = await everyRoad(name, fileName, text, { all, compare });
        assert.deepEqual(messages, [], `${name} of ${n}`);
        assert.ok(count(tree, type) >= n, `${name} of ${n}: ${count(tree, type)} ${type}`);
        assert.equal(tree.end, text.length, `${name} of ${n}`);
      }
    }
  }
}
