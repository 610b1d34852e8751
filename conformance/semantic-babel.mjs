// Semantic analysis over @babel/parser's fixtures (those the parser takes,
// as conformance/babel.mjs plans them), each parsed with and without
// --semantic:
//   - a valid fixture must not gain an error with --semantic;
//   - a fixture that expects an error must give one.
// Each exception is listed with its reason in
// conformance/snapshots/semantic-babel.txt. A valid TypeScript fixture
// that gains an error is explained only when the typescript package
// reports a diagnostic at the start of one of our labels: @babel/parser
// checks none of TypeScript's program rules. Exits 1 on an exception that
// no reason explains (listed in build/conformance/semantic-babel-failures.txt).
//
//   node conformance/semantic-babel.mjs [--filter PREFIX]
import { execFileSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import path from "node:path";

import { EXPECTED_ERRORS, expectedError, expectsRejection, fixtures, plan, typescriptDiagnostics } from "./babel.mjs";
import { runBatch } from "./batch.mjs";
import { DATA, OUT, ROOT, dumpIsBuilt, parseArgs, unpack, writeReasonSnapshot } from "./report.mjs";

const DUMP = path.join(ROOT, "build/bin/zyf-dump");
const SUITE = path.join(OUT, "babel");
const FIXTURES = path.join(SUITE, "packages/babel-parser/test/fixtures");
const SNAPSHOT = path.join(ROOT, "conformance/snapshots/semantic-babel.txt");

// The label starts (UTF-16) of the errors that only --semantic gives.
function semanticLabelStarts(job) {
  const run = (extra) => {
    try {
      return execFileSync(DUMP, [...job.args, "--utf16", ...extra, job.path], { encoding: "utf8" });
    } catch (error) {
      return error.stdout ?? "";
    }
  };
  const plain = new Set(run([]).split("\n"));
  const starts = new Set();
  let fresh = false;
  for (const line of run(["--semantic"]).split("\n")) {
    if (line.startsWith("error")) fresh = !plain.has(line);
    const label = /^\s+label (\d+)-(\d+)/.exec(line);
    if (fresh && label) starts.add(Number(label[1]));
  }
  return starts;
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  if (!dumpIsBuilt()) return 0;
  unpack(path.join(DATA, "babel-parser-fixtures.tar.xz"), SUITE);
  const jobs = [];
  for (const fixture of fixtures(FIXTURES, "", {})) {
    if (args.filter && !fixture.rel.startsWith(args.filter)) continue;
    const p = plan(fixture);
    if (p.skip) continue;
    jobs.push({ rel: fixture.rel, path: fixture.input, args: p.args, fixture, reject: expectsRejection(fixture) });
  }
  const plain = await runBatch(DUMP, jobs, path.join(OUT, "semantic-babel-plain"));
  const semantic = await runBatch(DUMP, jobs.map((j) => ({ ...j, args: [...j.args, "--semantic"] })),
                                  path.join(OUT, "semantic-babel"));

  const exceptions = [];
  const failures = [];
  let valid = 0;
  let validClean = 0;
  let invalid = 0;
  let byParser = 0;
  let bySemantic = 0;
  for (const job of jobs) {
    const p = plain.get(job.path);
    const s = semantic.get(job.path);
    if (!job.reject) {
      valid++;
      if (p?.status !== "ok") continue;  // the parser's matter (the babel suite of make conformance)
      if (s?.status === "ok") {
        validClean++;
        continue;
      }
      if (job.fixture.options.sourceType === "commonjs") {
        exceptions.push([job.rel, "a CommonJS module is a function body; the analysis knows no such source type and sees a script"]);
        continue;
      }
      if (job.args.includes("ts") || job.args.includes("tsx") || job.args.includes("dts")) {
        const ours = semanticLabelStarts(job);
        const same = typescriptDiagnostics(job.path).filter((d) => ours.has(d.start));
        if (same.length > 0) {
          const codes = [...new Set(same.map((d) => `TS${d.code}`))].sort().join(", ");
          exceptions.push([`${job.rel} (${codes})`,
                           "TypeScript reports an error where we do; @babel/parser checks none of its program rules"]);
          continue;
        }
      }
      failures.push(`${job.rel}\t${job.args.join(" ")}\tvalid, but: ${s?.message} ${s?.span ?? ""}`);
      continue;
    }
    invalid++;
    if (p?.status === "error") {
      byParser++;
      continue;
    }
    if (s?.status === "error") {
      bySemantic++;
      continue;
    }
    const expected = expectedError(job.fixture);
    const reason = EXPECTED_ERRORS.find(([pattern]) => pattern.test(expected));
    if (reason) exceptions.push([job.rel, reason[1]]);
    else failures.push(`${job.rel}\t${job.args.join(" ")}\texpected an error: ${expected}`);
  }

  const summary = [
    `@babel/parser fixtures with --semantic: ${jobs.length} inputs`,
    `valid: ${valid}, of which ${validClean} without error with --semantic ` +
      `(${valid - validClean} with an error: parser errors and the exceptions below)`,
    `invalid: ${invalid}: ${byParser} rejected by the parser, ${bySemantic} only by the analysis, ` +
      `${invalid - byParser - bySemantic} accepted`,
  ];
  console.log(summary.join("\n"));

  if (!args.filter) writeReasonSnapshot(SNAPSHOT, summary, exceptions, { sortReasons: true });
  mkdirSync(OUT, { recursive: true });
  const file = path.join(OUT, "semantic-babel-failures.txt");
  writeFileSync(file, failures.join("\n") + (failures.length ? "\n" : ""));
  console.log(`${failures.length} unexplained exceptions listed in ${path.relative(ROOT, file)}`);
  return failures.length ? 1 : 0;
}

main().then(
  (status) => process.exit(status),
  (error) => {
    console.log(`conformance: ${error.stack ?? error}`);
    process.exit(1);
  },
);
