// node --expose-gc bench/parsers.mjs ADDON [--readme README.md]: zyf's
// addon against the peers on real files of pinned npm packages. Per file,
// every road of ours (the JSON string, that string and JSON.parse, raw
// transfer into a buffer, and that with its reader to objects) and every
// peer that reads the language runs in turn within
// each round (so that a change of machine load falls on all alike), after
// warm-up runs; the table shows the median, MB/s of source and how many
// times zyf's JSON road each one takes. Then the peak RSS of each, parsing
// the largest file in a process of its own, and the first parseSync of a
// fresh process against the steady state after it (a tool that parses one
// file per process pays the cold arena's page faults). JSON.parse of our
// JSON text alone is timed too, the yardstick of the road to objects, and
// for the largest file that road is timed again against its yardstick and
// acorn in processes that load nothing else.
// Before each run the event loop turns once and the heap is collected, so
// that what the run before let go of is released, finalisers included.
// With --readme the ratios and the RSS go into the README between its
// bench markers; with --only NAME only that input of the table is timed.
import { execFileSync } from "node:child_process";
import { existsSync, readdirSync, readFileSync, statSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { writeSection } from "../tools/readme_section.mjs";

const require = createRequire(import.meta.url);
const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const DATA = path.join(ROOT, "build/bench-data");
const CORPORA = path.join(ROOT, "build/corpora");

const WARM_UP = 2;
const MIN_ROUNDS = 5;
const MAX_ROUNDS = 25;
const BUDGET_MS = 12_000;

// The files: { name, files (one, or a whole folder as one input), lang,
// sourceType }.
const INPUTS = [
  { name: "typescript.js", files: [path.join(DATA, "typescript.js")], lang: "js", sourceType: "script" },
  { name: "react-dom.development.js", files: [path.join(DATA, "react-dom.development.js")], lang: "js", sourceType: "script" },
  { name: "three.module.js", files: [path.join(DATA, "three.module.js")], lang: "js", sourceType: "module" },
  { name: "lodash.js", files: [path.join(DATA, "lodash.js")], lang: "js", sourceType: "script" },
  { name: "vue.js", files: [path.join(DATA, "vue.js")], lang: "js", sourceType: "script" },
  { name: "lib.dom.d.ts", files: [path.join(DATA, "lib.dom.d.ts")], lang: "dts", sourceType: "script" },
  { name: "@types/node (all .d.ts)", files: null, lang: "dts", sourceType: "unambiguous" },
  { name: "effect Effect.ts", files: [path.join(DATA, "Effect.ts")], lang: "ts", sourceType: "module" },
];

function definitionFiles(dir) {
  const out = [];
  for (const entry of readdirSync(dir, { withFileTypes: true }).sort((a, b) => a.name.localeCompare(b.name))) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) out.push(...definitionFiles(full));
    else if (entry.name.endsWith(".d.ts")) out.push(full);
  }
  return out;
}

// The rows that the road to objects alone runs again (objectsChild).
const OBJECTS = "zyf parseSync + JSON.parse";
const ALONE = "JSON.parse of zyf's JSON alone";
const ACORN = "acorn";

