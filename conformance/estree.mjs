// The ESTree comparison against acorn (with acorn-jsx for JSX): every
// positive test262 `language` and `annexB` test, every JavaScript and JSX
// fixture of @babel/parser that acorn accepts, and the real npm packages of
// bench/fetch.sh are written by `zyf-dump --estree --ast-type js
// --no-preserve-parens`, read with JSON.parse, completed from their fixes,
// and compared as objects with acorn's tree after the normalisations below.
// Each remaining difference is listed with its first differing path,
// grouped by cause, in conformance/snapshots/estree-acorn.txt.
//
//   node conformance/estree.mjs [--filter PREFIX] [--no-snapshot] [--ts]
//
// With --ts the ts flavour of the same JavaScript sources is compared with
// @typescript-eslint/typescript-estree instead (snapshot
// estree-typescript-estree.txt), after its normalisations: its range read as
// start and end, a key it leaves out equal to our null, its deprecated
// aliases, the program's sourceType (it infers one) and the program's start
// (0 there, the first token's here) left out.
//
// It is a report: it exits 0 whatever it finds.
import { execFile } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { cpus } from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";

import * as tsEstree from "@typescript-eslint/typescript-estree";
import * as acorn from "acorn";
import jsx from "acorn-jsx";

import { fixtures, expectsRejection, plan } from "./babel.mjs";
import { DATA, OUT, ROOT, unpack } from "./report.mjs";
import { frontmatter, skipReason, walk } from "./test262.mjs";

const DUMP = path.join(ROOT, "build/bin/zyf-dump");
const TS = process.argv.includes("--ts");
const REFERENCE = TS ? "typescript-estree" : "acorn";
const SNAPSHOT = path.join(ROOT, `conformance/snapshots/estree-${REFERENCE}.txt`);
const PACKAGES = path.join(ROOT, "build/bench-data");
const PACKAGE_FILES = [
  "typescript.js", "react-dom.development.js", "three.module.js", "lodash.js", "vue.js", "jquery.js",
];
const JsxParser = acorn.Parser.extend(jsx());

// Why each known cause of difference is left as it is. A cause that is not
// here is new: a fault to mend, or a difference to explain here.
const KNOWN = {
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
  "zyf rejects a file typescript-estree accepts": "the parser's verdicts, not the writer's: `f() = 1` " +
    "(Annex B allows a call as an assignment target in sloppy scripts, the parser rejects it), and " +
    "top-level `await` in an unambiguous source read as a script.",
};

const explain = (cause) => KNOWN[cause] ?? KNOWN[cause.split(":")[0]] ?? null;

// ------------------------------------------------------------------ inputs
function test262Jobs(filter) {
  const suite = path.join(OUT, "test262");
  unpack(path.join(DATA, "test262-language.tar.xz"), suite);
  const testDir = path.join(suite, "test");
  const jobs = [];
  for (const top of ["language", "annexB"]) {
    for (const file of walk(path.join(testDir, top))) {
      const rel = path.relative(testDir, file).split(path.sep).join("/");
      if (filter && !`test262/${rel}`.startsWith(filter)) continue;
      const text = readFileSync(file, "utf8");
      const meta = frontmatter(text);
      if (skipReason(rel, meta) || meta.phase) continue;
      const module = meta.flags.includes("module");
      const strict = !module && meta.flags.includes("onlyStrict") && !meta.flags.includes("raw");
      jobs.push({ group: "test262", rel: `test262/${rel}`, file, jsx: false, module, strict });
    }
  }
  return jobs;
}

function babelJobs(filter) {
  const suite = path.join(OUT, "babel");
  unpack(path.join(DATA, "babel-parser-fixtures.tar.xz"), suite);
  const jobs = [];
  for (const fixture of fixtures(path.join(suite, "packages/babel-parser/test/fixtures"), "", {})) {
    const rel = `babel/${fixture.rel}`;
    if (filter && !rel.startsWith(filter)) continue;
    const p = plan(fixture);
    if (p.skip || expectsRejection(fixture)) continue;
    const lang = p.args[p.args.indexOf("--lang") + 1];
    if (lang !== "js" && lang !== "jsx") continue;
    const sourceType = p.args[p.args.indexOf("--source-type") + 1];
    // acorn has no option for a return outside functions or V8 intrinsics.
    if (p.args.includes("--return-outside-functions") || p.args.includes("--v8-intrinsics")) continue;
    // acorn has no unambiguous source type.
    if (sourceType === "unambiguous" && !TS) continue;
    jobs.push({ group: "babel", rel, file: fixture.input, jsx: lang === "jsx", module: sourceType === "module", sourceType, strict: false });
  }
  return jobs;
}

function packageJobs(filter) {
  const jobs = [];
  for (const name of PACKAGE_FILES) {
    const rel = `npm/${name}`;
    if (filter && !rel.startsWith(filter)) continue;
    const file = path.join(PACKAGES, name);
    if (!existsSync(file)) {
      console.log(`estree: ${file} is missing (run bash bench/fetch.sh build/bench-data)`);
      continue;
    }
    jobs.push({ group: "npm", rel, file, jsx: false, module: name.endsWith(".module.js"), strict: false });
  }
  return jobs;
}

