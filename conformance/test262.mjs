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
import { readdirSync, readFileSync } from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";

import { DATA, OUT, dumpIsBuilt, parseArgs, report, run, unpack } from "./report.mjs";

const ARCHIVE = path.join(DATA, "test262-language.tar.xz");
const SUITE = path.join(OUT, "test262");

// Features whose syntax the parser does not take; their tests are skipped.
const UNSUPPORTED_FEATURES = new Set([]);
// The identifier tables are Unicode 17's.
const UNICODE_VERSION = 17;

export function* walk(dir) {
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) yield* walk(full);
    else if (entry.name.endsWith(".js")) yield full;
  }
}

// The YAML frontmatter between /*--- and ---*/: only the keys read here
// (flags, features, negative.phase), in their inline or block list forms.
export function frontmatter(text) {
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

export function skipReason(rel, meta) {
  if (rel.includes("_FIXTURE")) return "module fixture (not a test)";
  const unicode = /unicode-(\d+)\./.exec(path.basename(rel));
  if (unicode && Number(unicode[1]) > UNICODE_VERSION) return `Unicode ${unicode[1]} identifiers`;
  const feature = meta.features.find((f) => UNSUPPORTED_FEATURES.has(f));
  if (feature) return `feature ${feature}`;
  return null;
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  if (!dumpIsBuilt()) return;
  unpack(ARCHIVE, SUITE);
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
      tests.push({ rel, path: file, args: jobArgs, reject: meta.phase === "parse" });
    }
  }

  await report({
    title: "test262",
    unit: "files",
    columns: ["positive parse clean", "parse negatives rejected"],
    jobs: tests,
    skipped,
    depth: args.depth,
    tmp: "tmp",
    failuresFile: "failures.txt",
    // Every test is JavaScript: only the options after `--lang js`.
    shownArgs: (test) => test.args.slice(2).join(" "),
  });
}

// Run as a script; imported (by the ESTree comparison) it only lends its readers.
if (import.meta.url === pathToFileURL(process.argv[1]).href) run(main);
