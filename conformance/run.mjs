// make conformance: every suite through the addon's public functions, in a
// few worker processes; each suite's snapshot is rewritten under
// conformance/snapshots/ and the run fails when one differs from what was
// there (on a fresh clone: the committed one). The totals also go to the
// README, between its conformance markers, and a change there fails the
// run as well.
//
//   node conformance/run.mjs [--suite NAME]... [--filter PREFIX]
//
// NAME is a module under suites/ (all by default, SUITES below). PREFIX keeps
// the cases whose id starts with it (test262/language/statements/for,
// babel/jsx, npm/); a filtered run writes its snapshots to
// build/conformance/snapshots/ and never fails on them.
import { spawn } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { availableParallelism } from "node:os";
import path from "node:path";

import { fetchPackages, OUT } from "./inputs.mjs";
import { runCases } from "./pool.mjs";
import { changedLines, summarise } from "./snapshot.mjs";
import { writeSection } from "../tools/readme_section.mjs";
import { ADDON, ROOT } from "./zyf.mjs";

// In this order in the output and the README.
export const SUITES = ["test262", "babel", "estree-acorn", "estree-typescript-estree", "module-record", "npm", "napi",
  "semantic-test262", "semantic-babel"];
const SNAPSHOTS = path.join(ROOT, "conformance/snapshots");

// Runners of their own whose results are checked the same way in a whole
// run: each rewrites its committed snapshots (if any) and fails on what its
// own reasons do not explain. The raw road is compared with the JSON road
// over every source.
const BENCH_FILES = ["typescript.js", "react-dom.development.js", "three.module.js", "lodash.js", "lib.dom.d.ts",
  "Effect.ts", "vue.js", "jquery.js"].map((name) => path.join(ROOT, "build/bench-data", name));
const REPORTS = [
  { name: "raw transfer against parseSync", snapshots: [],
    runs: [["--max-old-space-size=8000", "napi/parser/scripts/raw_sources.mjs", ADDON, ...BENCH_FILES]],
    totals: (output) => figures(/^(\d+) passed, \d+ failed \((\d+) parses/m, output,
                                "raw transfer = parseSync, every source in both flavours: equal") },
];

function figures(pattern, text, label) {
  const match = pattern.exec(text ?? "");
  return match ? [{ label, pass: Number(match[1]), total: Number(match[2]) }] : [];
}

function parseArgs(argv) {
  const args = { suites: [], filter: "" };
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === "--suite") args.suites.push(argv[++i]);
    else if (argv[i] === "--filter") args.filter = argv[++i] ?? "";
    else throw new Error(`unknown argument ${argv[i]}`);
  }
  for (const name of args.suites) if (!SUITES.includes(name)) throw new Error(`no suite ${name} (${SUITES.join(", ")})`);
  if (args.suites.length === 0) args.suites = SUITES;
  return args;
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  if (!existsSync(ADDON)) throw new Error(`${ADDON} is not built (make build)`);
  const started = Date.now();
  fetchPackages();

  const suites = [];
  const all = [];
  for (const name of args.suites) {
    const suite = await import(`./suites/${name}.mjs`);
    const cases = suite.cases({ filter: args.filter });
    suites.push({ name, suite, cases, offset: all.length });
    all.push(...cases);
  }
  const workers = availableParallelism();
  const results = await runCases(all, { workers });
  const seconds = ((Date.now() - started) / 1000).toFixed(0);

  const folder = args.filter ? path.join(OUT, "snapshots") : SNAPSHOTS;
  mkdirSync(folder, { recursive: true });
  const changed = [];
  const table = [];
  for (const { name, suite, cases, offset } of suites) {
    const mine = results.slice(offset, offset + cases.length);
    // A suite writes one snapshot in the common form, or its own (a list).
    const written = suite.report?.(cases, mine) ?? [{ snapshot: suite.snapshot, ...summarise(suite, cases, mine) }];
    for (const summary of written) {
      const file = path.join(folder, summary.snapshot);
      const before = existsSync(file) ? readFileSync(file, "utf8") : "";
      writeFileSync(file, summary.text);
      console.log(summary.text.split("\n").slice(0, summary.head ?? summary.totals.length + 2).join("\n"));
      if (before !== summary.text) {
        changed.push(path.basename(summary.snapshot, ".txt"));
        console.log(`  ${path.relative(ROOT, file)} changed:`);
        for (const line of changedLines(before, summary.text)) console.log(`    ${line}`);
      }
      // What a suite's own reasons do not explain, and its snapshot does not
      // list, fails the run by itself.
      if (summary.unexplained) {
        const list = path.join(OUT, `${path.basename(summary.snapshot, ".txt")}-failures.txt`);
        mkdirSync(OUT, { recursive: true });
        writeFileSync(list, summary.unexplained.map((line) => `${line}\n`).join(""));
        console.log(`${summary.unexplained.length} unexplained, listed in ${path.relative(ROOT, list)}`);
        if (summary.unexplained.length > 0) changed.push(`${name} (${summary.unexplained.length} unexplained)`);
      }
      console.log("");
      table.push({ label: summary.label ?? suite.label, groups: suite.groups ?? {}, totals: summary.totals });
    }
  }
  console.log(`${all.length} cases in ${seconds} s on ${workers} workers`);

  if (args.filter) return 0;
  if (args.suites === SUITES) {
    // After the pool: beside it, the reports only slow it down and add to
    // its memory.
    const { changed: failed, rows } = reportResults(await startReports());
    changed.push(...failed);
    table.push(...rows.map((row) => ({ label: row.label, groups: {}, totals: [{ ...row, name: null }] })));
  }
  // The README's totals are a snapshot too: they change with the others.
  if (args.suites === SUITES &&
      writeSection(path.join(ROOT, "README.md"), "conformance", conformanceTable(table),
                   { heading: "`make conformance`", onlyWhenChanged: true })) {
    changed.push("README.md's totals");
  }
  if (changed.length === 0) return 0;
  console.log(`snapshots changed: ${changed.join(", ")}; review the change and commit conformance/snapshots/ and README.md`);
  return 1;
}

