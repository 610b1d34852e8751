// node --expose-gc bench/napi_rss.mjs ADDON [CALLS]: the resident set over
// many parseSync calls (100,000 by default), every field read, with a
// forced collection and a turn of the event loop after each round. A leak shows as RSS that keeps
// climbing round after round; a steady level is what is expected.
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
