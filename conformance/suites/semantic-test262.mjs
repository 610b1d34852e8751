// Semantic analysis against test262, through parseSync with and without
// showSemanticErrors. Two questions:
//   - No false positive: every input here is valid, so none may get an
//     error with the analysis that it does not get without. The inputs:
//     every positive test262 test of language/ and annexB/ (no negative, or
//     a negative of the resolution or runtime phase) in each form its flags
//     allow (as a module for `module`; otherwise as a sloppy script unless
//     `onlyStrict`, and as a strict script, "use strict" put first, unless
//     `noStrict` or `raw`); every .d.ts of the typescript package and of
//     @types/node (as definition files); the benchmark's JavaScript files,
//     its set of many small files included.
//   - Coverage: every parse-phase negative test262 test, in the same forms,
//     must give an error.
// A positive run with an error and a negative run without one is an
// exception; each is listed with its reason (EXCEPTIONS below) in the
// snapshot. A false positive, or an exception that no reason explains,
// fails the run (listed in build/conformance/semantic-test262-failures.txt).
import { readFileSync } from "node:fs";
import path from "node:path";

import { RegExpValidator } from "@eslint-community/regexpp";

import { BENCH_DATA, CORPORA, files, test262Forms, test262Source, test262Tests } from "../inputs.mjs";
import { reasonSnapshot } from "../snapshot.mjs";
import { parse } from "../zyf.mjs";

export const title = "semantic analysis against test262";
export const label = "semantic analysis, test262";
export const snapshot = "semantic-test262.txt";

// Why a run does not give what its test expects. `confirm`, when given,
// checks the reason on the run itself, so that the reason is shown, not
// only claimed.
const EXCEPTIONS = [
  {
    expect: "error",
    match: (rel) => rel.startsWith("language/literals/regexp/"),
    confirm: "invalidPattern",
    reason:
      "a regular-expression pattern error: regexpp rejects a pattern of the test, which parseSync does not " +
      "validate (the pattern parser does; make conformance-regexp compares it with regexpp and Node)",
  },
];

// In this order in the snapshot.
const POSITIVE_FORMS = ["sloppy", "strict", "module", "files"];
const NEGATIVE_FORMS = ["sloppy", "strict", "module"];

export function cases({ filter }) {
  const out = [];
  const add = (group, form, rel, file, options) => out.push({ suite: "semantic-test262", group, form, id: rel, rel, file, options });
  for (const t of test262Tests(filter)) {
    if (t.skip) {
      out.push({ suite: "semantic-test262", group: "skipped", id: t.rel, skip: t.skip });
      continue;
    }
    for (const form of test262Forms(t.meta)) {
      add(t.meta.phase === "parse" ? "negative" : "positive", form, t.rel, t.file,
          { lang: "js", sourceType: form === "module" ? "module" : "script" });
    }
  }
  const definitions = (dir) => files(path.join(CORPORA, dir), (name) => name.endsWith(".d.ts"));
  for (const file of [...definitions("typescript"), ...definitions("types-node")]) {
    const rel = path.relative(CORPORA, file).split(path.sep).join("/");
    if (!filter || `npm/${rel}`.startsWith(filter)) add("positive", "files", rel, file, { lang: "dts" });
  }
  for (const file of files(BENCH_DATA, (name) => name.endsWith(".js"))) {
    const rel = `bench/${path.relative(BENCH_DATA, file).split(path.sep).join("/")}`;
    if (!filter || rel.startsWith(filter)) add("positive", "files", rel, file, {});
  }
  return out;
}

const validator = new RegExpValidator({ ecmaVersion: 2025 });

// Whether regexpp rejects a pattern of one of the program's regular
// expressions.
function hasInvalidPattern(program) {
  let invalid = false;
  (function visit(value) {
    if (invalid || value === null || typeof value !== "object") return;
    if (Array.isArray(value)) return value.forEach(visit);
    if (value.type === "Literal" && value.regex) {
      try {
        validator.validateLiteral(`/${value.regex.pattern}/${value.regex.flags}`);
      } catch {
        invalid = true;
      }
    }
    Object.values(value).forEach(visit);
  })(program.node);
  return invalid;
}

