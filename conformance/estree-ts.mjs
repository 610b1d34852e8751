// The ESTree comparison and the grammar check on TypeScript: @babel/parser's
// TypeScript fixtures, every lib.*.d.ts of the typescript package, the
// .d.ts files of @types/node and the .ts/.tsx sources of pinned npm packages
// (fetched by conformance/fetch-corpora.sh into build/corpora).
//
// Each file is written by `zyf-dump --estree --ast-type ts
// --no-preserve-parens`, read with JSON.parse, completed from its fixes and
// compared as an object with @typescript-eslint/typescript-estree's tree
// (range on, loc off, invalid trees allowed), after the normalisations of the
// ts flavour (conformance/estree.mjs) and: "computed" of an enum member left
// out (the reference has it only as a hidden getter), and inputs with JSDoc
// types (the reference copies compiler internals into them) not compared.
// The js flavour of each file must be written too, as JSON whose fixes name
// its BigInt and RegExp literals, with every TypeScript node of the same
// keys and plain values as in the ts flavour.
//
// The grammar check: every file that TypeScript's own parser accepts (no
// parse diagnostics from ts.createSourceFile) must parse without error, and
// every babel TypeScript fixture that expects an error must give one.
//
// Every remaining difference and exception is listed by cause, with the
// reason when it is known, in conformance/snapshots/estree-typescript-sources.txt.
//
//   node conformance/estree-ts.mjs [--filter PREFIX] [--no-snapshot]
//
// It is a report: it exits 0 whatever it finds.
import { execFile, execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { cpus } from "node:os";
import path from "node:path";

import * as tsEstree from "@typescript-eslint/typescript-estree";
import ts from "typescript";

import { expectsRejection, fixtures, plan } from "./babel.mjs";
import { applyFixes, cause, firstDifference, normaliseAcorn, normaliseOurs, show } from "./estree.mjs";
import { DATA, OUT, ROOT, unpack } from "./report.mjs";
import { loadSchema } from "../tools/ast_schema.mjs";

const DUMP = path.join(ROOT, "build/bin/zyf-dump");
const REFERENCE = "typescript-estree";
const SNAPSHOT = path.join(ROOT, "conformance/snapshots/estree-typescript-sources.txt");
const CORPUS = path.join(ROOT, "build/corpora");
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
    "the compiler's parser does; semantic analysis (showSemanticErrors) reports it, as the compiler's " +
    "binder or checker does (a redeclaration, TS2300 and the like).",
  "zyf accepts a fixture that expects an error: the TypeScript compiler reports it in its checker":
    "@babel/parser reports these while it parses; the compiler's parser accepts them and its checker " +
    "reports the error shown. The parser here accepts them as the compiler's parser does: they are checks " +
    "of the program's meaning, not of its syntax.",
  "zyf accepts a fixture that expects an error: a name in a global augmentation": "`let x` beside a " +
    "`let x` of a `global { }` block: @babel/parser calls it a redeclaration; the compiler accepts the file " +
    "(the augmentation declares into the global scope), and so does semantic analysis here.",
  "zyf accepts a fixture that expects an error: JavaScript without the typescript plugin": "the fixture is " +
    "input.js, which @babel/parser's runner parses without its typescript plugin; as TypeScript it is valid.",
  "zyf accepts a fixture that expects an error: a strict-mode reserved word": "`interface` or `public` as a " +
    "name in module code, which strict code reserves: the compiler reads the file as a script (it has no " +
    "import or export) and accepts it; here the parser leaves strict-mode reserved words to the identifier " +
    "checks of semantic analysis.",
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
  [/^babel\/typescript\/(interface\/new-line|module-namespace\/invalid-reserved-word)$/, "a strict-mode reserved word"],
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

function* files(dir) {
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) yield* files(full);
    else yield full;
  }
}

function langOf(file) {
  if (isDeclaration(file)) return "dts";
  return file.endsWith(".tsx") ? "tsx" : "ts";
}

