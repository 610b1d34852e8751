// The id cells of a parse two ways, to compare: as zyf-dump prints them in
// its tree after semantic analysis (the C++ records themselves), and as the
// raw-transfer reader puts them on the nodes when asked for ids.
import { spawnSync } from "node:child_process";

import { DUMP } from "./helpers.mjs";

export const ID_KEYS = ["scope_id", "symbol_id", "reference_id"];

// zyf-dump's options for the addon's `lang` and `sourceType`.
export function dumpArgs({ lang, sourceType } = {}) {
  return [...(lang ? ["--lang", lang] : []), ...(sourceType ? ["--source-type", sourceType] : [])];
}

// The cells of zyf-dump's tree: a node's line is `Record START..END` (or
// `Variant(Record) START..END`) and its scalars, an id cell among them as
// `key=0xHEX` (the complement of the index); an empty cell is not printed.
// Quoted texts are dropped first, so that a name cannot pass for a cell.
// Each cell also names the record of the node around its own (`parent`),
// from the indentation.
export function idCellsOfDump(text) {
  const cells = [];
  const open = [];  // [indent, record] of the nodes around the line
  for (const line of text.split("\n")) {
    const bare = line.replace(/"(?:[^"\\]|\\.)*"/g, '""');
    const node = /^( *)(?:\w+\()?([A-Za-z]\w*)\)? (\d+)\.\.(\d+)/.exec(bare);
    if (!node) continue;
    const indent = node[1].length;
    while (open.length && open[open.length - 1][0] >= indent) open.pop();
    const parent = open.length ? open[open.length - 1][1] : null;
    open.push([indent, node[2]]);
    for (const [, key, hex] of bare.matchAll(/ (scope_id|symbol_id|reference_id)=0x([0-9A-F]{8})\b/g)) {
      cells.push({ key, value: ~parseInt(hex, 16) >>> 0, start: Number(node[3]), end: Number(node[4]), record: node[2], parent });
    }
  }
  return cells;
}

// zyf-dump's cells of one file, its spans in UTF-16 units as on the raw
// road; the analysis runs as the addon runs it. The dump exits with 1 when
// the source has errors, and still prints its tree.
export function dumpIdCells(file, options) {
  const run = spawnSync(DUMP, ["--semantic", "--tree", "--utf16", ...dumpArgs(options), file], {
    encoding: "utf8",
    maxBuffer: 1 << 30,
  });
  if (run.error) throw run.error;
  if (run.status !== 0 && run.status !== 1) throw new Error(`zyf-dump ${file}: exit ${run.status} ${run.signal ?? ""} ${run.stderr}`);
  return idCellsOfDump(run.stdout);
}

// Every id key of the nodes of a tree read with ids, as { key, value,
// start, end, type }; `empty` counts the cells read as null.
export function idCellsOfTree(program) {
  const cells = [];
  let empty = 0;
  const seen = new Set();
  const visit = (value) => {
    if (value === null || typeof value !== "object" || seen.has(value)) return;
    seen.add(value);
    if (Array.isArray(value)) {
      for (const item of value) visit(item);
      return;
    }
    for (const key of ID_KEYS) {
      if (!(key in value)) continue;
      if (value[key] === null) empty++;
      else cells.push({ key, value: value[key], start: value.start, end: value.end, type: value.type });
    }
    for (const key in value) visit(value[key]);
  };
  visit(program);
  return { cells, empty };
}

// A cell by its key, index and start: the end of a node can differ from its
// record's (a typed identifier spans its annotation in the tree).
const cellText = (c) => `${c.key} ${c.value} at ${c.start}`;

// The differences between the two lists of cells, one text each: a cell
// of one side that the other lacks. With `complete` false only the read
// cells must be dumped (a tree of the JavaScript flavour leaves out the
// TypeScript parts of a source, and the id cells in them).
// A record read as two nodes (the key and the value of `({ a } = b)` are one
// reference) gives both its cell: the read side counts each cell once.
export function idCellDifferences(dumped, read, { complete = true } = {}) {
  const count = new Map();
  for (const c of dumped) count.set(cellText(c), (count.get(cellText(c)) ?? 0) + 1);
  const extra = [];
  const once = new Map();
  for (const c of read) once.set(cellText(c), c);
  for (const c of once.values()) {
    const n = count.get(cellText(c)) ?? 0;
    if (n === 0) extra.push(`read but not dumped: ${cellText(c)} (${c.type})`);
    else count.set(cellText(c), n - 1);
  }
  const missing = [];
  for (const c of complete ? dumped : []) {
    const n = count.get(cellText(c));
    if (n > 0) {
      missing.push(`dumped but not read: ${cellText(c)} (${c.record})`);
      count.set(cellText(c), n - 1);
    }
  }
  return [...missing, ...extra];
}

// The cells that the tree has no node for: the scopes of the inner
// declarations of a dotted namespace (`namespace a.b.c {}` is one node).
export const hasNode = (c) => !(c.record === "TSModuleDeclaration" && c.parent === "TSModuleDeclaration");

// The program's span in the tree differs from its record's in the
// TypeScript flavour; its scope is compared apart.
export const isProgram = (c) => c.record === "Program";
