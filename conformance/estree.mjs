// The ESTree comparison of the suites estree-acorn and
// estree-typescript-estree: every positive test262 `language` and `annexB`
// test, every JavaScript and JSX fixture of @babel/parser that the
// reference accepts, and the real npm packages of bench/fetch.sh, written
// by parseSync with parentheses not preserved, read with JSON.parse,
// completed from their fixes, and compared as objects with the reference's
// tree after the normalisations below. Each remaining difference is listed
// with its first differing path, grouped by cause, in the suite's snapshot.
//
// The reference is acorn (with acorn-jsx for JSX) for the js flavour, or
// @typescript-eslint/typescript-estree for the ts flavour of the same
// sources, after its normalisations: its range read as start and end, a key
// it leaves out equal to our null, its deprecated aliases, the program's
// sourceType (it infers one) and the program's start (0 there, the first
// token's here) left out.
import { readFileSync } from "node:fs";

import * as tsEstree from "@typescript-eslint/typescript-estree";
import * as acorn from "acorn";
import jsx from "acorn-jsx";

import { babelFixtures, packageFiles, STRICT_PREFIX, test262Tests } from "./inputs.mjs";
import { parse } from "./zyf.mjs";

const JsxParser = acorn.Parser.extend(jsx());

// Why each known cause of difference is left as it is. A cause that is not
// here is new: a fault to mend, or a difference to explain here.
export const KNOWN = {
  "SequenceExpression.start": "the parser's span, not the writer's: with parentheses not preserved, a " +
    "sequence whose first element was in parentheses starts at that element; the references start it at " +
    "the first token inside the outer parentheses (with parentheses preserved the spans agree).",
  "AwaitExpression.type": "the TypeScript compiler reads `await` before a regular expression or a " +
    "template at the top level of a module as an identifier; ECMAScript reads an AwaitExpression.",
  "Program.length": "`let` before a line break and `{`: ECMAScript ends the statement at `let` (an " +
    "identifier) when no declaration can start there; the TypeScript compiler reads one declaration.",
  "BlockStatement.length": "the same `let` (and `await` then `using`) before a line break, inside a block.",
  "Identifier.type": "HTML-like comments (`<!--`, `-->`) of Annex B in scripts: the TypeScript compiler " +
    "has none and reads operators.",
  "BinaryExpression.operator": "the same HTML-like comment of Annex B, read as `<` by the TypeScript compiler.",
  "TemplateElement.cooked": "a tagged template with an escape that is invalid in templates has cooked " +
    "null in ECMAScript; the TypeScript compiler keeps the raw text as cooked.",
  "TemplateElement.raw": "ECMAScript turns CR and CRLF into LF in a template's raw text; the TypeScript " +
    "compiler keeps the CR.",
  "ExpressionStatement.directive": "a class static block has no directive prologue; the TypeScript " +
    "compiler marks a leading \"use strict\" in it as a directive.",
  "zyf rejects a file typescript-estree accepts": "the parser's verdict, not the writer's: top-level " +
    "`await` in an unambiguous source read as a script.",
};

// ------------------------------------------------------------------ inputs
// The cases of one reference ("acorn" or "typescript-estree"): plain
// objects that a worker process can take.
export function estreeCases(suite, reference, filter) {
  const ts = reference === "typescript-estree";
  const out = [];
  const add = (group, id, file, fields) => out.push({ suite, group, id, file, ts, jsx: false, strict: false, ...fields });
  for (const t of test262Tests(filter)) {
    if (t.skip || t.meta.phase) continue;
    const module = t.meta.flags.includes("module");
    const strict = !module && t.meta.flags.includes("onlyStrict") && !t.meta.flags.includes("raw");
    add("test262", `test262/${t.rel}`, t.file, { sourceType: module ? "module" : "script", strict });
  }
  for (const f of babelFixtures(filter)) {
    if (f.skip || f.reject) continue;
    const { lang, sourceType } = f.options;
    if (lang !== "js" && lang !== "jsx") continue;
    // acorn has no unambiguous source type.
    if (sourceType === "unambiguous" && !ts) continue;
    add("babel", `babel/${f.rel}`, f.input, { jsx: lang === "jsx", sourceType });
  }
  for (const p of packageFiles(filter)) add("npm", p.rel, p.file, { sourceType: p.options.sourceType });
  return out;
}

// Completes each Literal that a fix names (its value is null in the JSON),
// after checking that the fixes name exactly the BigInt and RegExp literals.
export function applyFixes(doc) {
  const problems = [];
  const named = new Set();
  for (const fix of doc.fixes) {
    let node = doc.node;
    for (const step of fix) node = node?.[step];
    if (!node || node.type !== "Literal" || node.value !== null || !(node.bigint || node.regex)) {
      problems.push(`fix ${JSON.stringify(fix)} names no BigInt or RegExp literal`);
      continue;
    }
    named.add(node);
  }
  (function visit(value) {
    if (Array.isArray(value)) return value.forEach(visit);
    if (value === null || typeof value !== "object") return;
    if (value.type === "Literal" && (value.bigint !== undefined || value.regex !== undefined) && !named.has(value)) {
      problems.push(`a ${value.bigint !== undefined ? "BigInt" : "RegExp"} literal at ${value.start} has no fix`);
    }
    for (const key of Object.keys(value)) visit(value[key]);
  })(doc.node);
  return problems;
}

