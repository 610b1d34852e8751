// node bench/peers.mjs FILE...: the same whole-file parse as zyf-bench-parse,
// done by the parsers written in JavaScript (pinned dev dependencies), for
// comparison: each file parsed many times after a warm-up, median and best
// MB/s (bytes of UTF-8 source per second), the same measure as ours.
import { readFileSync } from "node:fs";
import { basename, extname } from "node:path";
import * as acorn from "acorn";
import * as babel from "@babel/parser";
import * as meriyah from "meriyah";
import ts from "typescript";

const MIN_RUNS = 10;
const MAX_RUNS = 100;
const BUDGET_MS = 3000;

const isTypeScript = (file) => /\.[cm]?tsx?$/.test(file);
const isJsx = (file) => /\.[jt]sx$/.test(file);

// Each parser as its own users call it for a module, without locations or
// tokens it does not produce by default.
const PEERS = [
  {
    name: "acorn",
    accepts: (file) => !isTypeScript(file) && !isJsx(file),
    parse: (text) => acorn.parse(text, { ecmaVersion: "latest", sourceType: "module" }),
  },
  {
    name: "@babel/parser",
    accepts: () => true,
    parse: (text, file) =>
      babel.parse(text, {
        sourceType: "module",
        plugins: [...(isTypeScript(file) ? ["typescript"] : []), ...(isJsx(file) ? ["jsx"] : [])],
      }),
  },
  {
    name: "meriyah",
    accepts: (file) => !isTypeScript(file),
    parse: (text, file) => meriyah.parseModule(text, { next: true, jsx: isJsx(file) }),
  },
  {
    name: "typescript",
    accepts: () => true,
    parse: (text, file) => {
      const kinds = { ".ts": ts.ScriptKind.TS, ".tsx": ts.ScriptKind.TSX, ".jsx": ts.ScriptKind.JSX };
      return ts.createSourceFile(file, text, ts.ScriptTarget.Latest, false,
        kinds[extname(file)] ?? ts.ScriptKind.JS);
    },
  },
];

function measure(peer, text, file, bytes) {
  peer.parse(text, file); // warm-up, and the check that it parses at all
  const rates = [];
  const begin = performance.now();
  while (rates.length < MIN_RUNS || (rates.length < MAX_RUNS && performance.now() - begin < BUDGET_MS)) {
    const t0 = performance.now();
    peer.parse(text, file);
    const t1 = performance.now();
    rates.push(bytes / 1e6 / ((t1 - t0) / 1000));
  }
  rates.sort((a, b) => a - b);
  return { median: rates[rates.length >> 1], best: rates[rates.length - 1] };
}

const files = process.argv.slice(2);
if (files.length === 0) {
  console.error("usage: node bench/peers.mjs FILE...");
  process.exit(2);
}
const pad = (text, width) => String(text).padEnd(width);
const num = (value, width) => String(value).padStart(width);
console.log(`${pad("file", 28)} ${pad("parser", 16)} ${num("MB/s", 8)} ${num("best MB/s", 10)}`);
for (const file of files) {
  const text = readFileSync(file, "utf8");
  const bytes = Buffer.byteLength(text, "utf8");
  for (const peer of PEERS) {
    if (!peer.accepts(file)) continue;
    let cells;
    try {
      const { median, best } = measure(peer, text, file, bytes);
      cells = `${num(median.toFixed(0), 8)} ${num(best.toFixed(0), 10)}`;
    } catch (error) {
      cells = `fails: ${String(error.message).split("\n")[0]}`;
    }
    console.log(`${pad(basename(file), 28)} ${pad(peer.name, 16)} ${cells}`);
  }
}
