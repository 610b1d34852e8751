// node --expose-gc bench/load.mjs ADDON [--calls N] [--rounds N] [--buffers N] [--road parse|raw]:
// the addon under load. Each round starts N (1,000) `parse` calls at once
// over the corpus (the real-package sources of build/corpora, the
// benchmark files of build/bench-data, the repository's fixtures), checks
// every result against `parseSync` of the same input (program text,
// comments, errors, module record), then does the same with `parseRaw`
// over a pool of buffers, each call on a buffer no other call holds, its
// result read back and checked against the JSON road. After each road's
// rounds the results are dropped, collections forced, and the resident
// set compared with its level before that road's load.
//
// Passes when every result matches and, for each road, the RSS after each
// measured round's collections is back within a margin of its level after
// two warm-up rounds (see measure and MARGIN below). The level before
// any load (cold) is lower, by memory that is free but kept for reuse: the
// kept document buffers (two at most, 512 MiB of room, resident where a
// document was written), and the allocators' freed blocks, most of them in
// the heaps of the worker threads, which made the results and reclaim what
// the JavaScript thread freed only when they allocate again (the raw road's
// load, on the same workers, brings the level back below its start). That
// retention is reported, and it must not grow round after round.
import { readdirSync, readFileSync, statSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const MIB = 2 ** 20;

function parseArgs(argv) {
  const args = { addon: null, calls: 1000, rounds: 3, buffers: 8, roads: ["parse", "raw"] };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    if (a === "--calls") args.calls = Number(argv[++i]);
    else if (a === "--rounds") args.rounds = Number(argv[++i]);
    else if (a === "--buffers") args.buffers = Number(argv[++i]);
    else if (a === "--road") args.roads = [argv[++i]];
    else if (!args.addon) args.addon = path.resolve(a);
    else throw new Error(`unknown argument ${a}`);
  }
  if (!args.addon || typeof globalThis.gc !== "function" || !(args.calls > 0) || !(args.rounds > 0) ||
      !(args.buffers > 0)) {
    console.error("usage: node --expose-gc bench/load.mjs ADDON [--calls N] [--rounds N] [--buffers N] [--road parse|raw]");
    process.exit(2);
  }
  return args;
}

const args = parseArgs(process.argv.slice(2));
process.env.ZYF_ADDON = args.addon;
const { canonical, jsonRoad } = await import("../napi/parser/tests/js/raw_support.mjs");
const { zyf } = await import("../napi/parser/tests/js/helpers.mjs");
const { RAW_BUFFER_SIZE, readRawResult } = await import("../napi/parser/raw/reader.mjs");

// ---- The inputs ---------------------------------------------------------------

const SOURCE = /\.(js|mjs|cjs|jsx|ts|mts|cts|tsx)$/;

function* walk(dir) {
  let entries;
  try {
    entries = readdirSync(dir, { withFileTypes: true });
  } catch {
    return;
  }
  for (const entry of entries.sort((a, b) => a.name.localeCompare(b.name))) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) yield* walk(full);
    else if (SOURCE.test(entry.name) && !entry.name.endsWith(".actual") && statSync(full).isFile()) yield full;
  }
}

// `calls` inputs: every benchmark file once, the rest spread evenly over
// the corpora and fixtures (again from the start when there are fewer).
// The options vary with the index, so that each road runs ranges, both
// flavours and the semantic checks too.
function inputs(calls) {
  const big = [...walk(path.join(ROOT, "build/bench-data"))];
  const small = [...walk(path.join(ROOT, "build/corpora")), ...walk(path.join(ROOT, "lib")),
    ...walk(path.join(ROOT, "napi/parser/tests/js"))];
  if (small.length === 0) throw new Error("no sources found");
  const files = big.slice(0, calls);
  const stride = Math.max(1, small.length / Math.max(1, calls - files.length));
  for (let i = 0; files.length < calls; i++) files.push(small[Math.floor(i * stride) % small.length]);
  const texts = new Map();
  return files.map((file, i) => {
    if (!texts.has(file)) texts.set(file, readFileSync(file, "utf8"));
    const options = { showSemanticErrors: i % 2 === 0, range: i % 3 === 0 };
    if (i % 5 === 1) options.astType = "ts";
    if (i % 7 === 3) options.preserveParens = false;
    return { file: path.relative(ROOT, file), text: texts.get(file), options };
  });
}