// Each parser as its users call it, to objects unless it says otherwise;
// `reads` says which inputs it takes. Loaded lazily, so that an RSS child
// loads only its own.
function parsers(addon) {
  const isTs = (input) => input.lang !== "js";
  return [
    {
      name: "zyf parseSync -> JSON string", ours: true, reads: () => true,
      load: () => require(addon),
      run: (zyf, text, file, input) => zyf.parseSync(file, text, { lang: input.lang, sourceType: input.sourceType }).program,
    },
    {
      name: OBJECTS, ours: true, reads: () => true,
      load: () => require(addon),
      run: (zyf, text, file, input) => JSON.parse(zyf.parseSync(file, text, { lang: input.lang, sourceType: input.sourceType }).program),
    },
    {
      // JSON.parse of the text as a caller holds it who has just read it:
      // a fresh string in V8's heap, decoded from UTF-8 bytes kept per
      // input, before each run and outside its timing. A string that has
      // lived through collections parses faster: V8 starts marking early
      // during the JSON.parse of a text of tens of megabytes made since the
      // last full collection (161 MB on typescript.js: 1,462 marking steps
      // against 455), and the road to objects always pays that. The bytes
      // are not a string of ours: held as our external string they would
      // count against the addon's allowance of uncounted external memory.
      name: ALONE, ours: true, reads: () => true,
      load: () => ({ zyf: require(addon), input: null, texts: new Map() }),
      prepare: (state, text, file, input) => {
        if (state.input !== input) Object.assign(state, { input, texts: new Map() });
        if (!state.texts.has(file)) {
          const program = state.zyf.parseSync(file, text, { lang: input.lang, sourceType: input.sourceType }).program;
          state.texts.set(file, Buffer.from(program, "utf8"));
        }
        return state.texts.get(file).toString("utf8");
      },
      run: (state, text, file, input, fresh) => JSON.parse(fresh),
    },
    {
      name: "zyf parseRawSync -> buffer", ours: true, reads: () => true,
      load: () => rawRoad(addon),
      run: (raw, text, file, input) => raw.parse(text, file, input),
    },
    {
      name: "zyf parseRawSync + reader", ours: true, reads: () => true,
      load: () => rawRoad(addon),
      run: (raw, text, file, input) => {
        raw.parse(text, file, input);
        return raw.read(text);
      },
    },
    {
      name: ACORN, reads: (input) => !isTs(input),
      load: () => require("acorn"),
      run: (acorn, text, file, input) => acorn.parse(text, { ecmaVersion: "latest", sourceType: input.sourceType }),
    },
    {
      name: "@babel/parser", reads: () => true,
      load: () => require("@babel/parser"),
      // Definition files export names that only their types declare.
      run: (babel, text, file, input) => babel.parse(text, {
        sourceType: input.sourceType,
        allowUndeclaredExports: input.lang !== "js",
        plugins: input.lang === "dts" ? [["typescript", { dts: true }]] : input.lang === "ts" ? ["typescript"] : [],
      }),
    },
    {
      name: "meriyah", reads: (input) => !isTs(input),
      load: () => require("meriyah"),
      run: (meriyah, text, file, input) => (input.sourceType === "module" ? meriyah.parseModule : meriyah.parseScript)(text, { next: true }),
    },
    {
      name: "typescript createSourceFile", reads: () => true,
      load: () => require("typescript"),
      run: (ts, text, file, input) => ts.createSourceFile(file, text, ts.ScriptTarget.Latest, false,
        input.lang === "js" ? ts.ScriptKind.JS : ts.ScriptKind.TS),
    },
    {
      name: "typescript-estree", reads: () => true,
      load: () => require("@typescript-eslint/typescript-estree"),
      run: (tsEstree, text, file) => tsEstree.parse(text, { filePath: file, range: true }),
    },
    {
      name: "@swc/core parseSync -> objects", reads: () => true,
      load: () => require("@swc/core"),
      run: (swc, text, file, input) => swc.parseSync(text, swcOptions(input)),
    },
    {
      name: "@swc/core native -> JSON string", reads: () => true,
      load: () => require("@swc/core/binding.js"),
      run: (binding, text, file, input) => binding.parseSync(text, Buffer.from(JSON.stringify(swcOptions(input))), file),
    },
  ];
}

// The raw road: one buffer for the process, at a multiple of 4 GiB inside
// 6 GiB of address space (its pages are taken only when touched). A run
// writes the source into it, as a caller must, then parses.
let raw = null;
let rawReader = null;  // napi/parser/raw/reader.mjs, imported before the first use
function rawRoad(addon) {
  if (raw) return raw;
  const zyf = require(addon);
  const { RAW_BUFFER_SIZE, readRawResult } = rawReader;
  const memory = new ArrayBuffer(2 ** 32 + RAW_BUFFER_SIZE);
  const buffer = new Uint8Array(memory, zyf.getBufferOffset(new Uint8Array(memory, 0, 1)), RAW_BUFFER_SIZE);
  const encoder = new TextEncoder();
  raw = {
    parse(text, file, input) {
      const { written } = encoder.encodeInto(text, buffer);
      zyf.parseRawSync(file, buffer, written, { lang: input.lang, sourceType: input.sourceType });
    },
    read: (text) => readRawResult(buffer, text),
  };
  return raw;
}

function swcOptions(input) {
  const isModule = input.sourceType === "unambiguous" ? "unknown" : input.sourceType === "module";
  if (input.lang === "js") return { syntax: "ecmascript", isModule };
  return { syntax: "typescript", dts: input.lang === "dts", isModule };
}

// ------------------------------------------------------------ measuring

function texts(input) {
  const files = input.files ?? definitionFiles(path.join(CORPORA, "types-node"));
  return files.map((file) => ({ file, text: readFileSync(file, "utf8") }));
}

