// The no-false-positive run of semantic analysis: every input here is valid,
// so with --semantic (as showSemanticErrors runs it) none may get an error
// that it does not get without. The inputs:
//   - every positive test262 test of language/ and annexB/ (no negative, or
//     a negative of the resolution or runtime phase), in each form its flags
//     allow: as a module for `module`, otherwise as a sloppy script unless
//     `onlyStrict`, and as a strict script ("use strict" put first) unless
//     `noStrict` or `raw`;
//   - every lib.*.d.ts of the typescript package and every .d.ts of
//     @types/node (as definition files);
//   - the benchmark files (as the benchmark parses them).
// It also counts the parse-phase negatives of test262 that only the
// analysis rejects. A file that errs either way is a parser matter and is
// counted apart. Exits 1 when there is a false positive, listed in
// build/conformance/semantic-false-positives.txt.
//
//   node conformance/semantic.mjs [--filter PREFIX]
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";

import { runBatch } from "./batch.mjs";
import { DATA, OUT, ROOT, dumpIsBuilt, parseArgs, unpack } from "./report.mjs";
import { frontmatter, skipReason, walk } from "./test262.mjs";

const DUMP = path.join(ROOT, "build/bin/zyf-dump");
const SUITE = path.join(OUT, "test262");
const CORPORA = path.join(ROOT, "build/corpora");
const BENCH = path.join(ROOT, "build/bench-data");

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
async function runForm(jobs, tmp) {
  const withIt = await runBatch(DUMP, jobs.map((j) => ({ ...j, args: [...j.args, "--semantic"] })),
                                path.join(OUT, tmp));
  const without = await runBatch(DUMP, jobs, path.join(OUT, `${tmp}-plain`));
  return jobs.map((j) => ({ job: j, semantic: withIt.get(j.path), plain: without.get(j.path) }));
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  if (!dumpIsBuilt()) return 0;
  execFileSync("bash", [path.join(ROOT, "conformance/fetch-corpora.sh"), CORPORA], { stdio: "inherit" });
  execFileSync("bash", [path.join(ROOT, "bench/fetch.sh"), BENCH], { stdio: "inherit" });
  unpack(path.join(DATA, "test262-language.tar.xz"), SUITE);

  // One list per form, since a batch keys its results by path.
  const forms = { sloppy: [], strict: [], module: [], files: [] };
  const negatives = [];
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
      const job = (form, extra) => ({ rel: `${rel} (${form})`, path: file, args: ["--lang", "js", ...extra] });
      const flags = new Set(meta.flags);
      if (meta.phase === "parse") {
        negatives.push(job("negative", ["--source-type", flags.has("module") ? "module" : "script",
                                        ...(flags.has("onlyStrict") ? ["--use-strict"] : [])]));
        continue;
      }
      if (flags.has("module")) {
        forms.module.push(job("module", ["--source-type", "module"]));
        continue;
      }
      if (!flags.has("onlyStrict")) forms.sloppy.push(job("sloppy", ["--source-type", "script"]));
      if (!flags.has("noStrict") && !flags.has("raw")) {
        forms.strict.push(job("strict", ["--source-type", "script", "--use-strict"]));
      }
    }
  }
  if (!args.filter) {
    for (const file of files(path.join(CORPORA, "typescript"), ".d.ts")) {
      forms.files.push({ rel: path.relative(CORPORA, file), path: file, args: ["--lang", "dts"] });
    }
    for (const file of files(path.join(CORPORA, "types-node"), ".d.ts")) {
      forms.files.push({ rel: path.relative(CORPORA, file), path: file, args: ["--lang", "dts"] });
    }
    for (const file of files(BENCH, ".js")) {
      forms.files.push({ rel: `bench/${path.basename(file)}`, path: file, args: [] });
    }
  }

  const started = Date.now();
  const falsePositives = [];
  const lines = [];
  for (const [form, jobs] of Object.entries(forms)) {
    let clean = 0;
    let parserErrors = 0;
    for (const { job, semantic, plain } of await runForm(jobs, `semantic-${form}`)) {
      if (plain?.status !== "ok") {
        parserErrors++;
      } else if (semantic?.status === "ok") {
        clean++;
      } else {
        const detail = semantic?.status === "error" ? `${semantic.message} ${semantic.span ?? ""}` : semantic?.status;
        falsePositives.push(`${job.rel}\t${job.args.join(" ")}\t${detail}`);
      }
    }
    lines.push(`${form.padEnd(8)} ${String(jobs.length).padStart(6)} inputs: ${clean} clean with --semantic, ` +
               `${jobs.length - clean - parserErrors} false positives, ${parserErrors} with parser errors`);
  }
  // Negatives: which only the analysis rejects (its coverage, for the record).
  let bySemantic = 0;
  let byParser = 0;
  for (const { semantic, plain } of await runForm(negatives, "semantic-negative")) {
    if (plain?.status === "error") byParser++;
    else if (semantic?.status === "error") bySemantic++;
  }
  const seconds = ((Date.now() - started) / 1000).toFixed(1);
  console.log(`semantic analysis, no false positives (${seconds} s, ${skipped} test262 files skipped)`);
  for (const line of lines) console.log(line);
  console.log(`negative ${String(negatives.length).padStart(6)} inputs: ${byParser} rejected by the parser, ` +
              `${bySemantic} only by the analysis, ${negatives.length - byParser - bySemantic} accepted`);

  mkdirSync(OUT, { recursive: true });
  const file = path.join(OUT, "semantic-false-positives.txt");
  writeFileSync(file, falsePositives.join("\n") + (falsePositives.length ? "\n" : ""));
  console.log(`${falsePositives.length} false positives listed in ${path.relative(ROOT, file)}`);
  return falsePositives.length ? 1 : 0;
}

main().then(
  (status) => process.exit(status),
  (error) => {
    console.log(`conformance: ${error.stack ?? error}`);
    process.exit(1);
  },
);