// ---- Measuring -------------------------------------------------------------------

const rss = () => process.memoryUsage.rss();
const mb = (bytes) => `${(bytes / MIB).toFixed(1)} MiB`;

// Collections until the level settles: the wrappers' finalisers run on
// later turns of the event loop and free the native results.
async function settledRss() {
  for (let i = 0; i < 4; i++) {
    globalThis.gc();
    await new Promise((resolve) => setImmediate(resolve));
  }
  await new Promise((resolve) => setTimeout(resolve, 200));
  globalThis.gc();
  return rss();
}

const failures = [];
const fail = (what) => {
  failures.push(what);
  if (failures.length <= 20) console.log(`failed: ${what}`);
};

const fields = (result) => ({ comments: result.comments, errors: result.errors, module: result.module });

// One round of `parse`: every call started before any settles; each result
// checked against parseSync once it resolves. Returns the peak RSS seen.
async function parseRound(load) {
  let peak = rss();
  const promises = load.map(({ file, text, options }) => zyf.parse(file, text, options));
  await Promise.all(promises.map((promise, i) => promise.then((result) => {
    const { file, text, options } = load[i];
    const expected = zyf.parseSync(file, text, options);
    if (result.program !== expected.program) fail(`parse ${file} ${JSON.stringify(options)}: program differs`);
    if (canonical(fields(result)) !== canonical(fields(expected))) {
      fail(`parse ${file} ${JSON.stringify(options)}: comments, errors or module differ`);
    }
    peak = Math.max(peak, rss());
  }, (error) => fail(`parse ${load[i].file}: rejected with ${error.code} ${error.message}`))));
  return peak;
}

// A pool of raw buffers, each in an ArrayBuffer of its own that leaves room
// to align it (address space; the pages a parse touches become resident).
function rawBuffers(count) {
  return Array.from({ length: count }, () => {
    const memory = new ArrayBuffer(2 ** 32 + RAW_BUFFER_SIZE);
    return new Uint8Array(memory, zyf.getBufferOffset(new Uint8Array(memory, 0, 1)), RAW_BUFFER_SIZE);
  });
}

const encoder = new TextEncoder();

// One round of `parseRaw`: as many calls in flight as there are buffers,
// each buffer taken by one call at a time; each result read back and
// checked against the JSON road. A second call on a buffer in use must be
// refused at once, writing nothing.
async function rawRound(load, buffers) {
  let peak = rss();
  let next = 0;
  let refusals = 0;
  const lane = async (buffer) => {
    while (next < load.length) {
      const { file, text, options } = load[next++];
      const { written } = encoder.encodeInto(text, buffer);
      const promise = zyf.parseRaw(file, buffer, written, options);
      try {
        zyf.parseRaw(file, buffer, written, options);
        fail(`parseRaw ${file}: a second call on a buffer in use was not refused`);
      } catch (error) {
        if (error.message === "Raw transfer buffer is in use by another raw parse") refusals++;
        else fail(`parseRaw ${file}: a second call on a buffer in use threw ${error.message}`);
      }
      try {
        if ((await promise) !== undefined) fail(`parseRaw ${file}: resolved with a value`);
        const raw = readRawResult(buffer, text);
        // The raw road has no ranges.
        const json = jsonRoad(file, text, { ...options, range: false });
        for (const field of ["program", "comments", "module", "errors"]) {
          if (canonical(raw[field]) !== canonical(json[field])) fail(`parseRaw ${file} ${JSON.stringify(options)}: ${field} differs`);
        }
      } catch (error) {
        fail(`parseRaw ${file}: ${error.code ?? ""} ${error.message}`);
      }
      peak = Math.max(peak, rss());
    }
  };
  await Promise.all(buffers.map(lane));
  if (refusals !== load.length) fail(`parseRaw: ${refusals} of ${load.length} second calls refused`);
  return peak;
}

