// Writes the lists of the corpus run (corpus_list.h): every source of the
// conformance suites and of the real-package corpora, each with the option
// bytes of the parses its kind allows, spread over SHARDS lists of about
// equal cost, which `zyf-fuzz-replay pipeline --list` runs as ctest tests.
//
//   node fuzz/corpus.mjs OUT_DIR SHARDS
//
// test262's language and annexB tests in each form their flags allow (a
// module; a sloppy script, and a strict one with the directive put first),
// its module fixtures as modules; @babel/parser's fixtures, also those the
// conformance suites skip, with the language and options they name; the
// benchmark files and the TypeScript corpora of build/corpora (fetched here
// when missing). Each form is parsed twice: with parentheses preserved, and
// without them but with the patterns of regular expressions read.
// The lists are OUT_DIR/shard-N.list (N from 0); OUT_DIR/figures.txt gives
// the totals.
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";

import { fixtures } from "../conformance/babel.mjs";
import { BENCH_DATA, CORPORA, DATA, OUT, fetchPackages, files, packageFiles, test262Forms, test262Tests }
  from "../conformance/inputs.mjs";
import { unpack } from "../conformance/report.mjs";
import { babelFixtureOptions, optionByte } from "./seeds.mjs";

const [outDir, shardArg] = process.argv.slice(2);
const shards = Number(shardArg);
if (!outDir || !Number.isInteger(shards) || shards < 1) {
  console.error("usage: node fuzz/corpus.mjs OUT_DIR SHARDS");
  process.exit(2);
}

// Parse options -> the option bytes of the two parses of each form.
function bytesOf(options) {
  return [
    optionByte({ ...options, preserveParens: true, regexPatterns: false }),
    optionByte({ ...options, preserveParens: false, regexPatterns: true }),
  ];
}

const entries = [];
function add(file, options, form = "as-is") {
  entries.push({ file, form, bytes: bytesOf(options) });
}

for (const test of test262Tests()) {
  if (test.rel.includes("_FIXTURE")) {
    add(test.file, { sourceType: "module" });
    continue;
  }
  for (const form of test262Forms(test.meta)) {
    if (form === "module") add(test.file, { sourceType: "module" });
    else add(test.file, { sourceType: "script" }, form === "strict" ? "use-strict" : "as-is");
  }
}

const babelArchive = path.join(DATA, "babel-parser-fixtures.tar.xz");
if (!existsSync(babelArchive)) throw new Error(`${babelArchive} not found (set ZYF_CONFORMANCE_DATA to the folder that holds it)`);
unpack(babelArchive, path.join(OUT, "babel"));
const babel = path.join(OUT, "babel/packages/babel-parser/test/fixtures");
for (const fixture of fixtures(babel, "", {})) add(fixture.input, babelFixtureOptions(fixture.input, fixture.options));

fetchPackages();
for (const { file, options } of packageFiles()) add(file, options);
add(path.join(BENCH_DATA, "Effect.ts"), { lang: "ts", sourceType: "module" });
// typescript's lib.*.d.ts (lib.dom.d.ts of the benchmark among them),
// @types/node and the .ts/.tsx sources of rxjs, effect, zod and query-core.
const isDeclaration = (name) => /\.d\.[mc]?ts$/.test(name);
for (const file of files(CORPORA, (name) => /\.([mc]?ts|tsx)$/.test(name))) {
  const lang = isDeclaration(file) ? "dts" : file.endsWith(".tsx") ? "tsx" : "ts";
  add(file, { lang, sourceType: "unambiguous" });
}

// The heaviest entries first, each to the lightest list so far; an entry
// costs its bytes per parse and a little for the parse itself. A file of a
// megabyte or more costs about four times as much per byte under the
// sanitizers (typescript.js takes most of a minute per parse there), and
// gives one entry per parse, so that its parses run side by side.
const PARSE_COST = 4096;
const SPLIT_BYTES = 1 << 20;
const LARGE_FILE_WEIGHT = 4;
const lists = Array.from({ length: shards }, () => ({ cost: 0, lines: [] }));
let bytes = 0;
let parses = 0;
const costed = entries.flatMap((entry) => {
  const size = readFileSync(entry.file).length;
  bytes += size * entry.bytes.length;
  parses += entry.bytes.length;
  const parts = size >= SPLIT_BYTES ? entry.bytes.map((b) => [b]) : [entry.bytes];
  const weight = size >= SPLIT_BYTES ? LARGE_FILE_WEIGHT : 1;
  return parts.map((part) => ({ ...entry, bytes: part, cost: (size * weight + PARSE_COST) * part.length }));
});
costed.sort((a, b) => b.cost - a.cost || a.file.localeCompare(b.file) || a.form.localeCompare(b.form) ||
  a.bytes[0] - b.bytes[0]);
for (const entry of costed) {
  const list = lists.reduce((least, l) => (l.cost < least.cost ? l : least));
  list.cost += entry.cost;
  list.lines.push(`${entry.bytes.join(",")}\t${entry.form}\t${entry.file}`);
}

mkdirSync(outDir, { recursive: true });
lists.forEach((list, i) => writeFileSync(path.join(outDir, `shard-${i}.list`), `${list.lines.sort().join("\n")}\n`));
const figures = `${new Set(entries.map((e) => e.file)).size} files, ${entries.length} forms, ${parses} parses, ` +
  `${(bytes / 1e6).toFixed(1)} MB parsed, in ${shards} lists\n`;
writeFileSync(path.join(outDir, "figures.txt"), figures);
console.log(`fuzz corpus: ${figures.trim()}`);