function babelJobs(filter) {
  const suite = path.join(OUT, "babel");
  unpack(path.join(DATA, "babel-parser-fixtures.tar.xz"), suite);
  const jobs = [];
  for (const fixture of fixtures(path.join(suite, "packages/babel-parser/test/fixtures"), "", {})) {
    const rel = `babel/${fixture.rel}`;
    if (filter && !rel.startsWith(filter)) continue;
    const p = plan(fixture);
    if (p.skip) continue;
    const lang = p.args[p.args.indexOf("--lang") + 1];
    if (lang !== "ts" && lang !== "tsx" && lang !== "dts") continue;
    const args = p.args.filter((a) => a !== "--no-preserve-parens");
    jobs.push({ group: "babel", rel, file: fixture.input, lang, args, reject: expectsRejection(fixture) });
  }
  return jobs;
}

function corpusJobs(filter) {
  const jobs = [];
  const add = (group, rel, file) => {
    if (filter && !rel.startsWith(filter)) return;
    jobs.push({ group, rel, file, lang: langOf(file), args: ["--lang", langOf(file), "--source-type", "unambiguous"] });
  };
  for (const name of readdirSync(TS_LIB).sort()) {
    if (/^lib\..*\.d\.ts$/.test(name)) add("lib", `lib/${name}`, path.join(TS_LIB, name));
  }
  const missing = [];
  const tree = (name, group, keep) => {
    const dir = path.join(CORPUS, name);
    if (!existsSync(path.join(dir, ".fetched"))) return missing.push(name);
    for (const file of [...files(dir)].sort()) {
      if (keep(file)) add(group, `${group}/${path.relative(dir, file).split(path.sep).join("/")}`, file);
    }
  };
  tree("types-node", "types-node", isDeclaration);
  for (const p of PACKAGES) tree(p, `npm/${p}`, (f) => /\.(ts|tsx|mts|cts)$/.test(f) && !isDeclaration(f));
  if (missing.length) console.log(`estree-ts: ${missing.join(", ")} missing (run bash conformance/fetch-corpora.sh build/corpora)`);
  return jobs;
}

// ------------------------------------------------------------------ trees
function dump(job, flavour, extra = []) {
  const args = ["--estree", "--ast-type", flavour, "--no-preserve-parens", ...extra, ...job.args, job.file];
  return new Promise((resolve) => {
    execFile(DUMP, args, { maxBuffer: 1 << 30, encoding: "utf8" }, (error, stdout) => {
      resolve({ status: error ? (error.code ?? "crash") : 0, text: stdout });
    });
  });
}

function scriptKind(job) {
  return job.lang === "tsx" ? ts.ScriptKind.TSX : ts.ScriptKind.TS;
}

// TypeScript's own parser: the first parse diagnostic, or null.
function typescriptDiagnostic(job, text) {
  const name = job.lang === "dts" ? "input.d.ts" : job.lang === "tsx" ? "input.tsx" : "input.ts";
  const file = ts.createSourceFile(name, text, ts.ScriptTarget.Latest, false, scriptKind(job));
  const d = file.parseDiagnostics[0];
  return d ? `TS${d.code} ${ts.flattenDiagnosticMessageText(d.messageText, " ")}` : null;
}