const turn = () => new Promise((resolve) => setImmediate(resolve));

async function runOnce(parser, loaded, sources, input) {
  await turn();
  globalThis.gc?.();
  // What a run takes ready-made, outside its timing.
  const prepared = sources.map(({ file, text }) => parser.prepare?.(loaded, text, file, input));
  const t0 = performance.now();
  for (const [i, { file, text }] of sources.entries()) {
    try {
      parser.run(loaded, text, file, input, prepared[i]);
    } catch (error) {
      const where = sources.length > 1 ? ` (${path.relative(ROOT, file)})` : "";
      throw new Error(`${String(error.message).split("\n")[0]}${where}`);
    }
  }
  return performance.now() - t0;
}

const median = (list) => [...list].sort((a, b) => a - b)[list.length >> 1];

async function measure(input, all) {
  const sources = texts(input);
  const bytes = sources.reduce((n, s) => n + Buffer.byteLength(s.text), 0);
  const active = [];
  for (const parser of all) {
    if (!parser.reads(input)) continue;
    const loaded = parser.load();
    try {
      for (let i = 0; i < WARM_UP; i++) await runOnce(parser, loaded, sources, input);
      active.push({ parser, loaded, times: [] });
    } catch (error) {
      active.push({ parser, failed: String(error.message).split("\n")[0] });
    }
  }
  const begin = performance.now();
  for (let round = 0; round < MAX_ROUNDS; round++) {
    if (round >= MIN_ROUNDS && performance.now() - begin > BUDGET_MS) break;
    for (const a of active) if (!a.failed) a.times.push(await runOnce(a.parser, a.loaded, sources, input));
  }
  return { input, bytes, files: sources.length, rows: active.map((a) => ({ name: a.parser.name, ours: a.parser.ours, failed: a.failed, ms: a.failed ? null : median(a.times), rounds: a.times?.length })) };
}

// The peak RSS of one parser in a fresh process that parses the file once.
function peakRss(addon, name, file, input) {
  const out = execFileSync(process.execPath, ["--max-old-space-size=16000", fileURLToPath(import.meta.url), addon, "--rss", name, file, JSON.stringify(input)], { encoding: "utf8" });
  return Number(out.trim());
}

async function rssChild(addon, name, file, inputText) {
  const input = JSON.parse(inputText);
  if (name.includes("parseRawSync")) rawReader = await import("../napi/parser/raw/reader.mjs");
  const text = readFileSync(file, "utf8");
  if (name !== "node alone") {
    const parser = parsers(addon).find((p) => p.name === name);
    const loaded = parser.load();
    parser.run(loaded, text, file, input, parser.prepare?.(loaded, text, file, input));
  }
  // The high-water mark of this process's own memory: getrusage's maximum
  // would carry the parent's across the exec.
  const hwm = /VmHWM:\s+(\d+) kB/.exec(readFileSync("/proc/self/status", "utf8"));
  console.log(String(Number(hwm[1]) / 1024));
}

// The first parseSync of a fresh process and the median of the steady
// state after it, both in the same child; the median over a few children.
const FRESH_PROCESSES = 7;

function coldAndWarm(addon, file) {
  const code = `
    const zyf = require(${JSON.stringify(addon)});
    const text = require("node:fs").readFileSync(${JSON.stringify(file)}, "utf8");
    let t0 = performance.now();
    zyf.parseSync(${JSON.stringify(file)}, text).program;
    const cold = performance.now() - t0;
    const warm = [];
    for (let i = 0; i < 15; i++) {
      t0 = performance.now();
      zyf.parseSync(${JSON.stringify(file)}, text).program;
      warm.push(performance.now() - t0);
    }
    warm.sort((a, b) => a - b);
    console.log(JSON.stringify({ cold, warm: warm[warm.length >> 1] }));`;
  const runs = [];
  for (let i = 0; i < FRESH_PROCESSES; i++) {
    runs.push(JSON.parse(execFileSync(process.execPath, ["-e", code], { encoding: "utf8" })));
  }
  const mid = (key) => runs.map((r) => r[key]).sort((a, b) => a - b)[runs.length >> 1];
  return { cold: mid("cold"), warm: mid("warm") };
}