// One run with and one without the analysis; each "ok", or "error" with
// the first error's message and span.
export function check(c) {
  if (c.skip) return { group: c.group, status: "skip", skip: c.skip };
  const text = c.form === "files" ? readFileSync(c.file, "utf8") : test262Source(c.file, c.form);
  const run = (showSemanticErrors) => {
    const result = parse(c.file, text, { ...c.options, showSemanticErrors });
    const error = result.errors[0];
    if (!error) return { status: "ok", result };
    const label = error.labels?.[0];
    return { status: "error", message: error.message, span: label ? `${label.start}-${label.end}` : "", result };
  };
  const semantic = run(true);
  const plain = run(false);
  const out = { group: c.group, status: "pass", semantic: strip(semantic), plain: strip(plain) };
  const expect = c.group === "negative" ? "error" : "clean";
  const missed = expect === "error" ? semantic.status === "ok" : plain.status !== "ok";
  const exception = missed ? EXCEPTIONS.find((e) => e.expect === expect && e.match(c.rel)) : null;
  if (exception?.confirm === "invalidPattern") out.confirmed = hasInvalidPattern(plain.result.program);
  return out;
}

function strip({ result, ...run }) {
  return run;
}

const pct = (a, b) => (b === 0 ? "-" : `${((100 * a) / b).toFixed(2)}%`);
const detail = (r) => (r?.status === "error" ? `${r.message} ${r.span ?? ""}` : r?.status ?? "no result");
const argsOf = (c) => Object.entries(c.options).map(([k, v]) => `${k}: ${v}`).join(", ");

// The snapshot: the figures, then every exception under its reason.
export function report(cases, results) {
  const failures = [];
  const exceptions = [];
  const rows = new Map();
  const row = (group, form) => {
    const key = `${group} ${form}`;
    if (!rows.has(key)) rows.set(key, { runs: 0, clean: 0, falsePositives: 0, parserErrors: 0, byParser: 0, bySemantic: 0, accepted: 0 });
    return rows.get(key);
  };
  let confirmed = 0;
  let skipped = 0;
  cases.forEach((c, i) => {
    const r = results[i];
    if (c.skip) return void skipped++;
    const name = `${c.rel} (${c.form})`;
    const r0 = row(c.group, c.form);
    r0.runs++;
    if (!r.semantic) {
      // The pool's own result: the worker crashed or hung on it.
      failures.push(`${name}\t${argsOf(c)}\t${r.cause}: ${r.detail ?? ""}`);
      return;
    }
    const expect = c.group === "negative" ? "error" : "clean";
    if (c.group === "positive") {
      if (r.semantic.status === "ok") return void r0.clean++;
      if (r.plain.status === "ok") {
        r0.falsePositives++;
        return void failures.push(`${name}\t${argsOf(c)}\tfalse positive: ${detail(r.semantic)}`);
      }
      r0.parserErrors++;
    } else {
      if (r.plain.status === "error") return void r0.byParser++;
      if (r.semantic.status === "error") return void r0.bySemantic++;
      r0.accepted++;
    }
    const reason = EXCEPTIONS.find((e) => e.expect === expect && e.match(c.rel));
    if (!reason) return void failures.push(`${name}\t${argsOf(c)}\texpected ${expect}: ${detail(r.semantic)}`);
    if (reason.confirm && !r.confirmed) {
      return void failures.push(`${name}\t${argsOf(c)}\texpected ${expect}, and ${reason.confirm} does not hold: ${detail(r.semantic)}`);
    }
    if (reason.confirm) confirmed++;
    exceptions.push([name, reason.reason]);
  });

  const lines = [];
  let positiveRuns = 0;
  let positiveClean = 0;
  for (const form of POSITIVE_FORMS) {
    const r = rows.get(`positive ${form}`);
    if (!r) continue;
    if (form !== "files") positiveRuns += r.runs, positiveClean += r.clean;
    lines.push(`positive ${form.padEnd(6)} ${String(r.runs).padStart(6)} runs: ${r.clean} without error, ` +
               `${r.falsePositives} false positives, ${r.parserErrors} with parser errors`);
  }
  let negativeRuns = 0;
  let negativeRejected = 0;
  for (const form of NEGATIVE_FORMS) {
    const r = rows.get(`negative ${form}`);
    if (!r) continue;
    negativeRuns += r.runs;
    negativeRejected += r.byParser + r.bySemantic;
    lines.push(`negative ${form.padEnd(6)} ${String(r.runs).padStart(6)} runs: ${r.byParser} rejected by the parser, ` +
               `${r.bySemantic} only by the analysis, ${r.accepted} accepted`);
  }
  const summary = [
    `test262 language and annexB with showSemanticErrors (${skipped} files skipped)`,
    `positive runs without error: ${positiveClean} of ${positiveRuns} (${pct(positiveClean, positiveRuns)})`,
    `parse-phase negative runs with an error: ${negativeRejected} of ${negativeRuns} (${pct(negativeRejected, negativeRuns)}); ` +
      `with the invalid patterns that regexpp confirms: ${negativeRejected + confirmed} (${pct(negativeRejected + confirmed, negativeRuns)})`,
    ...lines,
  ];
  return [{ snapshot, text: reasonSnapshot(summary, exceptions), head: summary.length, totals: [], unexplained: failures }];
}
