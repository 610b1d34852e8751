// The id cells on the raw road: read with ids, every node that holds a
// scope, symbol or reference cell carries the index that semantic analysis
// gave it, the same as zyf-dump's tree shows for the C++ records; without
// the analysis every cell reads empty; without asking, no node has one.
import assert from "node:assert/strict";
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, test } from "node:test";

import { ROOT } from "./helpers.mjs";
import { dumpIdCells, idCellsOfTree, idFaults } from "./ids_support.mjs";
import { RawBuffer } from "./raw_support.mjs";

const buffer = new RawBuffer();
const scratch = mkdtempSync(path.join(tmpdir(), "zyf-ids-"));
after(() => rmSync(scratch, { recursive: true, force: true }));

// Sources whose ids are easy to get wrong, beside the semantic fixtures.
const SOURCES = [
  ["hoisting.js", "function f() { { var a; } if (a) { var a = 1; } return a; }\nvar g; var g; g = f();"],
  ["catch.js", "try {} catch (e) { var e = 1; let x = e; } try {} catch ({ p = q, ...r }) { var q = r; }"],
  ["defaults.js", "function f(a, b = a, c = () => b, { d } = c()) { var a; return d; }\nconst g = (x = y, y) => x;"],
  ["sloppy-blocks.js", "{ function h() {} } h(); if (1) function k() {} else ; switch (0) { case 0: function s() {} } s;"],
  ["classes.js", "class A extends B { static #x = A; m(p) { return this.#x + p + C; } static { let A; } }\nconst C = class D { n() { return D; } };"],
  ["merging.ts", [
    "interface I { a: T } interface I { b: I } type T = I;",
    "namespace N { export const x = 1; } namespace N { export const y = x; }",
    "enum E { A } enum E { B = A } const enum F { C = E.B }",
    "namespace X.Y.Z { export type W = Z.W | 1; export namespace V {} export namespace U.T {} }",
    "function g<U>(u: U): typeof g { return g; } class K<V> { v!: V; } interface K<V> {}",
    "declare global { var G: number; } declare module 'm' { export const m: N; }",
  ].join("\n")],
  ["unresolved.js", "a = b; typeof c; delete d.e; with (f) g; for (h in i) ; label: for (;;) break label;"],
  ["elements.jsx", "const Row = () => <Table.Cell a={b}>{c}<Row /><div /></Table.Cell>;"],
];

// The semantic fixtures: each with the source type its .args names.
function* semanticFixtures() {
  const dir = path.join(ROOT, "lib/zyf_semantic/tests/fixtures");
  for (const name of readdirSync(dir).sort()) {
    if (!/\.(js|ts|tsx)$/.test(name)) continue;
    const file = path.join(dir, name);
    let args = "";
    try {
      args = readFileSync(`${file}.args`, "utf8");
    } catch {}
    const sourceType = /--source-type (\w+)/.exec(args)?.[1];
    yield [file, readFileSync(file, "utf8"), sourceType ? { sourceType } : {}];
  }
}

function* sources() {
  yield* semanticFixtures();
  for (const [name, text] of SOURCES) {
    const file = path.join(scratch, name);
    writeFileSync(file, text);
    yield [file, text, {}];
  }
  // Real files, one script and one declaration file.
  yield [path.join(ROOT, "node_modules/acorn/dist/acorn.js"), null, { sourceType: "script" }];
  yield [path.join(ROOT, "node_modules/typescript/lib/lib.es5.d.ts"), null, {}];
}

// In the JavaScript flavour a TypeScript source's tree leaves out its
// types, and the cells in them.
function compare(file, text, options) {
  const dumped = dumpIdCells(file, options);
  assert.ok(dumped.length > 1, `${file}: the dump shows no id`);
  const typescript = /\.[cm]?tsx?$/.test(file);
  for (const astType of ["js", "ts"]) {
    buffer.parse(file, text, { ...options, astType, showSemanticErrors: true });
    const { program } = buffer.read(text, { ids: true });
    assert.deepEqual(idFaults(dumped, program, { complete: astType === "ts" || !typescript }), [], `${file} (${astType})`);
  }
}

test("with the analysis, every id cell reads as the C++ tree holds it", () => {
  for (const [file, given, options] of sources()) compare(file, given ?? readFileSync(file, "utf8"), options);
});

test("without the analysis, every id cell reads empty", () => {
  for (const [file, given, options] of sources()) {
    const text = given ?? readFileSync(file, "utf8");
    buffer.parse(file, text, options);
    const { program } = buffer.read(text, { ids: true });
    const { cells, empty } = idCellsOfTree(program);
    assert.deepEqual(cells, [], file);
    assert.ok(empty > 0, `${file}: no node holds an id cell`);
  }
});

test("a read without ids has no id keys, after a read with them too", () => {
  const text = "let a = b; { function f(x) { return x; } }";
  buffer.parse("a.js", text, { showSemanticErrors: true });
  assert.ok(idCellsOfTree(buffer.read(text, { ids: true }).program).cells.length > 0);
  const plain = buffer.read(text);
  assert.deepEqual(idCellsOfTree(plain.program), { cells: [], empty: 0 });
});

test("an index 0 reads as 0 and the first scope is the program's", () => {
  const text = "x;";
  buffer.parse("a.js", text, { showSemanticErrors: true });
  const { program } = buffer.read(text, { ids: true });
  assert.equal(program.scope_id, 0);
  assert.equal(program.body[0].expression.reference_id, 0);
});
