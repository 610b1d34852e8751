// The TypeScript corpora of the typescript-estree suite: @babel/parser's
// TypeScript fixtures, every lib.*.d.ts of the typescript package, the .d.ts
// files of @types/node and the .ts/.tsx sources of pinned npm packages
// (fetched by conformance/fetch-corpora.sh into build/corpora).
//
// Each file goes through parseSync (ts flavour, parentheses not
// preserved), is completed from its fixes and compared as an object with
// @typescript-eslint/typescript-estree's tree (range on, loc off, invalid
// trees allowed), after the normalisations of the ts flavour (estree.mjs)
// and: "computed" of an enum member left out (the reference has it only as
// a hidden getter), and inputs with JSDoc types (the reference copies
// compiler internals into them) not compared. The js flavour of each file
// must be written too, with fixes that name its BigInt and RegExp literals
// and every TypeScript node of the same keys and plain values as in the ts
// flavour.
//
// The grammar check: every file that TypeScript's own parser accepts (no
// parse diagnostics from ts.createSourceFile) must parse without error, and
// every babel TypeScript fixture that expects an error must give one, from
// the parser or from the semantic analysis (showSemanticErrors).
//
// Every remaining difference and exception is listed by cause, with the
// reason when it is known, in conformance/snapshots/estree-typescript-sources.txt.
import { existsSync, readdirSync, readFileSync } from "node:fs";
import path from "node:path";

import * as tsEstree from "@typescript-eslint/typescript-estree";
import ts from "typescript";

import { applyFixes, cause, firstDifference, normaliseAcorn, normaliseOurs, show } from "./estree.mjs";
import { babelFixtures, CORPORA, files } from "./inputs.mjs";
import { loadSchema } from "../tools/ast_schema.mjs";
import { ROOT, parse } from "./zyf.mjs";

const REFERENCE = "typescript-estree";
export const SNAPSHOT = "estree-typescript-sources.txt";
const TS_LIB = path.join(ROOT, "node_modules/typescript/lib");
const PACKAGES = ["rxjs", "effect", "zod", "query-core"];
const GROUPS = ["babel", "lib", "types-node", ...PACKAGES.map((p) => `npm/${p}`)];

// Why each known cause is left as it is. A cause that is not here is new: a
// fault to mend, or a difference to explain here.
const KNOWN = {
  "TemplateElement.cooked": "a tagged template with an escape that is invalid in templates (`\\1`) has " +
    "cooked null in ECMAScript; the TypeScript compiler keeps the raw text as cooked.",
  "zyf rejects what TypeScript accepts: the TypeScript compiler reports it in its checker": "the parser " +
    "reports TS1015 (`x?: T = 1`, a parameter with both a question mark and an initializer) where the " +
    "compiler's checker reports the same error; @babel/parser accepts it.",
  "zyf accepts a fixture that expects an error: semantic analysis reports it": "the parser accepts it, as " +
    "the compiler's parser does; semantic analysis (showSemanticErrors) reports the error shown, as the " +
    "compiler's binder or checker does (a strict-mode reserved word as a name: in module code, which is " +
    "how these fixtures are read; the compiler reads a file without import or export as a script).",
  "zyf accepts a fixture that expects an error: the TypeScript compiler reports it in its checker":
    "@babel/parser reports these while it parses; the compiler's parser accepts them and its checker " +
    "reports the error shown. The parser here accepts them as the compiler's parser does: they are checks " +
    "of the program's meaning, not of its syntax.",
  "zyf accepts a fixture that expects an error: a name in a global augmentation": "`let x` beside a " +
    "`let x` of a `global { }` block inside `declare module \"m\"`: @babel/parser calls it a redeclaration; " +
    "the compiler accepts the file (the augmentation declares into the global scope), and so does " +
    "semantic analysis here.",
  "zyf accepts a fixture that expects an error: JavaScript without the typescript plugin": "the fixture is " +
    "input.js, which @babel/parser's runner parses without its typescript plugin; as TypeScript it is valid.",
  "zyf accepts a fixture that expects an error: an arrow function in a conditional": "`a ? (b) : c => d` and " +
    "the like: @babel/parser will not read the consequent as an arrow function with a return type; the " +
    "compiler reads the same tree as the parser here (typescript-estree's tree equals ours).",
  "zyf rejects a fixture that @babel/parser accepts: TypeScript's parser rejects it too": "the compiler's " +
    "parser reports the error shown, and the parser here reports it as well.",
  "zyf accepts a fixture that expects an error: TypeScript accepts it": "@babel/parser's own rules; the " +
    "compiler's parser and checker accept each file as it is (the reason per file is shown).",
};