// ------------------------------------------------------------------ trees
function ourTree(job) {
  const args = ["--estree", "--ast-type", TS ? "ts" : "js", "--no-preserve-parens", "--lang", job.jsx ? "jsx" : "js",
    "--source-type", job.sourceType ?? (job.module ? "module" : "script")];
  if (job.strict) args.push("--use-strict");
  args.push(job.file);
  return new Promise((resolve) => {
    execFile(DUMP, args, { maxBuffer: 1 << 30, encoding: "utf8" }, (error, stdout) => {
      resolve({ status: error ? (error.code ?? "crash") : 0, text: stdout });
    });
  });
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

// The normalisations the two trees need before they can be compared; `ts`:
// the ts flavour against typescript-estree.
export function normaliseOurs(node, ts = TS) {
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

export function normaliseAcorn(node, ts = TS) {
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
export function cause(tree, diff, reference = REFERENCE) {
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

async function compare(job) {
  let text = readFileSync(job.file, "utf8");
  if (job.strict) text = `"use strict";\n${text}`;
  let theirs;
  try {
    if (TS) {
      theirs = tsEstree.parse(text, { range: true, loc: false, jsx: job.jsx, comment: false });
    } else {
      const Parser = job.jsx ? JsxParser : acorn.Parser;
      theirs = Parser.parse(text, { ecmaVersion: "latest", sourceType: job.module ? "module" : "script", allowHashBang: true });
    }
  } catch {
    return { outcome: `${REFERENCE} rejects` };
  }
  const ours = await ourTree(job);
  if (ours.status !== 0 && ours.status !== 1) return { outcome: "differs", cause: `zyf-dump failed (${ours.status})`, detail: "" };
  if (ours.status === 1) return { outcome: "differs", cause: `zyf rejects a file ${REFERENCE} accepts`, detail: "" };
  let doc;
  try {
    doc = JSON.parse(ours.text);
  } catch (e) {
    return { outcome: "differs", cause: "invalid JSON", detail: e.message };
  }
  const problems = applyFixes(doc);
  if (problems.length) return { outcome: "differs", cause: "fixes", detail: problems[0] };
  markJsxAttributes(doc.node);
  markJsxAttributes(theirs);
  normaliseOurs(doc.node);
  normaliseAcorn(theirs);
  const diff = firstDifference(doc.node, theirs);
  if (!diff) return { outcome: "equal" };
  return { outcome: "differs", cause: cause(doc.node, diff), detail: `${diff.path.join(".")}: ours ${show(diff.ours)}, ${REFERENCE} ${show(diff.theirs)}` };
}

async function main() {
  const argv = process.argv.slice(2);
  const filter = argv.includes("--filter") ? argv[argv.indexOf("--filter") + 1] : null;
  const snapshot = !argv.includes("--no-snapshot");
  if (!existsSync(DUMP)) {
    console.log(`estree: ${DUMP} is not built (make build)`);
    return;
  }
  const jobs = [...test262Jobs(filter), ...babelJobs(filter), ...packageJobs(filter)];
  const results = new Array(jobs.length);
  let next = 0;
  const workers = Math.max(1, cpus().length);
  await Promise.all(Array.from({ length: workers }, async () => {
    while (next < jobs.length) {
      const i = next++;
      results[i] = await compare(jobs[i]);
    }
  }));

  const lines = [];
  const groups = new Map();
  for (const group of ["test262", "babel", "npm"]) {
    const mine = jobs.map((j, i) => ({ j, r: results[i] })).filter((x) => x.j.group === group);
    const compared = mine.filter((x) => x.r.outcome === "equal" || x.r.outcome === "differs");
    const equal = compared.filter((x) => x.r.outcome === "equal").length;
    const skipped = {};
    for (const x of mine) if (x.r.outcome !== "equal" && x.r.outcome !== "differs") skipped[x.r.outcome] = (skipped[x.r.outcome] ?? 0) + 1;
    const pct = compared.length ? ((100 * equal) / compared.length).toFixed(2) : "-";
    const skipText = Object.entries(skipped).map(([k, v]) => `${v} ${k}`).join(", ");
    lines.push(`${group}: ${equal} of ${compared.length} equal to ${REFERENCE} (${pct}%)${skipText ? `; not compared: ${skipText}` : ""}`);
    for (const x of compared) {
      if (x.r.outcome !== "differs") continue;
      if (!groups.has(x.r.cause)) groups.set(x.r.cause, []);
      groups.get(x.r.cause).push(`${x.j.rel}  ${x.r.detail}`);
    }
  }
  lines.push("");
  const sorted = [...groups.entries()].sort((a, b) => b[1].length - a[1].length || a[0].localeCompare(b[0]));
  for (const [c, files] of sorted) {
    lines.push(`## ${c} (${files.length})`);
    lines.push(`   ${explain(c) ?? "NEW: not yet explained"}`);
    for (const f of files.sort()) lines.push(`  ${f}`);
    lines.push("");
  }
  const text = lines.join("\n");
  console.log(lines.slice(0, 3).join("\n"));
  console.log(`${groups.size} causes of difference; see ${path.relative(ROOT, SNAPSHOT)}`);
  if (snapshot && !filter) {
    mkdirSync(path.dirname(SNAPSHOT), { recursive: true });
    writeFileSync(SNAPSHOT, text);
  } else {
    mkdirSync(OUT, { recursive: true });
    writeFileSync(path.join(OUT, `estree-${REFERENCE}.txt`), text);
  }
}

// Run as a script; imported (by the tests) it only lends its normalisations.
if (import.meta.url === pathToFileURL(process.argv[1]).href) main();