// The first grammar error (TS1xxx, TS17xxx, TS18xxx) that the TypeScript
// compiler reports beyond its parser, when it checks the file alone: the
// reason of a rejection that its parser does not make. Or null.
function typescriptGrammarError(job, text) {
  const name = job.lang === "dts" ? "input.d.ts" : job.lang === "tsx" ? "input.tsx" : "input.ts";
  const options = { noLib: true, noResolve: true, target: ts.ScriptTarget.Latest, jsx: ts.JsxEmit.Preserve, types: [] };
  const host = ts.createCompilerHost(options);
  const file = ts.createSourceFile(name, text, ts.ScriptTarget.Latest, true, scriptKind(job));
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
const SAME_IN_BOTH = (() => {
  const schema = loadSchema();
  const types = new Map();
  for (const r of schema.records) {
    const names = r.estreeTypes ?? (typeof r.estree === "string" ? [r.estree] : []);
    const same = r.keys?.both !== undefined || (r.keys === undefined && r.hook !== undefined);
    for (const name of names) types.set(name, (types.get(name) ?? true) && same);
  }
  types.set("TSParameterProperty", false);
  return new Set([...types].filter(([name, same]) => name.startsWith("TS") && same).map(([name]) => name));
})();

// Every TypeScript node of the js document that both flavours write alike,
// keyed by type and span, has the keys of the same node of the ts document
// in the same order, with the same plain values; the first that has not, or
// null.
function flavourDifference(jsDoc, tsDoc) {
  const seen = new Map();
  const key = (n) => `${n.type}@${n.start}-${n.end}`;
  (function index(value) {
    if (Array.isArray(value)) return value.forEach(index);
    if (value === null || typeof value !== "object") return;
    if (SAME_IN_BOTH.has(value.type)) {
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
    if (SAME_IN_BOTH.has(value.type)) {
      const twins = seen.get(key(value)) ?? [];
      const same = twins.some((t) => {
        const a = Object.keys(value);
        const b = Object.keys(t);
        if (a.join() !== b.join()) return false;
        return a.every((k) => typeof value[k] === "object" && value[k] !== null ? typeof t[k] === "object" && t[k] !== null : value[k] === t[k]);
      });
      if (!same) problem = `${key(value)}: keys ${Object.keys(value).join(",")}; ts ${twins.map((t) => Object.keys(t).join(",")).join(" | ") || "no such node"}`;
    }
    Object.values(value).forEach(check);
  })(jsDoc);
  return problem;
}

async function compare(job) {
  const text = readFileSync(job.file, "utf8");
  const ours = await dump(job, "ts");
  const rejected = ours.status === 1;
  if (ours.status !== 0 && ours.status !== 1) return { outcome: "crash", cause: `zyf-dump failed (${ours.status})` };
  const tsVerdict = typescriptDiagnostic(job, text);
  if (job.reject) {
    if (rejected) return { outcome: "rejected", tsVerdict };
    const semantic = (await dump(job, "ts", ["--semantic"])).status === 1;
    const reason = tsVerdict ? null : typescriptGrammarError(job, text);
    return { outcome: "accepted an invalid fixture", tsVerdict, reason, semantic };
  }
  const grammar = rejected && tsVerdict === null ? "rejects what TypeScript accepts" : null;
  let doc;
  try {
    doc = JSON.parse(ours.text);
  } catch (e) {
    return { outcome: "differs", grammar, tsVerdict, cause: "invalid JSON", detail: e.message };
  }
  const js = await dump(job, "js");
  let flavour = null;
  try {
    const jsDoc = JSON.parse(js.text);
    const problems = applyFixes(jsDoc);
    flavour = problems.length ? `js fixes: ${problems[0]}` : flavourDifference(jsDoc.node, doc.node);
  } catch (e) {
    flavour = `js flavour: invalid JSON (${e.message})`;
  }
  if (rejected) {
    const reason = grammar ? typescriptGrammarError(job, text) : null;
    return { outcome: "zyf rejects", grammar, flavour, tsVerdict, reason };
  }
  const problems = applyFixes(doc);
  if (problems.length) return { outcome: "differs", flavour, tsVerdict, cause: "fixes", detail: problems[0] };
  if (hasJsdocTypes(doc.node)) return { outcome: "JSDoc types", flavour, tsVerdict };
  let theirs;
  try {
    theirs = tsEstree.parse(text, { filePath: job.file, jsx: job.lang === "tsx", range: true, loc: false, comment: false, allowInvalidAST: true });
  } catch {
    return { outcome: `${REFERENCE} rejects`, flavour, tsVerdict };
  }
  normaliseOurs(doc.node, true);
  normaliseOursTs(doc.node);
  normaliseAcorn(theirs, true);
  const diff = firstDifference(doc.node, theirs);
  if (!diff) return { outcome: "equal", flavour, tsVerdict };
  return { outcome: "differs", flavour, tsVerdict, cause: cause(doc.node, diff, REFERENCE),
    detail: `${diff.path.join(".")}: ours ${show(diff.ours)}, ${REFERENCE} ${show(diff.theirs)}` };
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

async function main() {
  const argv = process.argv.slice(2);
  const filter = argv.includes("--filter") ? argv[argv.indexOf("--filter") + 1] : null;
  const snapshot = !argv.includes("--no-snapshot");
  if (!existsSync(DUMP)) {
    console.log(`estree-ts: ${DUMP} is not built (make build)`);
    return;
  }
  execFileSync("bash", [path.join(ROOT, "conformance/fetch-corpora.sh"), CORPUS], { stdio: "inherit" });
  const jobs = [...babelJobs(filter), ...corpusJobs(filter)];
  const results = new Array(jobs.length);
  let next = 0;
  await Promise.all(Array.from({ length: Math.max(1, cpus().length) }, async () => {
    while (next < jobs.length) {
      const i = next++;
      results[i] = await compare(jobs[i]);
    }
  }));

  const all = jobs.map((j, i) => ({ j, r: results[i] }));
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
      if (x.r.outcome === "differs") differences.push({ cause: x.r.cause, line: `${x.j.rel}  ${x.r.detail}` });
      if (x.r.outcome === "crash") grammar.push({ cause: x.r.cause, line: x.j.rel });
      if (x.r.outcome === "zyf rejects" && x.r.tsVerdict) {
        grammar.push({ cause: "zyf rejects a fixture that @babel/parser accepts: TypeScript's parser rejects it too",
          line: `${x.j.rel}  ${x.r.tsVerdict}` });
      }
      if (x.r.grammar) {
        const why = x.r.reason ? "the TypeScript compiler reports it in its checker" : "TypeScript accepts it";
        grammar.push({ cause: `zyf ${x.r.grammar}: ${why}`, line: `${x.j.rel}  ${x.r.reason ?? ""}`.trim() });
      }
      if (x.r.outcome === "accepted an invalid fixture") {
        const babelOnly = BABEL_ONLY.find(([pattern]) => pattern.test(x.j.rel))?.[1];
        const verdict = x.r.tsVerdict ? "TypeScript's parser rejects it"
          : x.r.semantic ? "semantic analysis reports it"
            : x.r.reason ? "the TypeScript compiler reports it in its checker" : babelOnly ?? "TypeScript accepts it";
        grammar.push({ cause: `zyf accepts a fixture that expects an error: ${verdict}`,
          line: `${x.j.rel}  ${x.r.tsVerdict ?? x.r.reason ?? BABEL_REASONS[x.j.rel] ?? ""}`.trim() });
      }
      if (x.r.flavour) flavours.push({ cause: "js flavour", line: `${x.j.rel}  ${x.r.flavour}` });
    }
    lines.push(`${group}: ${accepted.filter((x) => !x.r.grammar).length} of ${accepted.length} files that TypeScript's parser accepts parsed without error`);
  }
  const compared = all.filter((x) => !x.j.reject && (x.r.outcome === "equal" || x.r.outcome === "differs"));
  const equal = compared.filter((x) => x.r.outcome === "equal").length;
  const pct = compared.length ? ((100 * equal) / compared.length).toFixed(2) : "-";
  lines.push(`all: ${equal} of ${compared.length} equal to ${REFERENCE} (${pct}%)`);
  lines.push("");
  causeList("Differences from typescript-estree", differences, lines);
  causeList("Grammar: exceptions", grammar, lines);
  causeList("The js flavour", flavours, lines);
  const text = lines.join("\n");
  console.log(lines.filter((l) => /^[a-z]/.test(l)).join("\n"));
  if (snapshot && !filter) {
    mkdirSync(path.dirname(SNAPSHOT), { recursive: true });
    writeFileSync(SNAPSHOT, text);
    console.log(`see ${path.relative(ROOT, SNAPSHOT)}`);
  } else {
    mkdirSync(OUT, { recursive: true });
    writeFileSync(path.join(OUT, "estree-typescript-sources.txt"), text);
    console.log(`see ${path.relative(ROOT, path.join(OUT, "estree-typescript-sources.txt"))}`);
  }
}

main();