// Runs `round` twice to warm up, then `rounds` times, then `release`, and
// reports the RSS after each round's forced collections. Passes when the
// level after every measured round is within MARGIN of the higher level
// after the warm-up rounds: what a leak keeps (results, buffers, wrappers)
// it keeps from every round, so the level climbs by a round's share each
// time, while what the allocators keep for reuse is taken again by the
// next round and stays within a band. The band is that wide because which
// large documents' buffers stay kept changes from round to round (about
// 150 MiB between rounds, with no trend over eight): one warm-up round can
// land at its bottom.
async function measure(name, rounds, round, release) {
  const cold = await settledRss();
  const levels = [];
  let peak = cold;
  for (let r = 0; r < WARM_UP_ROUNDS + rounds; r++) {
    const started = Date.now();
    peak = Math.max(peak, await round());
    levels.push(await settledRss());
    const { heapTotal } = process.memoryUsage();
    console.log(`${name} ${r < WARM_UP_ROUNDS ? `warm-up round ${r + 1}` : `round ${r - WARM_UP_ROUNDS + 1}`}: ${((Date.now() - started) / 1000).toFixed(1)} s, ` +
      `peak RSS ${mb(peak)}, after collection ${mb(levels.at(-1))} (V8 heap ${mb(heapTotal)})`);
  }
  const warm = Math.max(...levels.slice(0, WARM_UP_ROUNDS));
  const margin = MARGIN(warm, peak);
  const worst = Math.max(...levels.slice(WARM_UP_ROUNDS));
  const ok = worst - warm <= margin;
  release();
  const released = await settledRss();
  const signed = (bytes) => `${bytes >= 0 ? "+" : ""}${mb(bytes)}`;
  console.log(`${name}: RSS ${mb(cold)} cold, ${mb(warm)} after the warm-up rounds, ${mb(peak)} at the peak; ` +
    `after the measured rounds at most ${signed(worst - warm)} over the warm level (margin ${mb(margin)}): ` +
    `${ok ? "back to its level" : "NOT back to its level"}; ${mb(released)} once released`);
  return ok;
}

// How far a round may leave the level above the warm one: 64 MiB, or a
// tenth of the round's growth if that is more. One round's results take
// hundreds of megabytes at the peak; a leak of even a tenth of them
// passes this margin within a round, while the allocators' retention
// after the warm-up stays within a few tens of megabytes.
const WARM_UP_ROUNDS = 2;
const MARGIN = (warm, peak) => Math.max(64 * MIB, 0.1 * (peak - warm));

let load = inputs(args.calls);
const bytes = load.reduce((sum, { text }) => sum + Buffer.byteLength(text), 0);
console.log(`load: ${load.length} calls over ${new Set(load.map((l) => l.file)).size} sources ` +
  `(${mb(bytes)}), ${args.rounds} rounds, UV_THREADPOOL_SIZE ${process.env.UV_THREADPOOL_SIZE ?? "4 (default)"}`);
// Warm-up: the code paths and the allocators' first chunks.
for (const { file, text, options } of load.slice(-20)) {
  zyf.parseSync(file, text, options);
  await zyf.parse(file, text, options);
}

const parseOk = !args.roads.includes("parse") || await measure("parse", args.rounds, () => parseRound(load), () => {});
// The buffers' touched pages stay resident while the buffers live: they
// are released with the pool.
let buffers = args.roads.includes("raw") ? rawBuffers(args.buffers) : null;
const rawOk = !buffers || await measure(`parseRaw (${args.buffers} buffers)`, args.rounds,
  () => rawRound(load, buffers), () => { buffers = null; });
const checked = load.length * (args.rounds + 1) * args.roads.length;
console.log(`${Math.max(0, checked - failures.length)} passed, ${failures.length} failed`);
process.exitCode = failures.length === 0 && parseOk && rawOk ? 0 : 1;
