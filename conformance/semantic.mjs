// Semantic analysis against test262, as showSemanticErrors runs it
// (zyf-dump --semantic). Two questions:
//   - No false positive: every input here is valid, so none may get an
//     error with --semantic that it does not get without. The inputs: every
//     positive test262 test of language/ and annexB/ (no negative, or a
//     negative of the resolution or runtime phase) in each form its flags
//     allow (as a module for `module`; otherwise as a sloppy script unless
//     `onlyStrict`, and as a strict script, "use strict" put first, unless
//     `noStrict` or `raw`); every lib.*.d.ts of the typescript package and
//     every .d.ts of @types/node (as definition files); the benchmark files.
//   - Coverage: every parse-phase negative test262 test, in the same forms,
//     must give an error.
// A positive run with an error and a negative run without one is an
// exception; each is listed with its reason (EXCEPTIONS below) in
// conformance/snapshots/semantic-test262.txt. Exits 1 on a false positive
// or on an exception that no reason explains (both listed in
// build/conformance/semantic-false-positives.txt).
//
//   node conformance/semantic.mjs [--filter PREFIX]
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";

import { runBatch } from "./batch.mjs";
import { DATA, OUT, ROOT, dumpIsBuilt, parseArgs, unpack, writeReasonSnapshot } from "./report.mjs";
import { frontmatter, skipReason, walk } from "./test262.mjs";

const DUMP = path.join(ROOT, "build/bin/zyf-dump");
const SUITE = path.join(OUT, "test262");
const CORPORA = path.join(ROOT, "build/corpora");
const BENCH = path.join(ROOT, "build/bench-data");
const SNAPSHOT = path.join(ROOT, "conformance/snapshots/semantic-test262.txt");

// Why a run does not give what its test expects. `confirm`, when given, is
// an option that must turn the run into the expected result, so that the
// reason is checked, not only claimed.
const EXCEPTIONS = [
  {
    expect: "error",
    match: (rel) => rel.startsWith("language/literals/regexp/"),
    confirm: "--regular-expressions",
    reason:
      "a regular-expression pattern error: the pattern parser finds it, but the binding never runs it " +
      "(regex_patterns is off for parseSync and parseRawSync)",
  },
];

function* files(dir, suffix) {
  if (!existsSync(dir)) return;
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) yield* files(full, suffix);
    else if (entry.name.endsWith(suffix)) yield full;
  }
}

// Runs each job with and without --semantic. Jobs of one run must name
// distinct paths; the forms of one test run apart.
async function runForm(jobs, tmp, extra = []) {
  const withIt = await runBatch(DUMP, jobs.map((j) => ({ ...j, args: [...j.args, "--semantic", ...extra] })),
                                path.join(OUT, tmp));
  const without = await runBatch(DUMP, jobs, path.join(OUT, `${tmp}-plain`));
  return jobs.map((j) => ({ job: j, semantic: withIt.get(j.path), plain: without.get(j.path) }));
}

// The forms a test runs in, as its flags allow.
function formsOf(flags) {
  if (flags.has("module")) return [["module", ["--source-type", "module"]]];
  const forms = [];
  if (!flags.has("onlyStrict")) forms.push(["sloppy", ["--source-type", "script"]]);
  if (!flags.has("noStrict") && !flags.has("raw")) forms.push(["strict", ["--source-type", "script", "--use-strict"]]);
  return forms;
}

const pct = (a, b) => (b === 0 ? "-" : `${((100 * a) / b).toFixed(2)}%`);
const detail = (r) => (r?.status === "error" ? `${r.message} ${r.span ?? ""}` : r?.status);

