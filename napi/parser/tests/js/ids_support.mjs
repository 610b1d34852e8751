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

// The cells of zyf-dump's tree (--tree, or its lines that hold one, --ids):
// a node's line is `Record START..END` (or `Variant(Record) START..END`)
// and its scalars, an id cell among them as `key=0xHEX` (the complement of
// the index); an empty cell is not printed. Quoted texts are dropped
// first, so that a name cannot pass for a cell.
export function idCellsOfDump(text) {
  const cells = [];
  for (const line of text.split("\n")) {
    const bare = line.replace(/"(?:[^"\\]|\\.)*"/g, '""');
    // Lines past 50 levels carry their depth, `[51] `, after the indent.
    const node = /^\s*(?:\[\d+\] )?(?:\w+\()?([A-Za-z]\w*)\)? (\d+)\.\.(\d+)/.exec(bare);
    if (!node) continue;
    for (const [, key, hex] of bare.matchAll(/ (scope_id|symbol_id|reference_id)=0x([0-9A-F]{8})\b/g)) {
      cells.push({ key, value: ~parseInt(hex, 16) >>> 0, start: Number(node[2]), end: Number(node[3]), record: node[1] });
    }
  }
  return cells;
}

// zyf-dump's cells of one file, its spans in UTF-16 units as on the raw
// road; the analysis runs as the addon runs it. The dump exits with 1 when
// the source has errors, and still prints its tree.
export function dumpIdCells(file, options) {
  const run = spawnSync(DUMP, ["--semantic", "--ids", "--utf16", ...dumpArgs(options), file], {
    encoding: "utf8",
    maxBuffer: 1 << 30,
  });
  if (run.error) throw run.error;
  if (run.status !== 0 && run.status !== 1) throw new Error(`zyf-dump ${file}: exit ${run.status} ${run.signal ?? ""} ${run.stderr}`);
  return idCellsOfDump(run.stdout);
}

// Every id key of the nodes of a tree read with ids, as { key, value,
// start, end, type }; `empty` counts the cells read as null. A tree that
// the reader made shares no object between two places.
export function idCellsOfTree(program) {
  const cells = [];
  let empty = 0;
  const visit = (value) => {
    if (value === null || typeof value !== "object") return;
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
// declarations of a dotted namespace (`namespace a.b.c {}` is one node,
// named by a TSQualifiedName). Each inner declaration starts at its name:
// the `right` of a part of that name.
export function withoutHiddenCells(dumped, program) {
  const inner = new Set();
  const visit = (value) => {
    if (value === null || typeof value !== "object") return;
    if (Array.isArray(value)) return value.forEach(visit);
    if (value.type === "TSModuleDeclaration") {
      for (let name = value.id; name?.type === "TSQualifiedName"; name = name.left) inner.add(name.right.start);
    }
    for (const key in value) visit(value[key]);
  };
  visit(program);
  return dumped.filter((c) => !(c.record === "TSModuleDeclaration" && inner.has(c.start)));
}

// The faults of a tree read with ids against the dumped cells of its
// source: the program's scope (its span in the TypeScript flavour is not
// its record's) and then every other cell.
export function idFaults(dumped, program, { complete = true } = {}) {
  const isProgram = (c) => c.record === "Program";
  const faults = [];
  const scopes = dumped.filter(isProgram).map((c) => c.value);
  if (scopes.length !== 1 || program.scope_id !== scopes[0]) faults.push(`program scope_id ${program.scope_id}, dumped ${scopes}`);
  const read = idCellsOfTree(program).cells.filter((c) => c.type !== "Program");
  const expected = withoutHiddenCells(dumped.filter((c) => !isProgram(c)), program);
  return [...faults, ...idCellDifferences(expected, read, { complete })];
}
