// What the conformance reports share: where things are, their arguments, the
// unpacking of a suite's archive, and the report of a run: the table per
// folder, the skip counts and the list of failures.
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, writeFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { runBatch } from "./batch.mjs";

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
export const DATA = process.env.ZYF_CONFORMANCE_DATA ?? path.resolve(ROOT, "../shared/conformance");
export const OUT = path.join(ROOT, "build/conformance");
const DUMP = path.join(ROOT, "build/bin/zyf-dump");

// --filter PREFIX and --depth N.
export function parseArgs(argv) {
  const args = { filter: "", depth: 2 };
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === "--filter") args.filter = argv[++i] ?? "";
    else if (argv[i] === "--depth") args.depth = Number(argv[++i]) || 2;
  }
  return args;
}

// Whether zyf-dump is built; says so when it is not.
export function dumpIsBuilt() {
  if (existsSync(DUMP)) return true;
  console.log(`conformance: ${DUMP} is missing; run make build first`);
  return false;
}

// Unpacks `archive` into `suite` once; exits quietly when the archive is not
// there.
export function unpack(archive, suite) {
  const stamp = path.join(suite, ".unpacked");
  if (existsSync(stamp)) return;
  if (!existsSync(archive)) {
    console.log(`conformance: ${archive} not found (set ZYF_CONFORMANCE_DATA)`);
    process.exit(0);
  }
  mkdirSync(suite, { recursive: true });
  execFileSync("tar", ["-xJf", archive, "-C", suite]);
  writeFileSync(stamp, "");
}

// Parses every job with zyf-dump and prints, per folder (the first `depth`
// parts of a job's `rel`), how many of the jobs that should parse cleanly do
// and how many of those that should be rejected (`reject`) are; then the
// skipped inputs by reason. The failures and the skipped inputs are written
// to OUT/`failuresFile`.
//   jobs: [{ rel, path, args, reject }]; skipped: [{ rel, reason }]
//   title, unit: the first line, "TITLE (N UNIT, S s)"
//   columns: the headings of the two columns
//   shownArgs(job): the options a failure line shows
export async function report(options) {
  const { title, unit, columns, jobs, skipped, depth, tmp, failuresFile, shownArgs } = options;
  const started = Date.now();
  const results = await runBatch(DUMP, jobs, path.join(OUT, tmp));
  const seconds = ((Date.now() - started) / 1000).toFixed(1);

  const counts = () => ({ clean: 0, cleanOk: 0, reject: 0, rejectOk: 0 });
  const rows = new Map();
  const failures = [];
  const total = counts();
  for (const j of jobs) {
    const r = results.get(j.path) ?? { status: "crash", message: "no result" };
    const key = j.rel.split("/").slice(0, depth).join("/");
    if (!rows.has(key)) rows.set(key, counts());
    const row = rows.get(key);
    let passed;
    if (j.reject) {
      passed = r.status === "error";
      row.reject++, total.reject++;
      if (passed) row.rejectOk++, total.rejectOk++;
    } else {
      passed = r.status === "ok";
      row.clean++, total.clean++;
      if (passed) row.cleanOk++, total.cleanOk++;
    }
    if (!passed) {
      const detail = r.status === "error" ? `${r.message} ${r.span ?? ""}` : r.status;
      failures.push(`${j.rel}\texpected ${j.reject ? "error" : "clean"}\t${shownArgs(j)}\t${detail}`);
    }
  }

  const pct = (a, b) => (b === 0 ? "     -" : `${((100 * a) / b).toFixed(1).padStart(5)}%`);
  const width = Math.max(24, ...[...rows.keys()].map((k) => k.length));
  console.log(`${title} (${jobs.length} ${unit}, ${seconds} s)`);
  console.log(`${"folder".padEnd(width)}  ${columns[0].padStart(21)}  ${columns[1].padStart(25)}`);
  const line = (name, r) =>
    console.log(
      `${name.padEnd(width)}  ${`${r.cleanOk}/${r.clean}`.padStart(14)} ${pct(r.cleanOk, r.clean)}  ${`${r.rejectOk}/${r.reject}`.padStart(18)} ${pct(r.rejectOk, r.reject)}`,
    );
  for (const key of [...rows.keys()].sort()) line(key, rows.get(key));
  line("total", total);

  const reasons = new Map();
  for (const s of skipped) reasons.set(s.reason, (reasons.get(s.reason) ?? 0) + 1);
  for (const [reason, count] of [...reasons].sort((a, b) => b[1] - a[1])) {
    console.log(`skipped: ${count} (${reason})`);
  }

  mkdirSync(OUT, { recursive: true });
  const file = path.join(OUT, failuresFile);
  writeFileSync(
    file,
    failures.join("\n") + (failures.length ? "\n" : "") +
      skipped.map((s) => `${s.rel}\tskipped\t${s.reason}`).join("\n") + (skipped.length ? "\n" : ""),
  );
  console.log(`${failures.length} failures listed in ${path.relative(ROOT, file)}`);
}

// Runs a report's main function; an error is printed, never thrown, since a
// report does not fail.
export function run(main) {
  main().catch((error) => {
    console.log(`conformance: ${error.stack ?? error}`);
  });
}
