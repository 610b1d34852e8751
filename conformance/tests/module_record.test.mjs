// The module-record suite's reading of acorn's tree, on its own: what
// ECMA-262 makes of each import and export form, so that a fault of the
// reference cannot pass for a fault of the parser, or hide one.
import assert from "node:assert/strict";
import { test } from "node:test";

import * as acorn from "acorn";

import { readModule } from "../suites/module-record.mjs";

const read = (text) => readModule(acorn.parse(text, { ecmaVersion: "latest", sourceType: "module", preserveParens: true }), text);
// Where `part` first stands at or after `from`; `length` of it when given.
const span = (text, part, from = 0, length = part.length) => {
  const start = text.indexOf(part, from);
  assert.ok(start >= 0, part);
  return { start, end: start + length };
};
const NONE = { kind: "None", name: null, start: null, end: null };

test("imports: one group per declaration, entries in order, requests deduplicated by literal", () => {
  const text = "import 'x';\nimport d, { a as b, 'c' as e } from 'm';\nimport * as ns from 'm';";
  const m = read(text);
  const second = span(text, "'m'").end;
  assert.deepEqual(m.requestedModules.map((r) => [r.value, r.start]), [["x", 7], ["m", span(text, "'m'").start], ["m", span(text, "'m'", second).start]]);
  assert.equal(m.staticImports.length, 3);
  assert.deepEqual(m.staticImports[0].entries, []);
  assert.deepEqual(m.staticImports[1].entries.map((e) => [e.importName.kind, e.importName.name, e.localName.value]),
    [["Default", null, "d"], ["Name", "a", "b"], ["Name", "c", "e"]]);
  assert.deepEqual(m.staticImports[1].entries[0].importName, { kind: "Default", name: null, ...span(text, "d,", 0, 1) });
  assert.deepEqual(m.staticImports[1].entries[2].importName, { kind: "Name", name: "c", ...span(text, "'c'") });
  assert.deepEqual(m.staticImports[2].entries[0].importName, { kind: "NamespaceObject", name: null, start: null, end: null });
  assert.equal(m.hasModuleSyntax, true);
});

test("exports: local, indirect and star entries, each statement one group", () => {
  const text = "export const { a, b: [c, , ...d] = [] } = o, e = 1;\nexport * from 'm';\nexport * as ns from 'm';\n" +
    "export { x as 'y' } from 'n';\nexport default function f() {}\nexport {};";
  const [vars, star, all, named, fn] = read(text).staticExports;
  assert.deepEqual(vars.entries.map((e) => e.exportName.name), ["a", "c", "d", "e"]);
  assert.deepEqual({ start: vars.entries[0].start, end: vars.entries[0].end }, span(text, "const { a, b: [c, , ...d] = [] } = o, e = 1;"));
  assert.deepEqual([star.entries[0].importName.kind, star.entries[0].exportName, star.entries[0].localName], ["AllButDefault", NONE, NONE]);
  assert.deepEqual([all.entries[0].importName.kind, all.entries[0].exportName.name], ["All", "ns"]);
  assert.deepEqual(named.entries[0].importName, { kind: "Name", name: "x", ...span(text, "x as", 0, 1) });
  assert.deepEqual(named.entries[0].exportName, { kind: "Name", name: "y", ...span(text, "'y'") });
  assert.deepEqual(named.entries[0].moduleRequest, { value: "n", ...span(text, "'n'") });
  assert.deepEqual(fn.entries[0].exportName, { kind: "Default", name: null, ...span(text, "default") });
  assert.deepEqual(fn.entries[0].localName, { kind: "Name", name: "f", ...span(text, "f()", 0, 1) });
  assert.equal(read(text).staticExports.length, 5);
});

test("export default: an identifier is Default(name); a parenthesised one or an expression is None", () => {
  const local = (text) => read(text).staticExports[0].entries[0].localName;
  assert.deepEqual(local("export default foo;"), { kind: "Default", name: "foo", start: 15, end: 18 });
  assert.deepEqual(local("export default (foo);"), NONE);
  assert.deepEqual(local("export default class {}"), NONE);
  assert.deepEqual(read("export /* default */ default 1").staticExports[0].entries[0].exportName, { kind: "Default", name: null, start: 21, end: 28 });
});

test("an export of an imported binding becomes indirect, but for a namespace object", () => {
  const text = "import d, { a } from 'm';\nimport * as ns from 'n';\nexport { a as b, d, ns };";
  const [group] = read(text).staticExports;
  const [ns, b, d] = group.entries;
  assert.deepEqual([ns.localName.name, ns.moduleRequest], ["ns", null]);
  assert.deepEqual([b.importName.name, b.moduleRequest.value, b.localName], ["a", "m", NONE]);
  assert.deepEqual([d.importName.kind, d.importName.name, d.exportName.name], ["Name", "default", "d"]);
});

test("import() and import.meta anywhere, inner calls first; import() alone is no module syntax", () => {
  const text = "function f() { import(import('a')); return import.meta; }";
  const m = read(text);
  assert.deepEqual(m.dynamicImports.map((i) => text.slice(i.moduleRequest.start, i.moduleRequest.end)), ["'a'", "import('a')"]);
  assert.deepEqual(m.importMetas, [span(text, "import.meta")]);
  assert.equal(m.hasModuleSyntax, true);
  assert.equal(read("import('x')").hasModuleSyntax, false);
});