// Why @babel/parser rejects a fixture that the TypeScript compiler accepts
// as it is, by the fixture's folder.
const BABEL_ONLY = [
  [/^babel\/typescript\/module-namespace\/invalid-global-redeclare-/, "a name in a global augmentation"],
  [/^babel\/typescript\/expect-plugin\//, "JavaScript without the typescript plugin"],
  [/^babel\/typescript\/(conditional\/arrow-|arrow-function\/arrow-like-in-conditional)/, "an arrow function in a conditional"],
];
const BABEL_REASONS = {
  "babel/typescript/cast/satisfies-const-error": "`x satisfies const`: `const` names a type reference",
  "babel/typescript/class/constructor-overload-modifiers-invalid": "parameter properties in a constructor overload: the checker's TS2369",
  "babel/typescript/decorators/type-arguments-invalid": "`@d<T> class`: a decorator may be an instantiation expression",
  "babel/typescript/import/equals-in-script": "`import A = B.C` aliases a namespace, in scripts as well",
  "babel/typescript/interface/get-set-invalid-this-parameters": "a `this` parameter of an accessor signature: the checker's TS2784",
  "babel/typescript/module-namespace/invalid-declare-module-identifier": "`declare module M {}`: a module with an identifier name",
  "babel/typescript/module-namespace/module-identifier-invalid": "`module M {}`: a module with an identifier name",
  "babel/typescript/regression/keyword-qualified-type-2": "`extends this.B`, `typeof var.bar`: checker errors only",
};

const explain = (c) => KNOWN[c] ?? KNOWN[c.split(":")[0]] ?? null;

// ------------------------------------------------------------------ inputs
const isDeclaration = (file) => /\.d\.[mc]?ts$/.test(file);

function langOf(file) {
  if (isDeclaration(file)) return "dts";
  return file.endsWith(".tsx") ? "tsx" : "ts";
}

// The cases of the corpora, in the order of GROUPS, as plain objects of the
// suite `suite`.
export function typescriptCases(suite, filter) {
  const out = [];
  const add = (group, id, file, options, reject = false) => {
    if (filter && !id.startsWith(filter)) return;
    out.push({ suite, corpus: true, group, id, file, options: { ...options, preserveParens: false }, reject });
  };
  for (const f of babelFixtures(filter)) {
    if (f.skip || !["ts", "tsx", "dts"].includes(f.options.lang)) continue;
    add("babel", `babel/${f.rel}`, f.input, { lang: f.options.lang, sourceType: f.options.sourceType }, f.reject);
  }
  const corpus = (file) => ({ lang: langOf(file), sourceType: "unambiguous" });
  for (const name of readdirSync(TS_LIB).sort()) {
    if (/^lib\..*\.d\.ts$/.test(name)) add("lib", `lib/${name}`, path.join(TS_LIB, name), corpus(name));
  }
  const tree = (name, group, keep) => {
    const dir = path.join(CORPORA, name);
    if (!existsSync(path.join(dir, ".fetched"))) {
      throw new Error(`${dir} is missing (bash conformance/fetch-corpora.sh build/corpora)`);
    }
    for (const file of files(dir, () => true)) {
      if (keep(file)) add(group, `${group}/${path.relative(dir, file).split(path.sep).join("/")}`, file, corpus(file));
    }
  };
  tree("types-node", "types-node", isDeclaration);
  for (const p of PACKAGES) tree(p, `npm/${p}`, (f) => /\.(ts|tsx|mts|cts)$/.test(f) && !isDeclaration(f));
  return out;
}

// ------------------------------------------------------------------ trees
// The first error as it reads with its TypeScript code ("TS1244 text"), or
// its message alone.
function errorText(error) {
  const code = /^\s*\S+ TS\((\d+)\): /.exec(error.codeframe ?? "");
  return `${code ? `TS${code[1]} ` : ""}${error.message}`.trim() || "an error";
}

function scriptKind(c) {
  return c.options.lang === "tsx" ? ts.ScriptKind.TSX : ts.ScriptKind.TS;
}

function compilerName(c) {
  return c.options.lang === "dts" ? "input.d.ts" : c.options.lang === "tsx" ? "input.tsx" : "input.ts";
}

// TypeScript's own parser: the first parse diagnostic, or null.
function typescriptDiagnostic(c, text) {
  const file = ts.createSourceFile(compilerName(c), text, ts.ScriptTarget.Latest, false, scriptKind(c));
  const d = file.parseDiagnostics[0];
  return d ? `TS${d.code} ${ts.flattenDiagnosticMessageText(d.messageText, " ")}` : null;
}

// The first grammar error (TS1xxx, TS17xxx, TS18xxx) that the TypeScript
// compiler reports beyond its parser, when it checks the file alone: the
// reason of a rejection that its parser does not make. Or null.
function typescriptGrammarError(c, text) {
  const name = compilerName(c);
  const options = { noLib: true, noResolve: true, target: ts.ScriptTarget.Latest, jsx: ts.JsxEmit.Preserve, types: [] };
  const host = ts.createCompilerHost(options);
  const file = ts.createSourceFile(name, text, ts.ScriptTarget.Latest, true, scriptKind(c));
  host.getSourceFile = (n) => (n === name ? file : undefined);
  host.fileExists = (n) => n === name;
  const program = ts.createProgram([name], options, host);
  const grammar = (d) => (d.code >= 1000 && d.code < 2000) || (d.code >= 17000 && d.code < 19000);
  const d = program.getSemanticDiagnostics(file).find(grammar);
  return d ? `TS${d.code} ${ts.flattenDiagnosticMessageText(d.messageText, " ")}` : null;
}

function hasJsdocTypes(node) {
  if (Array.isArray(node)) return node.some(hasJsdocTypes);
  if (node === null || typeof node !== "object") return false;
  if (typeof node.type === "string" && node.type.startsWith("TSJSDoc")) return true;
  return Object.values(node).some(hasJsdocTypes);
}

function normaliseOursTs(node) {
  if (Array.isArray(node)) return node.forEach(normaliseOursTs);
  if (node === null || typeof node !== "object") return;
  if (node.type === "TSEnumMember") delete node.computed;
  for (const key of Object.keys(node)) normaliseOursTs(node[key]);
}

// The TypeScript node types that both flavours write alike (the schema gives
// them one key list for both); the others (TSDeclareFunction, the abstract
// class members, TSParameterProperty) are JavaScript nodes in TypeScript's
// clothes, with keys of their own in each flavour.
let sameInBoth = null;
function typesSameInBoth() {
  if (sameInBoth) return sameInBoth;
  const types = new Map();
  for (const r of loadSchema().records) {
    const names = r.estreeTypes ?? (typeof r.estree === "string" ? [r.estree] : []);
    const same = r.keys?.both !== undefined || (r.keys === undefined && r.hook !== undefined);
    for (const name of names) types.set(name, (types.get(name) ?? true) && same);
  }
  types.set("TSParameterProperty", false);
  sameInBoth = new Set([...types].filter(([name, same]) => name.startsWith("TS") && same).map(([name]) => name));
  return sameInBoth;
}

// Every TypeScript node of the js document that both flavours write alike,
// keyed by type and span, has the keys of the same node of the ts document
// in the same order, with the same plain values; the first that has not, or
// null.
function flavourDifference(jsDoc, tsDoc) {
  const same = typesSameInBoth();
  const seen = new Map();
  const key = (n) => `${n.type}@${n.start}-${n.end}`;
  (function index(value) {
    if (Array.isArray(value)) return value.forEach(index);
    if (value === null || typeof value !== "object") return;
    if (same.has(value.type)) {
      if (!seen.has(key(value))) seen.set(key(value), []);
      seen.get(key(value)).push(value);
    }
    Object.values(value).forEach(index);
  })(tsDoc);
  let problem = null;
  (function check(value) {
    if (problem) return;
    if (Array.isArray(value)) return value.forEach(check);
    if (value === null || typeof value !== "object") return;
    if (same.has(value.type)) {
      const twins = seen.get(key(value)) ?? [];
      const alike = twins.some((t) => {
        const a = Object.keys(value);
        const b = Object.keys(t);
        if (a.join() !== b.join()) return false;
        return a.every((k) => typeof value[k] === "object" && value[k] !== null ? typeof t[k] === "object" && t[k] !== null : value[k] === t[k]);
      });
      if (!alike) problem = `${key(value)}: keys ${Object.keys(value).join(",")}; ts ${twins.map((t) => Object.keys(t).join(",")).join(" | ") || "no such node"}`;
    }
    Object.values(value).forEach(check);
  })(jsDoc);
  return problem;
}

// One file in a worker: { group, outcome, ... } as the report below reads it.
export function compareTypescript(c) {
  const text = readFileSync(c.file, "utf8");
  const run = (options) => parse(c.file, text, { ...c.options, ...options });
  const ours = run({ astType: "ts" });
  const rejected = ours.errors.length > 0;
  const tsVerdict = typescriptDiagnostic(c, text);
  const result = (fields) => ({ group: c.group, status: "pass", ...fields });
  if (c.reject) {
    if (rejected) return result({ outcome: "rejected", tsVerdict });
    const checked = run({ astType: "ts", showSemanticErrors: true }).errors;
    const semantic = checked.length > 0 ? errorText(checked[0]) : null;
    const reason = tsVerdict ? null : typescriptGrammarError(c, text);
    return result({ outcome: "accepted an invalid fixture", tsVerdict, reason, semantic });
  }
  const grammar = rejected && tsVerdict === null ? "rejects what TypeScript accepts" : null;
  let doc;
  try {
    doc = ours.program;
  } catch (e) {
    return result({ outcome: "differs", grammar, tsVerdict, cause: "invalid JSON", detail: e.message });
  }
  let flavour = null;
  try {
    const jsDoc = run({ astType: "js" }).program;
    const problems = applyFixes(jsDoc);
    flavour = problems.length ? `js fixes: ${problems[0]}` : flavourDifference(jsDoc.node, doc.node);
  } catch (e) {
    flavour = `js flavour: invalid JSON (${e.message})`;
  }
  if (rejected) {
    const reason = grammar ? typescriptGrammarError(c, text) : null;
    return result({ outcome: "zyf rejects", grammar, flavour, tsVerdict, reason });
  }
  const problems = applyFixes(doc);
  if (problems.length) return result({ outcome: "differs", flavour, tsVerdict, cause: "fixes", detail: problems[0] });
  if (hasJsdocTypes(doc.node)) return result({ outcome: "JSDoc types", flavour, tsVerdict });
  let theirs;
  try {
    theirs = tsEstree.parse(text, { filePath: c.file, jsx: c.options.lang === "tsx", range: true, loc: false, comment: false, allowInvalidAST: true });
  } catch {
    return result({ outcome: `${REFERENCE} rejects`, flavour, tsVerdict });
  }
  normaliseOurs(doc.node, true);
  normaliseOursTs(doc.node);
  normaliseAcorn(theirs, true);
  const diff = firstDifference(doc.node, theirs);
  if (!diff) return result({ outcome: "equal", flavour, tsVerdict });
  return result({ outcome: "differs", flavour, tsVerdict, cause: cause(doc.node, diff, REFERENCE),
    detail: `${diff.path.join(".")}: ours ${show(diff.ours)}, ${REFERENCE} ${show(diff.theirs)}` });
}

// ------------------------------------------------------------------ report
function causeList(title, entries, lines) {
  const groups = new Map();
  for (const { cause: c, line } of entries) {
    if (!groups.has(c)) groups.set(c, []);
    groups.get(c).push(line);
  }
  if (groups.size === 0) return;
  lines.push(`# ${title}`, "");
  const sorted = [...groups.entries()].sort((a, b) => b[1].length - a[1].length || a[0].localeCompare(b[0]));
  for (const [c, list] of sorted) {
    lines.push(`## ${c} (${list.length})`);
    lines.push(`   ${explain(c) ?? "NEW: not yet explained"}`);
    for (const l of list.sort()) lines.push(`  ${l}`);
    lines.push("");
  }
}

// The snapshot of the corpora's cases and their results: { text, totals }.
// A worker that crashed or hung on a file gave the pool's own result (no
// outcome): that is a failure of its own.
export function typescriptReport(cases, results) {
  const all = cases.map((j, i) => {
    const r = results[i];
    return { j, r: r.outcome ? r : { outcome: "crash", cause: `${r.cause}${r.detail ? `: ${r.detail}` : ""}` } };
  });
  const lines = [];
  const differences = [];
  const grammar = [];
  const flavours = [];
  for (const group of GROUPS) {
    const mine = all.filter((x) => x.j.group === group);
    if (mine.length === 0) continue;
    const valid = mine.filter((x) => !x.j.reject);
    const compared = valid.filter((x) => x.r.outcome === "equal" || x.r.outcome === "differs");
    const equal = compared.filter((x) => x.r.outcome === "equal").length;
    const skipped = {};
    for (const x of valid) if (!["equal", "differs"].includes(x.r.outcome)) skipped[x.r.outcome] = (skipped[x.r.outcome] ?? 0) + 1;
    const skipText = Object.entries(skipped).sort().map(([k, v]) => `${v} ${k}`).join(", ");
    const pct = compared.length ? ((100 * equal) / compared.length).toFixed(2) : "-";
    lines.push(`${group}: ${equal} of ${compared.length} equal to ${REFERENCE} (${pct}%)${skipText ? `; not compared: ${skipText}` : ""}`);
    const invalid = mine.filter((x) => x.j.reject);
    if (invalid.length) {
      const rejected = invalid.filter((x) => x.r.outcome === "rejected").length;
      const semantic = invalid.filter((x) => x.r.semantic).length;
      lines.push(`${group}: ${rejected} of ${invalid.length} fixtures that expect an error rejected, ` +
        `${rejected + semantic} with semantic analysis (showSemanticErrors)`);
    }
    const accepted = valid.filter((x) => x.r.tsVerdict === null);
    for (const x of mine) {
      if (x.r.outcome === "differs") differences.push({ cause: x.r.cause, line: `${x.j.id}  ${x.r.detail}` });
      if (x.r.outcome === "crash") grammar.push({ cause: x.r.cause, line: x.j.id });
      if (x.r.outcome === "zyf rejects" && x.r.tsVerdict) {
        grammar.push({ cause: "zyf rejects a fixture that @babel/parser accepts: TypeScript's parser rejects it too",
          line: `${x.j.id}  ${x.r.tsVerdict}` });
      }
      if (x.r.grammar) {
        const why = x.r.reason ? "the TypeScript compiler reports it in its checker" : "TypeScript accepts it";
        grammar.push({ cause: `zyf ${x.r.grammar}: ${why}`, line: `${x.j.id}  ${x.r.reason ?? ""}`.trim() });
      }
      if (x.r.outcome === "accepted an invalid fixture") {
        const babelOnly = BABEL_ONLY.find(([pattern]) => pattern.test(x.j.id))?.[1];
        const verdict = x.r.tsVerdict ? "TypeScript's parser rejects it"
          : x.r.semantic ? "semantic analysis reports it"
            : x.r.reason ? "the TypeScript compiler reports it in its checker" : babelOnly ?? "TypeScript accepts it";
        grammar.push({ cause: `zyf accepts a fixture that expects an error: ${verdict}`,
          line: `${x.j.id}  ${x.r.tsVerdict ?? x.r.semantic ?? x.r.reason ?? BABEL_REASONS[x.j.id] ?? ""}`.trim() });
      }
      if (x.r.flavour) flavours.push({ cause: "js flavour", line: `${x.j.id}  ${x.r.flavour}` });
    }
    lines.push(`${group}: ${accepted.filter((x) => !x.r.grammar).length} of ${accepted.length} files that TypeScript's parser accepts parsed without error`);
  }
  const compared = all.filter((x) => !x.j.reject && (x.r.outcome === "equal" || x.r.outcome === "differs"));
  const equal = compared.filter((x) => x.r.outcome === "equal").length;
  const pct = compared.length ? ((100 * equal) / compared.length).toFixed(2) : "-";
  lines.push(`all: ${equal} of ${compared.length} equal to ${REFERENCE} (${pct}%)`);
  const head = lines.length;
  lines.push("");
  causeList("Differences from typescript-estree", differences, lines);
  causeList("Grammar: exceptions", grammar, lines);
  causeList("The js flavour", flavours, lines);
  return {
    text: lines.join("\n"),
    head,
    totals: [{ name: null, pass: equal, total: compared.length }],
  };
}