// Starts REPORTS side by side (each its runs in turn); resolves when all
// have ended.
function startReports() {
  return Promise.all(REPORTS.map(async (report) => {
    const files = report.snapshots.map((name) => path.join(SNAPSHOTS, name));
    const before = files.map((file) => (existsSync(file) ? readFileSync(file, "utf8") : ""));
    const started = Date.now();
    let output = "";
    let failed = false;
    for (const args of report.runs) {
      const status = await new Promise((resolve) => {
        const child = spawn(process.execPath, args, { cwd: ROOT, stdio: ["ignore", "pipe", "pipe"] });
        child.stdout.on("data", (text) => (output += text));
        child.stderr.on("data", (text) => (output += text));
        child.on("close", resolve);
      });
      failed ||= status !== 0;
    }
    return { report, files, before, output, failed, seconds: ((Date.now() - started) / 1000).toFixed(0) };
  }));
}

// Prints each report's output; returns the names of those that failed or
// whose snapshots changed, and their rows of the README's table.
function reportResults(finished) {
  const changed = [];
  const rows = [];
  for (const { report, files, before, output, failed, seconds } of finished) {
    rows.push(...(report.totals?.(output, files.map((file) => (existsSync(file) ? readFileSync(file, "utf8") : ""))) ?? []));
    console.log(`\n${report.name} (${seconds} s):`);
    process.stdout.write(output);
    files.forEach((file, i) => {
      const after = existsSync(file) ? readFileSync(file, "utf8") : "";
      if (after === before[i]) return;
      changed.push(path.basename(file, ".txt"));
      console.log(`  ${path.relative(ROOT, file)} changed:`);
      for (const line of changedLines(before[i], after)) console.log(`    ${line}`);
    });
    if (failed) changed.push(`${report.name} (failed)`);
  }
  return { changed, rows };
}

// The README's table: one row per group of each suite.
function conformanceTable(table) {
  const rows = [
    "Cases passed per suite, each through `parseSync` (conformance/README.md says what each compares;",
    "conformance/snapshots/ lists every failing case by cause):",
    "",
    "| suite | cases | passed | |",
    "|---|---:|---:|---:|",
  ];
  for (const { label, groups, totals } of table) {
    for (const t of totals) {
      const pct = t.total ? `${((100 * t.pass) / t.total).toFixed(2)}%` : "-";
      const name = t.name === null ? label : `${label}, ${t.name}: ${groups[t.name] ?? "pass"}`;
      rows.push(`| ${name} | ${t.total} | ${t.pass} | ${pct} |`);
    }
  }
  return rows;
}

main().then(
  (status) => process.exit(status),
  (error) => {
    console.log(`conformance: ${error.stack ?? error}`);
    process.exit(2);
  },
);
