// node bench/napi.mjs ADDON FILE...: the addon against the peers, on the
// same files in the same run: parseSync to the program's JSON string, that
// string and JSON.parse to objects, JSON.parse alone of the same text; raw
// transfer: parseRawSync into a buffer that already holds the source, and
// that with the buffer's reader to objects; acorn, meriyah and
// @babel/parser to objects; @swc/core's parseSync to objects and the JSON
// text its native binding returns before that. For a TypeScript file,
// @babel/parser and @swc/core read TypeScript and
// @typescript-eslint/typescript-estree takes the place of acorn and meriyah.
// Then the first parseSync in a fresh process against the steady state.
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { basename } from "node:path";
import * as acorn from "acorn";
import * as babel from "@babel/parser";
import * as meriyah from "meriyah";
import * as tsEstree from "@typescript-eslint/typescript-estree";

import { readRawResult, RAW_BUFFER_SIZE } from "../napi/parser/raw/reader.mjs";

const require = createRequire(import.meta.url);
const swc = require("@swc/core");
const swcBinding = require("@swc/core/binding.js");

const MIN_RUNS = 10;
const MAX_RUNS = 60;
const BUDGET_MS = 2500;
const FRESH_PROCESSES = 7;

const [addon, ...files] = process.argv.slice(2);
if (!addon || files.length === 0) {
  console.error("usage: node bench/napi.mjs ADDON FILE...");
  process.exit(2);
}
const zyf = require(addon);
const isTypeScript = (file) => /\.[cm]?tsx?$/.test(file);
// A declaration file such as lib.dom.d.ts is a script (no import or
// export), which swc reads as a module unless told to look.
const swcParserOptions = (file) => (isTypeScript(file)
  ? { syntax: "typescript", tsx: file.endsWith(".tsx"), dts: /\.d\.[cm]?ts$/.test(file), isModule: "unknown" }
  : { syntax: "ecmascript" });

// One raw-transfer buffer for the run, at a multiple of 4 GiB inside 6 GiB
// of address space.
const rawMemory = new ArrayBuffer(2 ** 32 + RAW_BUFFER_SIZE);
const rawBuffer = new Uint8Array(rawMemory, zyf.getBufferOffset(new Uint8Array(rawMemory, 0, 1)), RAW_BUFFER_SIZE);

// The median time of `run` in milliseconds, after a warm-up; the garbage
// of one run is collected before the next begins, outside the timing.
function median(run) {
  run();
  const times = [];
  const begin = performance.now();
  while (times.length < MIN_RUNS || (times.length < MAX_RUNS && performance.now() - begin < BUDGET_MS)) {
    globalThis.gc?.();
    const t0 = performance.now();
    run();
    times.push(performance.now() - t0);
  }
  times.sort((a, b) => a - b);
  return times[times.length >> 1];
}

// The first parseSync of a fresh process, and the median of the steady
// state after it, both in the same child.
function coldAndWarm(file) {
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

const ms = (value) => value.toFixed(2).padStart(9);
const ratio = (value) => `${value.toFixed(2)}x`.padStart(8);

for (const file of files) {
  const text = readFileSync(file, "utf8");
  const json = zyf.parseSync(file, text).program;
  const ts = isTypeScript(file);
  const swcOptions = swcParserOptions(file);
  const swcBuffer = Buffer.from(JSON.stringify(swcOptions));
  const swcJson = swcBinding.parseSync(text, swcBuffer, file);
  // The peer that builds the same kind of tree: acorn for ESTree, and
  // typescript-estree for TS-ESTree.
  const reference = ts ? "typescript-estree" : "acorn";
  // The source stays in the buffer: a parse only reads it.
  const { written: rawLength } = new TextEncoder().encodeInto(text, rawBuffer);
  const rows = [
    ["zyf parseSync -> JSON string", () => zyf.parseSync(file, text).program],
    ["zyf parseSync + JSON.parse", () => JSON.parse(zyf.parseSync(file, text).program)],
    ["JSON.parse alone (zyf's text)", () => JSON.parse(json)],
    ["zyf parseRawSync -> buffer", () => zyf.parseRawSync(file, rawBuffer, rawLength)],
    ["zyf parseRawSync + reader", () => {
      zyf.parseRawSync(file, rawBuffer, rawLength);
      return readRawResult(rawBuffer, text);
    }],
    ...(ts ? [
      ["typescript-estree", () => tsEstree.parse(text, { filePath: file })],
    ] : [
      ["acorn", () => acorn.parse(text, { ecmaVersion: "latest", sourceType: "module" })],
      ["meriyah", () => meriyah.parseModule(text, { next: true })],
    ]),
    ["@babel/parser", () => babel.parse(text, { sourceType: "module", plugins: ts ? ["typescript"] : [] })],
    ["@swc/core parseSync -> objects", () => swc.parseSync(text, swcOptions)],
    ["@swc/core native -> JSON string", () => swcBinding.parseSync(text, swcBuffer, file)],
  ];
  const bytes = Buffer.byteLength(text);
  console.log(`${basename(file)}: ${(bytes / 1e6).toFixed(2)} MB of source, ` +
    `${(json.length / 1e6).toFixed(1)} MB of zyf JSON, ${(swcJson.length / 1e6).toFixed(1)} MB of swc JSON`);
  const times = {};
  for (const [name, run] of rows) {
    times[name] = median(run);
    console.log(`  ${name.padEnd(34)} ${ms(times[name])} ms ${(bytes / 1e3 / times[name]).toFixed(1).padStart(8)} MB/s`);
  }
  const ours = times["zyf parseSync -> JSON string"];
  const objects = times["zyf parseSync + JSON.parse"];
  const raw = times["zyf parseRawSync -> buffer"];
  const rawObjects = times["zyf parseRawSync + reader"];
  console.log(`  swc's native JSON text / our JSON string  ${ratio(times["@swc/core native -> JSON string"] / ours)}`);
  console.log(`  swc's native JSON text / parseRawSync     ${ratio(times["@swc/core native -> JSON string"] / raw)}`);
  console.log(`  our JSON objects / raw objects            ${ratio(objects / rawObjects)}`);
  console.log(`  our objects / JSON.parse alone            ${ratio(objects / times["JSON.parse alone (zyf's text)"])}`);
  console.log(`  ${`${reference} / our objects`.padEnd(41)} ${ratio(times[reference] / objects)}`);
  const { cold, warm } = coldAndWarm(file);
  console.log(`  first parseSync of a fresh process ${ms(cold)} ms, steady ${ms(warm)} ms: ${ratio(cold / warm)}`);
}