// The normalisations the two trees need before they can be compared.
export function normaliseOurs(node, ts = false) {
  if (Array.isArray(node)) return node.forEach((n) => normaliseOurs(n, ts));
  if (node === null || typeof node !== "object") return;
  if (node.type === "Program") delete node.hashbang;
  if (ts) {
    // The ts Program starts at its first token here; typescript-estree 8
    // starts it at 0.
    if (node.type === "Program") delete node.sourceType, delete node.start;
    if (node.phase === "source") delete node.phase;
  } else {
    if (node.type === "ImportDeclaration" || node.type === "ImportExpression") delete node.phase;
    if (Array.isArray(node.decorators) && node.decorators.length === 0) delete node.decorators;
  }
  normaliseLiteral(node);
  for (const key of Object.keys(node)) normaliseOurs(node[key], ts);
}

export function normaliseAcorn(node, ts = false) {
  if (Array.isArray(node)) return node.forEach((n) => normaliseAcorn(n, ts));
  if (node === null || typeof node !== "object") return;
  if (node.regex) node.regex.flags = [...node.regex.flags].sort().join("");
  if (ts) {
    if (Array.isArray(node.range)) [node.start, node.end] = node.range;
    delete node.range;
    delete node.loc;
    delete node.assertions;
    if (node.type === "Program") delete node.sourceType, delete node.start;
  }
  normaliseLiteral(node);
  for (const key of Object.keys(node)) normaliseAcorn(node[key], ts);
}

// BigInt and RegExp values are not JSON: both sides keep raw and the bigint
// or regex field. JSX text is not entity-decoded here: with an `&` in its
// raw text only raw is compared.
function normaliseLiteral(node) {
  if (node.type === "Literal" && (node.bigint !== undefined || node.regex !== undefined)) delete node.value;
  if ((node.type === "JSXText" || node.type === "Literal") && typeof node.raw === "string" && node.raw.includes("&")) {
    if (node.type === "JSXText" || node.jsxAttribute) delete node.value;
  }
}

// JSX attribute strings: acorn-jsx decodes entities in their value.
export function markJsxAttributes(node) {
  if (Array.isArray(node)) return node.forEach(markJsxAttributes);
  if (node === null || typeof node !== "object") return;
  if (node.type === "JSXAttribute" && node.value?.type === "Literal") node.value.jsxAttribute = true;
  for (const key of Object.keys(node)) markJsxAttributes(node[key]);
}

// The first path where the two differ, or null. A key missing on one side
// equals null on the other.
export function firstDifference(a, b, where = []) {
  if (a === b) return null;
  if (typeof a !== typeof b || a === null || b === null || typeof a !== "object") {
    if ((a === null && b === undefined) || (a === undefined && b === null)) return null;
    return { path: where, ours: a, theirs: b };
  }
  if (Array.isArray(a) !== Array.isArray(b)) return { path: where, ours: a, theirs: b };
  if (Array.isArray(a)) {
    if (a.length !== b.length) return { path: [...where, "length"], ours: a.length, theirs: b.length };
    for (let i = 0; i < a.length; i++) {
      const d = firstDifference(a[i], b[i], [...where, i]);
      if (d) return d;
    }
    return null;
  }
  const keys = new Set([...Object.keys(a), ...Object.keys(b)]);
  keys.delete("jsxAttribute");
  for (const key of keys) {
    const d = firstDifference(a[key], b[key], [...where, key]);
    if (d) return d;
  }
  return null;
}

// The cause of a difference: the node type that holds it and its key.
export function cause(tree, diff, reference) {
  let node = tree;
  let type = "Program";
  for (const step of diff.path) {
    if (node && typeof node === "object" && typeof node.type === "string") type = node.type;
    node = node?.[step];
  }
  const key = diff.path.filter((p) => typeof p === "string").pop() ?? "";
  const kind = (v) => (v === undefined ? "missing" : v === null ? "null" : Array.isArray(v) ? "array" : typeof v === "object" ? v.type ?? "object" : typeof v);
  return `${type}.${key}: ours ${kind(diff.ours)}, ${reference} ${kind(diff.theirs)}`;
}

export const show = (v) => {
  const text = JSON.stringify(v);
  return text === undefined ? "missing" : text.length > 60 ? `${text.slice(0, 57)}...` : text;
};

// One case in a worker: the reference's tree, ours, and their first
// difference.
export function compare(c) {
  const reference = c.ts ? "typescript-estree" : "acorn";
  let text = readFileSync(c.file, "utf8");
  if (c.strict) text = STRICT_PREFIX + text;
  let theirs;
  try {
    if (c.ts) {
      theirs = tsEstree.parse(text, { range: true, loc: false, jsx: c.jsx, comment: false });
    } else {
      const Parser = c.jsx ? JsxParser : acorn.Parser;
      theirs = Parser.parse(text, { ecmaVersion: "latest", sourceType: c.sourceType === "module" ? "module" : "script", allowHashBang: true });
    }
  } catch {
    return { group: c.group, status: "skip", skip: `${reference} rejects` };
  }
  const result = parse(c.file, text, {
    lang: c.jsx ? "jsx" : "js", sourceType: c.sourceType, astType: c.ts ? "ts" : "js", preserveParens: false,
  });
  const fail = (cause, detail = "") => ({ group: c.group, status: "fail", cause, detail });
  if (result.errors.length > 0) return fail(`zyf rejects a file ${reference} accepts`, result.errors[0].message);
  let doc;
  try {
    doc = result.program;
  } catch (e) {
    return fail("invalid JSON", e.message);
  }
  const problems = applyFixes(doc);
  if (problems.length) return fail("fixes", problems[0]);
  markJsxAttributes(doc.node);
  markJsxAttributes(theirs);
  normaliseOurs(doc.node, c.ts);
  normaliseAcorn(theirs, c.ts);
  const diff = firstDifference(doc.node, theirs);
  if (!diff) return { group: c.group, status: "pass" };
  return fail(cause(doc.node, diff, reference), `${diff.path.join(".")}: ours ${show(diff.ours)}, ${reference} ${show(diff.theirs)}`);
}
