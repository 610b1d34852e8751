// node --expose-gc bench/parsers.mjs ADDON [--readme README.md]: zyf's
// addon against the peers on real files of pinned npm packages, and on two
// sets of many small files (a package's sources, JavaScript and
// TypeScript). Per input, every road of ours (the JSON string, all four
// fields of the result, one `await parse()` at a time, the JSON string and
// JSON.parse, raw transfer into a buffer, and that with its reader to
// objects) and every peer that reads the language (meriyah and seafox also
// with the positions our nodes always carry) runs in turn within each
// round (so that a change of machine load falls on all alike), after
// warm-up runs; the table shows the median, MB/s of source and how many
// times zyf's JSON road each one takes. From the same runs: each road's
// MB/s on the sets against the large files of their language, and the raw
// road with its reader against the fastest peer with positions; then each
// road's MB/s on copies of one file joined, by size; `parse` and `parseRaw`
// with 4 calls in flight against 1, on 4 pinned cores. Then the peak RSS of each, parsing
// the largest file in a process of its own, and the first parseSync of a
// fresh process against the steady state after it (a tool that parses one
// file per process pays the cold arena's page faults). JSON.parse of our
// JSON text alone is timed too, the yardstick of the road to objects, and
// for the largest file that road is timed again against its yardstick and
// acorn in processes that load nothing else.
// Before each run the event loop turns once and the heap is collected, so
// that what the run before let go of is released, finalisers included.
// With --readme the ratios and the RSS go into the README between its
// bench markers; with --only NAME only that input of the table is timed,
// with --sizes only the joined copies, with --in-flight only `parse` and
// `parseRaw` with 4 calls in flight against 1, on 4 cores (printInFlight).
import { execFileSync } from "node:child_process";
import { existsSync, readdirSync, readFileSync, statSync } from "node:fs";
import os from "node:os";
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
  // The sets (bench/fetch.sh keeps their files of 2 to 20 KB); each file's
  // language follows its extension.
  { name: "eslint lib/ (many small files)", set: "eslint-lib", lang: "js", sourceType: "script" },
  { name: "tldraw src/ (many small files)", set: "tldraw-src", lang: "ts", sourceType: "module" },
];

// The files under `dir` whose names end in one of `endings`, in a fixed order.
function filesUnder(dir, endings) {
  const out = [];
  for (const entry of readdirSync(dir, { withFileTypes: true }).sort((a, b) => a.name.localeCompare(b.name))) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) out.push(...filesUnder(full, endings));
    else if (endings.some((e) => entry.name.endsWith(e))) out.push(full);
  }
  return out;
}

function inputFiles(input) {
  if (input.files) return input.files;
  if (input.set) {
    const dir = path.join(DATA, input.set);
    if (!existsSync(dir)) throw new Error(`${dir} is missing (bash bench/fetch.sh build/bench-data)`);
    return filesUnder(dir, input.lang === "js" ? [".js"] : [".ts", ".tsx"]);
  }
  return filesUnder(path.join(CORPORA, "types-node"), [".d.ts"]);
}

// The input as one file of it is parsed: a .tsx file of a TypeScript set
// is TSX.
const fileInput = (input, file) => (input.lang === "ts" && file.endsWith(".tsx") ? { ...input, lang: "tsx" } : input);

// The rows that the road to objects alone runs again (objectsChild).
const OBJECTS = "zyf parseSync + JSON.parse";
const ALONE = "JSON.parse of zyf's JSON alone";
const ACORN = "acorn";
// The roads whose MB/s the sets and the sizes compare, and the peers with
// positions that the raw road with its reader is held against.
const JSON_TEXT = "zyf parseSync -> JSON string";
const ALL_FIELDS = "zyf parseSync, all four fields";
const AWAIT_PARSE = "zyf await parse() -> JSON string";
const RAW = "zyf parseRawSync -> buffer";
const RAW_READER = "zyf parseRawSync + reader";
const ROADS = [JSON_TEXT, ALL_FIELDS, AWAIT_PARSE, RAW, RAW_READER];
const MERIYAH_POSITIONS = "meriyah, positions";
const SEAFOX_POSITIONS = "seafox, positions";