async function main() {
  const args = parseArgs(process.argv.slice(2));
  if (!dumpIsBuilt()) return 0;
  execFileSync("bash", [path.join(ROOT, "conformance/fetch-corpora.sh"), CORPORA], { stdio: "inherit" });
  execFileSync("bash", [path.join(ROOT, "bench/fetch.sh"), BENCH], { stdio: "inherit" });
  unpack(path.join(DATA, "test262-language.tar.xz"), SUITE);

  // One list per form and expectation, since a batch keys its results by path.
  const positives = { sloppy: [], strict: [], module: [], files: [] };
  const negatives = { sloppy: [], strict: [], module: [] };
  let skipped = 0;
  const testDir = path.join(SUITE, "test");
  for (const top of ["language", "annexB"]) {
    for (const file of walk(path.join(testDir, top))) {
      const rel = path.relative(testDir, file).split(path.sep).join("/");
      if (args.filter && !rel.startsWith(args.filter)) continue;
      const meta = frontmatter(readFileSync(file, "utf8"));
      if (skipReason(rel, meta)) {
        skipped++;
        continue;
      }
      const lists = meta.phase === "parse" ? negatives : positives;
      for (const [form, formArgs] of formsOf(new Set(meta.flags))) {
        lists[form].push({ rel, form, path: file, args: ["--lang", "js", ...formArgs] });
      }
    }
  }
  if (!args.filter) {
    for (const file of files(path.join(CORPORA, "typescript"), ".d.ts")) {
      positives.files.push({ rel: path.relative(CORPORA, file), form: "file", path: file, args: ["--lang", "dts"] });
    }
    for (const file of files(path.join(CORPORA, "types-node"), ".d.ts")) {
      positives.files.push({ rel: path.relative(CORPORA, file), form: "file", path: file, args: ["--lang", "dts"] });
    }
    for (const file of files(BENCH, ".js")) {
      positives.files.push({ rel: `bench/${path.basename(file)}`, form: "file", path: file, args: [] });
    }
  }

  const started = Date.now();
  const failures = [];  // false positives and unexplained exceptions
  const exceptions = [];  // [rel (form), reason]
  const explain = async (expect, results, tmp) => {
    const explained = new Map();
    for (const { job, semantic } of results) {
      const reason = EXCEPTIONS.find((e) => e.expect === expect && e.match(job.rel));
      if (reason) explained.set(job, reason);
      else failures.push(`${job.rel} (${job.form})\t${job.args.join(" ")}\texpected ${expect}: ${detail(semantic)}`);
    }
    // A reason with a confirming option must hold: the option gives the
    // expected result.
    const toConfirm = [...explained].filter(([, e]) => e.confirm);
    for (const option of new Set(toConfirm.map(([, e]) => e.confirm))) {
      const jobs = toConfirm.filter(([, e]) => e.confirm === option).map(([j]) => j);
      for (const { job, semantic } of await runForm(jobs, `${tmp}-confirm`, [option])) {
        if ((semantic?.status === "error") !== (expect === "error")) {
          explained.delete(job);
          failures.push(`${job.rel} (${job.form})\t${option}\texpected ${expect} even with ${option}: ${detail(semantic)}`);
        }
      }
    }
    for (const [job, e] of explained) exceptions.push([`${job.rel} (${job.form})`, e.reason]);
    return [...explained.values()].filter((e) => e.confirm).length;
  };

  const lines = [];
  let positiveRuns = 0;
  let positiveClean = 0;
  for (const [form, jobs] of Object.entries(positives)) {
    if (jobs.length === 0) continue;
    let clean = 0;
    let parserErrors = 0;
    const withErrors = [];
    for (const result of await runForm(jobs, `semantic-${form}`)) {
      if (result.semantic?.status === "ok") clean++;
      else withErrors.push(result);
      if (result.plain?.status !== "ok") parserErrors++;
      else if (result.semantic?.status !== "ok") {
        failures.push(`${result.job.rel} (${form})\t${result.job.args.join(" ")}\tfalse positive: ${detail(result.semantic)}`);
      }
    }
    await explain("clean", withErrors.filter((r) => r.plain?.status !== "ok"), `semantic-${form}`);
    if (form !== "files") {
      positiveRuns += jobs.length;
      positiveClean += clean;
    }
    lines.push(`positive ${form.padEnd(6)} ${String(jobs.length).padStart(6)} runs: ${clean} without error, ` +
               `${jobs.length - clean - parserErrors} false positives, ${parserErrors} with parser errors`);
  }
  let negativeRuns = 0;
  let negativeRejected = 0;
  let negativeConfirmed = 0;
  for (const [form, jobs] of Object.entries(negatives)) {
    if (jobs.length === 0) continue;
    let byParser = 0;
    let bySemantic = 0;
    const accepted = [];
    for (const result of await runForm(jobs, `semantic-negative-${form}`)) {
      if (result.plain?.status === "error") byParser++;
      else if (result.semantic?.status === "error") bySemantic++;
      else accepted.push(result);
    }
    negativeConfirmed += await explain("error", accepted, `semantic-negative-${form}`);
    negativeRuns += jobs.length;
    negativeRejected += byParser + bySemantic;
    lines.push(`negative ${form.padEnd(6)} ${String(jobs.length).padStart(6)} runs: ${byParser} rejected by the parser, ` +
               `${bySemantic} only by the analysis, ${accepted.length} accepted`);
  }
  const seconds = ((Date.now() - started) / 1000).toFixed(1);
  const summary = [
    `test262 language and annexB with --semantic (${skipped} files skipped)`,
    `positive runs without error: ${positiveClean} of ${positiveRuns} (${pct(positiveClean, positiveRuns)})`,
    `parse-phase negative runs with an error: ${negativeRejected} of ${negativeRuns} (${pct(negativeRejected, negativeRuns)}); ` +
      `with the pattern parser on too: ${negativeRejected + negativeConfirmed} (${pct(negativeRejected + negativeConfirmed, negativeRuns)})`,
    ...lines,
  ];
  console.log(`semantic analysis (${seconds} s)`);
  for (const line of summary) console.log(line);

  if (!args.filter) writeReasonSnapshot(SNAPSHOT, summary, exceptions);

  mkdirSync(OUT, { recursive: true });
  const file = path.join(OUT, "semantic-false-positives.txt");
  writeFileSync(file, failures.join("\n") + (failures.length ? "\n" : ""));
  console.log(`${failures.length} false positives and unexplained exceptions listed in ${path.relative(ROOT, file)}`);
  return failures.length ? 1 : 0;
}

main().then(
  (status) => process.exit(status),
  (error) => {
    console.log(`conformance: ${error.stack ?? error}`);
    process.exit(1);
  },
);