// The road to objects against its yardstick (JSON.parse of a fresh copy
// of the text) and acorn, the table's own rows, in fresh processes that
// load nothing else: in the table's process the peers' heaps move where
// V8's collections fall during the JSON.parse of a 160 MB string, so the
// same build's ratio there spread from 1.0 to 1.7x. Each child runs the
// three in turn as the table does; the ratios are medians of the rounds'
// pairs, the figures medians over the children.
const OBJECTS_PROCESSES = 3;
const OBJECTS_ROUNDS = 9;
// In the child: every round's times of the three rows, by name.
async function objectsChild(addon, inputText) {
  const input = JSON.parse(inputText);
  const sources = texts(input);
  const rows = parsers(addon).filter((p) => [OBJECTS, ALONE, ACORN].includes(p.name) && p.reads(input))
    .map((parser) => ({ parser, loaded: parser.load(), times: [] }));
  for (let round = 0; round < WARM_UP + OBJECTS_ROUNDS; round++) {
    for (const row of rows) {
      const ms = await runOnce(row.parser, row.loaded, sources, input);
      if (round >= WARM_UP) row.times.push(ms);
    }
  }
  console.log(JSON.stringify(Object.fromEntries(rows.map((r) => [r.parser.name, r.times]))));
}

function objectsAlone(addon, input) {
  const runs = [];
  for (let i = 0; i < OBJECTS_PROCESSES; i++) {
    const times = JSON.parse(execFileSync(process.execPath,
      ["--expose-gc", fileURLToPath(import.meta.url), addon, "--objects", JSON.stringify(input)], { encoding: "utf8" }));
    const pairs = (name) => times[OBJECTS].map((ms, k) => ms / times[name][k]);
    runs.push({
      objects: median(times[OBJECTS]), alone: median(times[ALONE]), acorn: times[ACORN] ? median(times[ACORN]) : null,
      perAlone: median(pairs(ALONE)), perAcorn: times[ACORN] ? median(pairs(ACORN)) : null,
    });
  }
  const over = (key) => (runs[0][key] === null ? null : median(runs.map((r) => r[key])));
  return { objects: over("objects"), alone: over("alone"), acorn: over("acorn"),
           perAlone: over("perAlone"), perAcorn: over("perAcorn"), spread: runs.map((r) => r.perAlone) };
}

// --------------------------------------------------------------- output

// Prints the road to objects in processes of its own; returns the line.
function printObjectsAlone(addon, input) {
  const road = objectsAlone(addon, input);
  const acorn = road.acorn === null ? "" :
    `, acorn ${fixed(road.acorn, 1, 0)} ms: objects / acorn ${fixed(road.perAcorn, 2, 0)}x`;
  const line = `The road to objects on ${input.name}, in ${OBJECTS_PROCESSES} processes that load nothing else: ` +
    `parseSync + JSON.parse ${fixed(road.objects, 1, 0)} ms, JSON.parse alone ${fixed(road.alone, 1, 0)} ms: ` +
    `objects / alone ${fixed(road.perAlone, 2, 0)}x (each process: ${road.spread.map((r) => r.toFixed(2)).join(", ")})${acorn}.`;
  console.log(line);
  return line;
}

const fixed = (value, digits, width) => value.toFixed(digits).padStart(width);

function printFile(m) {
  const ours = m.rows.find((r) => r.name === "zyf parseSync -> JSON string").ms;
  const files = m.files > 1 ? `${m.files} files, ` : "";
  console.log(`${m.input.name}: ${files}${(m.bytes / 1e6).toFixed(2)} MB`);
  console.log(`  ${"parser".padEnd(34)} ${"median ms".padStart(10)} ${"MB/s".padStart(8)} ${"x zyf".padStart(8)}`);
  for (const r of m.rows) {
    if (r.failed) {
      console.log(`  ${r.name.padEnd(34)} fails: ${r.failed}`);
      continue;
    }
    console.log(`  ${r.name.padEnd(34)} ${fixed(r.ms, 2, 10)} ${fixed(m.bytes / 1e3 / r.ms, 1, 8)} ${fixed(r.ms / ours, 2, 7)}x`);
  }
  const row = (name) => m.rows.find((r) => r.name === name && !r.failed);
  const objects = row(OBJECTS);
  const alone = row(ALONE);
  const swc = row("@swc/core native -> JSON string");
  if (objects && alone) console.log(`  zyf to objects / JSON.parse alone: ${(objects.ms / alone.ms).toFixed(2)}x`);
  if (swc) console.log(`  swc JSON / zyf JSON: ${(swc.ms / ours).toFixed(2)}x`);
}

