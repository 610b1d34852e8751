// node --expose-gc bench/napi_rss.mjs ADDON [CALLS]: the resident set over
// many parseSync calls (100,000 by default), every field read, with a
// forced collection and a turn of the event loop after each round. A leak shows as RSS that keeps
// climbing round after round; a steady level is what is expected.
// Then a synchronous loop of 1,000,000 calls whose results are dropped
// unread, the event loop never turning (so no finaliser runs), in a
// process that loads the addon alone: its RSS at the end against its
// level after the first 10,000 calls, for a source without errors and one
// with two.
import { spawnSync } from "node:child_process";
import { createRequire } from "node:module";

const require = createRequire(import.meta.url);
const [addon, callsArg] = process.argv.slice(2);
if (!addon || typeof globalThis.gc !== "function") {
  console.error("usage: node --expose-gc bench/napi_rss.mjs ADDON [CALLS]");
  process.exit(2);
}
const zyf = require(addon);
const CALLS = Number(callsArg ?? 100_000);
const ROUNDS = 20;
const PER_ROUND = Math.ceil(CALLS / ROUNDS);

// Errors with code frames, comments, a hashbang, every import form and
// non-ASCII text, so that every field has something to convert.
const SOURCE = `#!/usr/bin/env node
// é comment 😀
import a, { b as c } from "m"; import * as ns from 'n'; export { a as 'ü' }; export * from "x";
/** doc */ export default function f(x = 1n, ...rest) { return import("y" + x) ?? import.meta.url; }
let obj = { a ?? b || c, [k]: /re+/gu, 'str': \`t\${1}\` }; a ?? b || c;
`;

const mb = (bytes) => (bytes / 2 ** 20).toFixed(1);
const levels = [];
let kept = 0;
for (let round = 0; round < ROUNDS; round++) {
  for (let i = 0; i < PER_ROUND; i++) {
    const result = zyf.parseSync(i % 2 ? "a.ts" : "a.js", SOURCE);
    kept += result.program.length + result.module.staticImports.length + result.comments.length +
      result.errors.length;
  }
  // The wrappers' finalisers run on a later turn of the event loop.
  globalThis.gc();
  await new Promise((resolve) => setImmediate(resolve));
  globalThis.gc();
  levels.push(process.memoryUsage().rss);
  console.log(`round ${String(round + 1).padStart(2)}: ${(round + 1) * PER_ROUND} calls, RSS ${mb(levels.at(-1))} MiB`);
}
// The level after the first quarter against the last: the warm-up (heap
// growth, code caches) is done by then.
const settled = levels[Math.floor(ROUNDS / 4)];
const last = levels.at(-1);
const growth = (last - settled) / settled;
console.log(`RSS after ${Math.floor(ROUNDS / 4) + 1} rounds ${mb(settled)} MiB, at the end ${mb(last)} MiB ` +
  `(${(growth * 100).toFixed(1)}%); ${kept} units read`);
if (growth > 0.1) {
  console.log("RSS kept growing: a leak?");
  process.exitCode = 1;
}

// Sources of 130 bytes: an import, an export, a comment, and in the second
// two errors with their code frames.
const LOOP_SOURCES = {
  "without errors": "import a from 'm'; export const b = [a, 1, 2, 3]; // comment\nfunction f(x) { return x + 1; } f(b);",
  "with errors": "import a from 'm'; export const b = [a, 1, 2, 3]; // comment\nfunction f(x) { return x + ; } a ?? b || c;",
};
const LOOP_CALLS = 1_000_000;
for (const [name, text] of Object.entries(LOOP_SOURCES)) {
  const source = text.padEnd(130, " ");
  const run = spawnSync(process.execPath, ["-e", `
    const zyf = require(${JSON.stringify(addon)});
    const source = ${JSON.stringify(source)};
    for (let i = 0; i < 10_000; i++) zyf.parseSync("a.js", source);
    const early = process.memoryUsage().rss;
    for (let i = 10_000; i < ${LOOP_CALLS}; i++) zyf.parseSync("a.js", source);
    console.log(early, process.memoryUsage().rss);
  `], { encoding: "utf8" });
  if (run.status !== 0) {
    console.log(`synchronous loop, ${name}: failed\n${run.stderr}`);
    process.exitCode = 1;
    continue;
  }
  const [early, end] = run.stdout.trim().split(" ").map(Number);
  console.log(`synchronous loop of ${LOOP_CALLS.toLocaleString("en")} calls, results dropped, ${name}: ` +
    `RSS ${mb(early)} MiB after 10,000 calls, ${mb(end)} MiB at the end (${(end / early).toFixed(2)}x)`);
  if (end > 1.5 * early) {
    console.log("RSS grew past 1.5x of its early level: dropped results are kept");
    process.exitCode = 1;
  }
}