// Each parser as its users call it, to objects unless it says otherwise;
// `reads` says which inputs it takes. Loaded lazily, so that an RSS child
// loads only its own.
function parsers(addon) {
  const isTs = (input) => input.lang !== "js";
  const options = (input) => ({ lang: input.lang, sourceType: input.sourceType });
  return [
    {
      name: JSON_TEXT, ours: true, reads: () => true,
      load: () => require(addon),
      run: (zyf, text, file, input) => zyf.parseSync(file, text, options(input)).program,
    },
    {
      name: ALL_FIELDS, ours: true, reads: () => true,
      load: () => require(addon),
      run: (zyf, text, file, input) => {
        const result = zyf.parseSync(file, text, options(input));
        return [result.program, result.comments, result.module, result.errors];
      },
    },
    {
      // One call in flight at a time, as a tool that awaits each file does.
      name: AWAIT_PARSE, ours: true, reads: () => true,
      load: () => require(addon),
      run: async (zyf, text, file, input) => (await zyf.parse(file, text, options(input))).program,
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
      name: RAW, ours: true, reads: () => true,
      load: () => rawRoad(addon),
      run: (raw, text, file, input) => raw.parse(text, file, input),
    },
    {
      name: RAW_READER, ours: true, reads: () => true,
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
      // Definition files export names that only their types declare;
      // TypeScript sources may use decorators.
      run: (babel, text, file, input) => babel.parse(text, {
        sourceType: input.sourceType,
        allowUndeclaredExports: input.lang !== "js",
        plugins: input.lang === "dts" ? [["typescript", { dts: true }]] : input.lang === "ts" ? ["typescript", "decorators"]
          : input.lang === "tsx" ? ["typescript", "jsx", "decorators"] : [],
      }),
    },
    {
      name: "meriyah", reads: (input) => !isTs(input),
      load: () => require("meriyah"),
      run: (meriyah, text, file, input) => (input.sourceType === "module" ? meriyah.parseModule : meriyah.parseScript)(text, { next: true }),
    },
    {
      // start and end on every node (and a range array beside them).
      name: MERIYAH_POSITIONS, reads: (input) => !isTs(input),
      load: () => require("meriyah"),
      run: (meriyah, text, file, input) => (input.sourceType === "module" ? meriyah.parseModule : meriyah.parseScript)(text, { next: true, ranges: true }),
    },
    {
      name: "seafox", reads: (input) => !isTs(input),
      load: () => require("seafox"),
      run: (seafox, text, file, input) => (input.sourceType === "module" ? seafox.parseModule : seafox.parseScript)(text),
    },
    {
      // Its one option for positions gives start and end with lines and columns.
      name: SEAFOX_POSITIONS, reads: (input) => !isTs(input),
      load: () => require("seafox"),
      run: (seafox, text, file, input) => (input.sourceType === "module" ? seafox.parseModule : seafox.parseScript)(text, { loc: true }),
    },
    {
      name: "typescript createSourceFile", reads: () => true,
      load: () => require("typescript"),
      run: (ts, text, file, input) => ts.createSourceFile(file, text, ts.ScriptTarget.Latest, false,
        input.lang === "js" ? ts.ScriptKind.JS : input.lang === "tsx" ? ts.ScriptKind.TSX : ts.ScriptKind.TS),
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

// A raw-transfer buffer at a multiple of 4 GiB inside 6 GiB of address
// space (its pages are taken only when touched).
function rawBuffer(zyf) {
  const { RAW_BUFFER_SIZE } = rawReader;
  const memory = new ArrayBuffer(2 ** 32 + RAW_BUFFER_SIZE);
  return new Uint8Array(memory, zyf.getBufferOffset(new Uint8Array(memory, 0, 1)), RAW_BUFFER_SIZE);
}

// The raw road: one buffer for the process. A run writes the source into
// it, as a caller must, then parses.
let raw = null;
let rawReader = null;  // napi/parser/raw/reader.mjs, imported before the first use
function rawRoad(addon) {
  if (raw) return raw;
  const zyf = require(addon);
  const { readRawResult } = rawReader;
  const buffer = rawBuffer(zyf);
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
  return { syntax: "typescript", dts: input.lang === "dts", tsx: input.lang === "tsx", decorators: true, isModule };
}

// ------------------------------------------------------------ measuring

function texts(input) {
  const sources = inputFiles(input).map((file) => ({ file, text: readFileSync(file, "utf8"), input: fileInput(input, file) }));
  if (input.joined) sources[0].text = Array(input.joined).fill(sources[0].text).join("\n");
  return sources;
}

const turn = () => new Promise((resolve) => setImmediate(resolve));

async function runOnce(parser, loaded, sources, input) {
  await turn();
  globalThis.gc?.();
  // What a run takes ready-made, outside its timing.
  const prepared = sources.map(({ file, text, input }) => parser.prepare?.(loaded, text, file, input));
  const t0 = performance.now();
  for (const [i, { file, text, input }] of sources.entries()) {
    try {
      const done = parser.run(loaded, text, file, input, prepared[i]);
      if (done instanceof Promise) await done;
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
  return { input, bytes, files: sources.length, rows: active.map((a) => ({
    name: a.parser.name, ours: a.parser.ours, failed: a.failed, ms: a.failed ? null : median(a.times), rounds: a.times?.length,
    min: a.failed ? null : Math.min(...a.times), max: a.failed ? null : Math.max(...a.times),
  })) };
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
    await parser.run(loaded, text, file, input, parser.prepare?.(loaded, text, file, input));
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

// ------------------------------------------------------------ in flight

// `parse` and `parseRaw` with 4 calls in flight against 1, in a child
// process that `taskset` binds to 4 cores (the four of this process's
// cores that were idlest over a short look at /proc/stat), with the
// host's worker pool at its default of 4 threads: the JavaScript thread,
// the 4 workers and V8's own threads all share those 4 cores. A large file
// is parsed 8 times per run, a set once file by file; every round runs
// the four rows in turn, and a ratio is the median of the rounds' pairs
// (1 in flight / 4 in flight), with the smallest and largest pair. The
// line says how busy the cores were just before: on a shared machine the
// idlest may not be idle, and then the ratios say little.
const IN_FLIGHT = 4;
const IN_FLIGHT_INPUTS = ["typescript.js", "eslint lib/ (many small files)", "tldraw src/ (many small files)"];
const IN_FLIGHT_COPIES = 8;
const IN_FLIGHT_ROUNDS = 9;

// The `count` cores of this process's own that were least busy over 200 ms,
// each with how busy it was (0 to 1).
function idlestCores(count) {
  const allowed = new Set();
  const mask = /Cpus_allowed_list:\s+(\S+)/.exec(readFileSync("/proc/self/status", "utf8"))[1];
  for (const part of mask.split(",")) {
    const [a, b = a] = part.split("-").map(Number);
    for (let c = a; c <= b; c++) allowed.add(c);
  }
  const busy = () => new Map(readFileSync("/proc/stat", "utf8").split("\n").filter((l) => /^cpu\d/.test(l)).map((l) => {
    const [name, ...ticks] = l.split(/\s+/);
    const t = ticks.map(Number);
    return [Number(name.slice(3)), { idle: t[3] + t[4], total: t.reduce((x, y) => x + y, 0) }];
  }));
  const before = busy();
  execFileSync("sleep", ["0.2"]);
  const after = busy();
  return [...allowed].filter((c) => before.has(c) && after.has(c)).map((c) => {
    const total = after.get(c).total - before.get(c).total;
    return { c, load: total === 0 ? 0 : 1 - (after.get(c).idle - before.get(c).idle) / total };
  }).sort((x, y) => x.load - y.load).slice(0, count).sort((x, y) => x.c - y.c);
}

// Runs `jobs` (functions returning a promise) with at most `width` in flight.
async function inFlight(jobs, width) {
  let next = 0;
  const lane = async () => {
    while (next < jobs.length) await jobs[next++]();
  };
  await Promise.all(Array.from({ length: width }, lane));
}

// In the child: every round's times of the four rows, per input.
async function inFlightChild(addon) {
  const zyf = require(addon);
  // One buffer per call in flight: a buffer is claimed by one parse at a time.
  const free = Array.from({ length: IN_FLIGHT }, () => rawBuffer(zyf));
  const encoder = new TextEncoder();
  const options = (input) => ({ lang: input.lang, sourceType: input.sourceType });
  const roads = {
    parse: async ({ file, text, input }) => (await zyf.parse(file, text, options(input))).program,
    parseRaw: async ({ file, text, input }) => {
      const buffer = free.pop();
      try {
        const { written } = encoder.encodeInto(text, buffer);
        await zyf.parseRaw(file, buffer, written, options(input));
      } finally {
        free.push(buffer);
      }
    },
  };
  const out = [];
  for (const name of IN_FLIGHT_INPUTS) {
    const input = INPUTS.find((i) => i.name === name);
    let sources = texts(input);
    if (sources.length === 1) sources = Array(IN_FLIGHT_COPIES).fill(sources[0]);
    const rows = Object.keys(roads).flatMap((road) => [1, IN_FLIGHT].map((width) => ({ road, width, times: [] })));
    for (let round = 0; round < WARM_UP + IN_FLIGHT_ROUNDS; round++) {
      for (const r of rows) {
        await turn();
        globalThis.gc?.();
        const t0 = performance.now();
        await inFlight(sources.map((s) => () => roads[r.road](s)), r.width);
        if (round >= WARM_UP) r.times.push(performance.now() - t0);
      }
    }
    out.push({ name, bytes: sources.reduce((n, s) => n + Buffer.byteLength(s.text), 0), files: sources.length, rows });
  }
  console.log(JSON.stringify(out));
}

// Prints each road's ratio of 4 in flight to 1; returns the lines.
function printInFlight(addon) {
  const idlest = idlestCores(IN_FLIGHT);
  const cores = idlest.map((x) => x.c);
  if (cores.length < IN_FLIGHT) {
    const line = `in flight: not measured, this process may run on ${cores.length} cores only`;
    console.log(line);
    return [line];
  }
  const env = { ...process.env };
  delete env.UV_THREADPOOL_SIZE;
  const measured = JSON.parse(execFileSync("taskset", ["-c", cores.join(","), process.execPath, "--expose-gc",
    fileURLToPath(import.meta.url), addon, "--in-flight-child"], { encoding: "utf8", env, maxBuffer: 1 << 26 }));
  // How busy the cores were just before: the ratios hold for idle ones only.
  const busy = idlest.map((x) => `${Math.round(x.load * 100)}%`).join(" ");
  const lines = [`${IN_FLIGHT} calls in flight against 1, in a process bound by taskset to cores ${cores.join(",")} ` +
    `(${busy} busy over the 200 ms before; load average ${os.loadavg()[0].toFixed(1)} on ${os.availableParallelism()} cores), ` +
    `the JavaScript thread and the default 4 workers sharing them; a large file parsed ${IN_FLIGHT_COPIES} times a run; ` +
    `the median of ${IN_FLIGHT_ROUNDS} rounds' ratios, smallest..largest:`];
  for (const m of measured) {
    const cells = ["parse", "parseRaw"].map((road) => {
      const one = m.rows.find((r) => r.road === road && r.width === 1).times;
      const many = m.rows.find((r) => r.road === road && r.width === IN_FLIGHT).times;
      const pairs = one.map((ms, k) => ms / many[k]);
      return `${road} ${fixed(m.bytes / 1e3 / median(one), 1, 6)} -> ${fixed(m.bytes / 1e3 / median(many), 1, 6)} MB/s ` +
        `${fixed(median(pairs), 2, 4)}x (${Math.min(...pairs).toFixed(2)}..${Math.max(...pairs).toFixed(2)})`;
    });
    lines.push(`  ${m.name.padEnd(32)} ${cells.join("  ")}`);
  }
  for (const line of lines) console.log(line);
  return lines;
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
  const ours = m.rows.find((r) => r.name === JSON_TEXT).ms;
  const files = m.files > 1 ? `${m.files} files, ` : "";
  console.log(`${m.input.name}: ${files}${(m.bytes / 1e6).toFixed(2)} MB`);
  console.log(`  ${"parser".padEnd(34)} ${"median ms".padStart(10)} ${"MB/s".padStart(8)} ${"x zyf".padStart(8)}  rounds: min..max ms`);
  for (const r of m.rows) {
    if (r.failed) {
      console.log(`  ${r.name.padEnd(34)} fails: ${r.failed}`);
      continue;
    }
    console.log(`  ${r.name.padEnd(34)} ${fixed(r.ms, 2, 10)} ${fixed(m.bytes / 1e3 / r.ms, 1, 8)} ${fixed(r.ms / ours, 2, 7)}x` +
      `  ${r.rounds}: ${r.min.toFixed(2)}..${r.max.toFixed(2)}`);
  }
  const row = (name) => m.rows.find((r) => r.name === name && !r.failed);
  const objects = row(OBJECTS);
  const alone = row(ALONE);
  const swc = row("@swc/core native -> JSON string");
  if (objects && alone) console.log(`  zyf to objects / JSON.parse alone: ${(objects.ms / alone.ms).toFixed(2)}x`);
  if (swc) console.log(`  swc JSON / zyf JSON: ${(swc.ms / ours).toFixed(2)}x`);
  const peer = fastestWithPositions(m);
  if (peer && row(RAW_READER)) console.log(`  ${SHORT[peer.name]} / zyf raw + reader: ${(peer.ms / row(RAW_READER).ms).toFixed(2)}x`);
}

const row = (m, name) => m.rows.find((r) => r.name === name && !r.failed);

// The faster of meriyah and seafox with positions on an input, if either reads it.
function fastestWithPositions(m) {
  const peers = [MERIYAH_POSITIONS, SEAFOX_POSITIONS].map((name) => row(m, name)).filter(Boolean);
  return peers.length ? peers.reduce((a, b) => (a.ms <= b.ms ? a : b)) : null;
}

// Each road's MB/s on each set against the large files of the set's
// language: their MB over their median times, added up.
function roadRates(measured) {
  const rate = (ms, name) => {
    const rows = ms.map((m) => row(m, name));
    if (rows.some((r) => !r)) return null;
    return ms.reduce((n, m) => n + m.bytes, 0) / 1e3 / rows.reduce((n, r) => n + r.ms, 0);
  };
  const groups = [];
  for (const set of measured.filter((m) => m.input.set)) {
    const large = measured.filter((m) => !m.input.set && (m.input.lang === "js") === (set.input.lang === "js"));
    groups.push({ set, large, rates: ROADS.map((name) => ({ name, large: rate(large, name), set: rate([set], name) })) });
  }
  return groups;
}

function printRoadRates(groups) {
  for (const { set, large, rates } of groups) {
    console.log(`each road's MB/s on ${set.input.name} against ${large.map((m) => m.input.name).join(", ")}:`);
    for (const r of rates) {
      if (r.large === null || r.set === null) continue;
      console.log(`  ${r.name.padEnd(34)} large ${fixed(r.large, 1, 7)}  set ${fixed(r.set, 1, 7)}  set / large ${fixed(r.set / r.large, 2, 5)}`);
    }
  }
}

// Copies of one file joined into one source: each road's MB/s by size.
const SIZES = [
  { file: "react-dom.development.js", sourceType: "script", copies: [1, 8] },
  { file: "typescript.js", sourceType: "script", copies: [1, 2, 4] },
];

function sizeInputs() {
  return SIZES.flatMap(({ file, sourceType, copies }) => copies.map((n) => ({
    name: `${file} x${n}`, file, copies: n, lang: "js", sourceType,
    files: [path.join(DATA, file)], joined: n,
  })));
}

async function measureSizes(all) {
  const roads = all.filter((p) => p.name === JSON_TEXT || p.name === RAW_READER);
  const out = [];
  for (const input of sizeInputs()) {
    const m = await measure(input, roads);
    out.push(m);
    const cells = m.rows.map((r) => `${SHORT[r.name]} ${r.failed ? `fails: ${r.failed}` : `${fixed(m.bytes / 1e3 / r.ms, 1, 6)} MB/s`}`);
    console.log(`  ${input.name.padEnd(28)} ${(m.bytes / 1e6).toFixed(2).padStart(6)} MB  ${cells.join("  ")}`);
  }
  return out;
}

const SHORT = {
  [JSON_TEXT]: "zyf JSON", [ALL_FIELDS]: "zyf 4 fields", [AWAIT_PARSE]: "zyf await parse",
  "zyf parseSync + JSON.parse": "zyf + JSON.parse",
  [RAW]: "zyf raw", [RAW_READER]: "zyf raw + reader",
  [MERIYAH_POSITIONS]: "meriyah, positions", [SEAFOX_POSITIONS]: "seafox, positions",
  "typescript createSourceFile": "typescript", "@swc/core parseSync -> objects": "swc objects",
  "@swc/core native -> JSON string": "swc JSON", "JSON.parse of zyf's JSON alone": "JSON.parse alone",
};

function readmeTables(measured, rss, largest, sizes) {
  const names = parsers("").map((p) => p.name);
  const lines = [
    "How many times longer each peer takes than zyf's `parseSync` to a JSON string, per input: the",
    "median after warm-up, all parsers interleaved in one process (an empty cell: the parser does not",
    "read the language; zyf 4 fields: program, comments, module and errors read; zyf await parse: one",
    "call in flight at a time; zyf raw: the source written into the buffer and parseRawSync;",
    "positions: meriyah's `ranges` and seafox's `loc`, the start and end our nodes always carry; swc",
    "JSON: its native binding's JSON text, without JSON.parse; a set: its files one after another):",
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
  lines.push("", "Each road's MB/s on the sets of many small files against the large files of their language (the",
    "inputs' MB over their median times, added up):", "",
    "| road | large JS files | JS set | set / large | large TS files | TS set | set / large |", "|---|---:|---:|---:|---:|---:|---:|");
  const groups = roadRates(measured);
  for (const name of ROADS) {
    const cells = groups.flatMap(({ rates }) => {
      const r = rates.find((x) => x.name === name);
      return r.large === null || r.set === null ? ["", "", ""] : [r.large.toFixed(0), r.set.toFixed(0), `${(r.set / r.large).toFixed(2)}`];
    });
    lines.push(`| ${SHORT[name]} | ${cells.join(" | ")} |`);
  }
  lines.push("", "zyf raw + reader against the faster of meriyah and seafox with positions, on the JavaScript inputs:", "",
    "| input | faster peer | its ms | zyf raw + reader ms | peer / zyf |", "|---|---|---:|---:|---:|");
  for (const m of measured) {
    const peer = fastestWithPositions(m);
    const ours = row(m, RAW_READER);
    if (peer && ours) lines.push(`| ${m.input.name} | ${SHORT[peer.name]} | ${peer.ms.toFixed(1)} | ${ours.ms.toFixed(1)} | ${(peer.ms / ours.ms).toFixed(2)}x |`);
  }
  lines.push("", "Each road's MB/s on copies of one file joined into one source:", "",
    "| source | MB | zyf JSON MB/s | zyf raw + reader MB/s |", "|---|---:|---:|---:|");
  for (const m of sizes) {
    const cell = (name) => {
      const r = m.rows.find((x) => x.name === name);
      return !r ? "" : r.failed ? "fails" : (m.bytes / 1e3 / r.ms).toFixed(0);
    };
    lines.push(`| ${m.input.name} | ${(m.bytes / 1e6).toFixed(2)} | ${cell(JSON_TEXT)} | ${cell(RAW_READER)} |`);
  }
  lines.push("", `Peak RSS parsing ${largest} once, each in its own process (MB):`, "",
    "| parser | peak RSS |", "|---|---:|");
  for (const [name, mb] of rss) lines.push(`| ${SHORT[name] ?? name} | ${mb.toFixed(0)} |`);
  return lines;
}

async function main() {
  const argv = process.argv.slice(2);
  const addon = argv[0] && path.resolve(argv[0]);
  if (!addon) {
    console.error("usage: node --expose-gc bench/parsers.mjs ADDON [--readme README.md | --only FILE-NAME | --sizes | --in-flight]");
    process.exit(2);
  }
  if (argv[1] === "--rss") return rssChild(addon, argv[2], argv[3], argv[4]);
  if (argv[1] === "--objects") return objectsChild(addon, argv[2]);
  rawReader = await import("../napi/parser/raw/reader.mjs");
  if (argv[1] === "--in-flight-child") return inFlightChild(addon);
  const readme = argv[1] === "--readme" ? argv[2] : null;
  const only = argv[1] === "--only" ? argv[2] : null;
  const all = parsers(addon);
  if (argv[1] === "--in-flight") {
    printInFlight(addon);
    return;
  }
  if (argv[1] === "--sizes") {
    console.log("each road's MB/s on copies of one file joined:");
    await measureSizes(all);
    return;
  }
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
  printRoadRates(roadRates(measured));
  const flight = printInFlight(addon);
  console.log("each road's MB/s on copies of one file joined:");
  const sizes = await measureSizes(all);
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
  if (readme) writeSection(readme, "bench", [...readmeTables(measured, rss, largest.name, sizes), "", road, "", fresh, "", ...flight], { heading: "`make bench`" });
}

await main();