const SHORT = {
  "zyf parseSync -> JSON string": "zyf JSON", "zyf parseSync + JSON.parse": "zyf + JSON.parse",
  "zyf parseRawSync -> buffer": "zyf raw", "zyf parseRawSync + reader": "zyf raw + reader",
  "typescript createSourceFile": "typescript", "@swc/core parseSync -> objects": "swc objects",
  "@swc/core native -> JSON string": "swc JSON", "JSON.parse of zyf's JSON alone": "JSON.parse alone",
};

function readmeTables(measured, rss, largest) {
  const names = parsers("").map((p) => p.name);
  const lines = [
    "How many times longer each peer takes than zyf's `parseSync` to a JSON string, per file: the",
    "median after warm-up, all parsers interleaved in one process (an empty cell: the parser does not",
    "read the language; zyf raw: the source written into the buffer and parseRawSync; swc JSON: its",
    "native binding's JSON text, without JSON.parse):",
    "",
    `| file | MB | zyf JSON MB/s | ${names.slice(1).map((n) => SHORT[n] ?? n).join(" | ")} |`,
    `|---|---:|---:|${names.slice(1).map(() => "---:").join("|")}|`,
  ];
  for (const m of measured) {
    const ours = m.rows.find((r) => r.name === names[0]).ms;
    const cells = names.slice(1).map((n) => {
      const r = m.rows.find((row) => row.name === n);
      return !r ? "" : r.failed ? "fails" : `${(r.ms / ours).toFixed(1)}x`;
    });
    lines.push(`| ${m.input.name} | ${(m.bytes / 1e6).toFixed(2)} | ${(m.bytes / 1e3 / ours).toFixed(0)} | ${cells.join(" | ")} |`);
  }
  const failures = measured.flatMap((m) => m.rows.filter((r) => r.failed).map((r) => `- ${SHORT[r.name] ?? r.name} fails on ${m.input.name}: ${r.failed}`));
  if (failures.length) lines.push("", ...failures);
  lines.push("", `Peak RSS parsing ${largest} once, each in its own process (MB):`, "",
    "| parser | peak RSS |", "|---|---:|");
  for (const [name, mb] of rss) lines.push(`| ${SHORT[name] ?? name} | ${mb.toFixed(0)} |`);
  return lines;
}

async function main() {
  const argv = process.argv.slice(2);
  const addon = argv[0] && path.resolve(argv[0]);
  if (!addon) {
    console.error("usage: node --expose-gc bench/parsers.mjs ADDON [--readme README.md | --only FILE-NAME]");
    process.exit(2);
  }
  if (argv[1] === "--rss") return rssChild(addon, argv[2], argv[3], argv[4]);
  if (argv[1] === "--objects") return objectsChild(addon, argv[2]);
  rawReader = await import("../napi/parser/raw/reader.mjs");
  const readme = argv[1] === "--readme" ? argv[2] : null;
  const only = argv[1] === "--only" ? argv[2] : null;
  const all = parsers(addon);
  const measured = [];
  for (const input of INPUTS.filter((i) => !only || i.name === only)) {
    for (const file of input.files ?? []) if (!existsSync(file)) throw new Error(`${file} is missing (bash bench/fetch.sh build/bench-data)`);
    const m = await measure(input, all);
    printFile(m);
    measured.push(m);
  }
  if (only) {
    if (measured[0]?.input.files?.length === 1) printObjectsAlone(addon, measured[0].input);
    return;
  }
  const largest = INPUTS.filter((i) => i.files?.length === 1)
    .map((i) => ({ input: i, size: statSync(i.files[0]).size })).sort((a, b) => b.size - a.size)[0].input;
  console.log(`peak RSS parsing ${largest.name} once, each in its own process:`);
  const rss = [];
  for (const name of ["node alone", ...all.filter((p) => p.reads(largest)).map((p) => p.name)]) {
    const mb = peakRss(addon, name, largest.files[0], largest);
    rss.push([name, mb]);
    console.log(`  ${name.padEnd(34)} ${fixed(mb, 0, 8)} MB`);
  }
  const road = printObjectsAlone(addon, largest);
  const { cold, warm } = coldAndWarm(addon, largest.files[0]);
  const fresh = `The first parseSync of a fresh process on ${largest.name}: ${fixed(cold, 1, 0)} ms, ` +
                `the steady state after it ${fixed(warm, 1, 0)} ms (${fixed(cold / warm, 1, 0)}x).`;
  console.log(fresh);
  if (readme) writeSection(readme, "bench", [...readmeTables(measured, rss, largest.name), "", road, "", fresh], { heading: "`make bench`" });
}

await main();
