// The test262 conformance report: parses every test of test/language and
// test/annexB with zyf-dump and counts, per folder, the positive tests that
// parse without error and the parse-phase negative tests that give an error.
// It is a report, not a gate: it always exits 0.
//
//   node conformance/test262.mjs [--filter PREFIX] [--depth N]
//
// PREFIX limits the run to the tests whose path under test/ starts with it
// (language/statements/for); N is the folder depth of the table (default 2).
// The failures and the skipped files are listed in build/conformance/failures.txt.
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { runBatch } from "./batch.mjs";

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const DATA = process.env.ZYF_CONFORMANCE_DATA ?? path.resolve(ROOT, "../shared/conformance");
const ARCHIVE = path.join(DATA, "test262-language.tar.xz");
const OUT = path.join(ROOT, "build/conformance");
const SUITE = path.join(OUT, "test262");
const DUMP = path.join(ROOT, "build/bin/zyf-dump");

// Features whose syntax the parser does not take; their tests are skipped.
const UNSUPPORTED_FEATURES = new Set([]);
// The identifier tables are Unicode 17's.
const UNICODE_VERSION = 17;

function parseArgs(argv) {
  const args = { filter: "", depth: 2 };
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === "--filter") args.filter = argv[++i] ?? "";
    else if (argv[i] === "--depth") args.depth = Number(argv[++i]) || 2;
  }
  return args;
}

function unpack() {
  const stamp = path.join(SUITE, ".unpacked");
  if (existsSync(stamp)) return;
  if (!existsSync(ARCHIVE)) {
    console.log(`conformance: ${ARCHIVE} not found (set ZYF_CONFORMANCE_DATA)`);
    process.exit(0);
  }
  mkdirSync(SUITE, { recursive: true });
  execFileSync("tar", ["-xJf", ARCHIVE, "-C", SUITE]);
  writeFileSync(stamp, "");
}

function* walk(dir) {
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) yield* walk(full);
    else if (entry.name.endsWith(".js")) yield full;
  }
}

// The YAML frontmatter between /*--- and ---*/: only the keys read here
// (flags, features, negative.phase), in their inline or block list forms.
function frontmatter(text) {
  const start = text.indexOf("/*---");
  const end = text.indexOf("---*/", start);
  const meta = { flags: [], features: [], phase: null };
  if (start < 0 || end < 0) return meta;
  const lines = text.slice(start + 5, end).split(/\r?\n/);
  let list = null;
  let inNegative = false;
  for (const line of lines) {
    const top = /^([A-Za-z]+):\s*(.*)$/.exec(line);
    if (top) {
      const [, key, value] = top;
      inNegative = key === "negative";
      list = null;
      if (key === "flags" || key === "features") {
        const inline = /^\[(.*)\]\s*$/.exec(value);
        if (inline) meta[key] = inline[1].split(",").map((s) => s.trim()).filter(Boolean);
        else if (value.trim() === "") list = key;
      }
      continue;
    }
    const item = /^\s+-\s*(\S+)\s*$/.exec(line);
    if (list && item) {
      meta[list].push(item[1]);
      continue;
    }
    const phase = /^\s+phase:\s*(\S+)/.exec(line);
    if (inNegative && phase) meta.phase = phase[1];
  }
  return meta;
}

function skipReason(rel, meta) {
  if (rel.includes("_FIXTURE")) return "module fixture (not a test)";
  const unicode = /unicode-(\d+)\./.exec(path.basename(rel));
  if (unicode && Number(unicode[1]) > UNICODE_VERSION) return `Unicode ${unicode[1]} identifiers`;
  const feature = meta.features.find((f) => UNSUPPORTED_FEATURES.has(f));
  if (feature) return `feature ${feature}`;
  return null;
}

function group(rel, depth) {
  return rel.split("/").slice(0, depth).join("/");
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  if (!existsSync(DUMP)) {
    console.log(`conformance: ${DUMP} is missing; run make build first`);
    return;
  }
  unpack();
  const testDir = path.join(SUITE, "test");
  const tests = [];
  const skipped = [];
  for (const top of ["language", "annexB"]) {
    for (const file of walk(path.join(testDir, top))) {
      const rel = path.relative(testDir, file).split(path.sep).join("/");
      if (args.filter && !rel.startsWith(args.filter)) continue;
      const meta = frontmatter(readFileSync(file, "utf8"));
      const reason = skipReason(rel, meta);
      if (reason) {
        skipped.push({ rel, reason });
        continue;
      }
      const module = meta.flags.includes("module");
      const jobArgs = ["--lang", "js", "--source-type", module ? "module" : "script"];
      if (!module && meta.flags.includes("onlyStrict") && !meta.flags.includes("raw")) {
        jobArgs.push("--use-strict");
      }
      tests.push({ rel, path: file, args: jobArgs, negative: meta.phase === "parse" });
    }
  }

  const started = Date.now();
  const results = await runBatch(DUMP, tests, path.join(OUT, "tmp"));
  const seconds = ((Date.now() - started) / 1000).toFixed(1);

  const rows = new Map();
  const failures = [];
  const total = { pos: 0, posOk: 0, neg: 0, negOk: 0 };
  for (const t of tests) {
    const r = results.get(t.path) ?? { status: "crash", message: "no result" };
    const key = group(t.rel, args.depth);
    if (!rows.has(key)) rows.set(key, { pos: 0, posOk: 0, neg: 0, negOk: 0 });
    const row = rows.get(key);
    let passed;
    if (t.negative) {
      passed = r.status === "error";
      row.neg++;
      total.neg++;
      if (passed) row.negOk++, total.negOk++;
    } else {
      passed = r.status === "ok";
      row.pos++;
      total.pos++;
      if (passed) row.posOk++, total.posOk++;
    }
    if (!passed) {
      const expected = t.negative ? "error" : "clean";
      const detail = r.status === "error" ? `${r.message} ${r.span ?? ""}` : r.status;
      failures.push(`${t.rel}\texpected ${expected}\t${t.args.slice(2).join(" ")}\t${detail}`);
    }
  }

  const pct = (a, b) => (b === 0 ? "     -" : `${((100 * a) / b).toFixed(1).padStart(5)}%`);
  const width = Math.max(24, ...[...rows.keys()].map((k) => k.length));
  console.log(`test262 (${tests.length} files, ${seconds} s)`);
  console.log(`${"folder".padEnd(width)}  ${"positive parse clean".padStart(21)}  ${"parse negatives rejected".padStart(25)}`);
  const line = (name, r) =>
    console.log(
      `${name.padEnd(width)}  ${`${r.posOk}/${r.pos}`.padStart(14)} ${pct(r.posOk, r.pos)}  ${`${r.negOk}/${r.neg}`.padStart(18)} ${pct(r.negOk, r.neg)}`,
    );
  for (const key of [...rows.keys()].sort()) line(key, rows.get(key));
  line("total", total);

  const reasons = new Map();
  for (const s of skipped) reasons.set(s.reason, (reasons.get(s.reason) ?? 0) + 1);
  for (const [reason, count] of reasons) console.log(`skipped: ${count} (${reason})`);

  mkdirSync(OUT, { recursive: true });
  const report = path.join(OUT, "failures.txt");
  writeFileSync(
    report,
    failures.join("\n") + (failures.length ? "\n" : "") +
      skipped.map((s) => `${s.rel}\tskipped\t${s.reason}`).join("\n") + (skipped.length ? "\n" : ""),
  );
  console.log(`${failures.length} failures listed in ${path.relative(ROOT, report)}`);
}

main().catch((error) => {
  console.log(`conformance: ${error.stack ?? error}`);
});
