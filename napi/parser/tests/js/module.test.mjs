// The module record: every import and export form, grouped per statement
// in source order, with its keys in order and null for what is absent.
import assert from "node:assert/strict";
import { test } from "node:test";

import { zyf } from "./helpers.mjs";

const moduleOf = (text, fileName = "a.ts") => zyf.parseSync(fileName, text).module;
// The span of the first `part` at or after `from`; a name is found only as
// a whole word.
const at = (text, part, from = 0) => {
  const pattern = /^[\w$]+$/.test(part)
    ? new RegExp(`(?<![\\w$])${part.replace("$", "\\$")}(?![\\w$])`, "gu")
    : new RegExp(part.replace(/[.*+?^${}()|[\]\\]/g, "\\$&"), "gu");
  pattern.lastIndex = from;
  const match = pattern.exec(text);
  assert.ok(match, part);
  return { start: match.index, end: match.index + part.length };
};
const valueSpan = (value, text, part, from) => ({ value, ...at(text, part, from) });
const name = (kind, nameText, span) => ({ kind, name: nameText, start: span?.start ?? null, end: span?.end ?? null });
const NONE = name("None", null);

// Every object's keys, recursively, in order.
function keysOf(value) {
  if (Array.isArray(value)) return value.map(keysOf);
  if (value && typeof value === "object") {
    return Object.fromEntries(Object.entries(value).map(([k, v]) => [k, keysOf(v)]));
  }
  return typeof value;
}

test("an empty module", () => {
  assert.deepEqual(moduleOf(""), {
    hasModuleSyntax: false, staticImports: [], staticExports: [], dynamicImports: [], importMetas: [],
  });
  assert.deepEqual(Object.keys(moduleOf("")), ["hasModuleSyntax", "staticImports", "staticExports", "dynamicImports", "importMetas"]);
  // import() alone is no module syntax.
  assert.equal(moduleOf("import('x')").hasModuleSyntax, false);
  assert.equal(moduleOf("export {}").hasModuleSyntax, true);
  assert.deepEqual(moduleOf("export {}").staticExports, []);
});

test("every import form", () => {
  const text = "import 'x';\nimport a, { b as c, d } from \"m\";\nimport * as ns from 'm';\n" +
    "import type { T } from 't';\nimport { type U, 'str' as s } from 'u';\nimport def, * as all from 'v';";
  const { staticImports } = moduleOf(text);
  const line = (n) => at(text, text.split("\n")[n]);
  const entry = (importName, local, isType, from) => ({
    importName, localName: valueSpan(local, text, local, from), isType,
  });
  const l1 = line(1).start, l4 = line(4).start, l5 = line(5).start;
  assert.deepEqual(staticImports, [
    { ...line(0), moduleRequest: valueSpan("x", text, "'x'"), entries: [] },
    { ...line(1), moduleRequest: valueSpan("m", text, '"m"'), entries: [
      entry(name("Default", null, at(text, "a", l1 + 7)), "a", false, l1 + 7),
      entry(name("Name", "b", at(text, "b", l1)), "c", false, l1),
      entry(name("Name", "d", at(text, "d", l1 + 20)), "d", false, l1 + 20),
    ] },
    { ...line(2), moduleRequest: valueSpan("m", text, "'m'", line(2).start), entries: [
      entry(name("NamespaceObject", null), "ns", false),
    ] },
    { ...line(3), moduleRequest: valueSpan("t", text, "'t'"), entries: [
      entry(name("Name", "T", at(text, "T", line(3).start + 7)), "T", true, line(3).start + 7),
    ] },
    { ...line(4), moduleRequest: valueSpan("u", text, "'u'"), entries: [
      entry(name("Name", "U", at(text, "U", l4)), "U", true, l4),
      entry(name("Name", "str", at(text, "'str'", l4)), "s", false, l4 + 20),
    ] },
    { ...line(5), moduleRequest: valueSpan("v", text, "'v'"), entries: [
      entry(name("Default", null, at(text, "def", l5)), "def", false, l5),
      entry(name("NamespaceObject", null), "all", false, l5),
    ] },
  ]);
  assert.deepEqual(keysOf(staticImports[1]), {
    start: "number", end: "number", moduleRequest: { value: "string", start: "number", end: "number" },
    entries: Array(3).fill({
      importName: { kind: "string", name: staticImports[1].entries[0].importName.name === null ? "object" : "string", start: "number", end: "number" },
      localName: { value: "string", start: "number", end: "number" }, isType: "boolean",
    }).map((e, i) => (i === 0 ? e : { ...e, importName: { ...e.importName, name: "string" } })),
  });
});

test("every export form, each statement one group, in source order", () => {
  const text = [
    "export * from 'star';",
    "export { x as y } from 'ind';",
    "export const a = 1, b = 2;",
    "export default function f() {}",
    "export { a as 'quoted', b as default };",
    "export * as ns from 'all';",
    "export type { T } from 't';",
    "export {};",
  ].join("\n");
  const lines = text.split("\n");
  const line = (n) => at(text, lines[n]);
  const { staticExports } = moduleOf(text);
  const entry = (span, moduleRequest, importName, exportName, localName, isType = false) => ({
    ...span, moduleRequest, importName, exportName, localName, isType,
  });
  const s = (n) => line(n).start;
  assert.deepEqual(staticExports, [
    { ...line(0), entries: [entry(line(0), valueSpan("star", text, "'star'"), name("AllButDefault", null), NONE, NONE)] },
    { ...line(1), entries: [entry(at(text, "x as y"), valueSpan("ind", text, "'ind'"),
      name("Name", "x", at(text, "x", s(1))), name("Name", "y", at(text, "y", s(1))), NONE)] },
    { ...line(2), entries: [
      entry(at(text, "const a = 1, b = 2;"), null, NONE, name("Name", "a", at(text, "a", s(2))), name("Name", "a", at(text, "a", s(2)))),
      entry(at(text, "const a = 1, b = 2;"), null, NONE, name("Name", "b", at(text, "b", s(2))), name("Name", "b", at(text, "b", s(2)))),
    ] },
    { ...line(3), entries: [entry(at(text, "function f() {}"), null, NONE,
      name("Default", null, at(text, "default", s(3))), name("Name", "f", at(text, "f", s(3) + 24)))] },
    { ...line(4), entries: [
      entry(at(text, "a as 'quoted'"), null, NONE, name("Name", "quoted", at(text, "'quoted'")), name("Name", "a", at(text, "a", s(4) + 7))),
      entry(at(text, "b as default"), null, NONE, name("Name", "default", at(text, "default", s(4))), name("Name", "b", at(text, "b", s(4) + 7))),
    ] },
    { ...line(5), entries: [entry(line(5), valueSpan("all", text, "'all'"), name("All", null), name("Name", "ns", at(text, "ns", s(5))), NONE)] },
    { ...line(6), entries: [entry(at(text, "T", s(6) + 7), valueSpan("t", text, "'t'"),
      name("Name", "T", at(text, "T", s(6) + 7)), name("Name", "T", at(text, "T", s(6) + 7)), NONE, true)] },
  ]);
  assert.deepEqual(Object.keys(staticExports[0]), ["start", "end", "entries"]);
  assert.deepEqual(Object.keys(staticExports[0].entries[0]),
    ["start", "end", "moduleRequest", "importName", "exportName", "localName", "isType"]);
  assert.deepEqual(Object.keys(staticExports[0].entries[0].importName), ["kind", "name", "start", "end"]);
  // A re-export is no import.
  assert.deepEqual(moduleOf(text).staticImports, []);
});

test("export default of an identifier and of an expression", () => {
  const text = "export default foo;";
  const [group] = moduleOf(text).staticExports;
  assert.deepEqual(group.entries[0].exportName, name("Default", null, at(text, "default")));
  assert.deepEqual(group.entries[0].localName, name("Default", "foo", at(text, "foo")));
  const expression = moduleOf("export default 1 + 2;").staticExports[0].entries[0];
  assert.deepEqual(expression.localName, NONE);
});

test("two imports of one specifier stay apart", () => {
  const text = "import { a } from 'm';\nimport { b } from 'm';";
  const imports = moduleOf(text).staticImports;
  assert.deepEqual(imports.map((i) => i.entries.map((e) => e.localName.value)), [["a"], ["b"]]);
});

test("dynamic imports and import.meta, in UTF-16 units", () => {
  const text = "'é😀'; import(base + '/x.js'); import.meta.url; import('y', { with: {} }); import.meta";
  const module = moduleOf(text, "a.js");
  assert.deepEqual(module.dynamicImports, [
    { ...at(text, "import(base + '/x.js')"), moduleRequest: at(text, "base + '/x.js'") },
    { ...at(text, "import('y', { with: {} })"), moduleRequest: at(text, "'y'") },
  ]);
  assert.deepEqual(Object.keys(module.dynamicImports[0]), ["start", "end", "moduleRequest"]);
  assert.deepEqual(module.importMetas, [at(text, "import.meta"), at(text, "import.meta", 50)]);
  assert.deepEqual(Object.keys(module.importMetas[0]), ["start", "end"]);
  assert.equal(module.hasModuleSyntax, true);
});

test("offsets after non-ASCII text count UTF-16 units; specifiers are cooked", () => {
  const text = "/* 😀é */ import { é as ü } from '\\u{1F600}m';\nexport { ü as 'ñ' };";
  const module = moduleOf(text, "a.js");
  const [imp] = module.staticImports;
  assert.deepEqual({ start: imp.start, end: imp.end }, at(text, "import { é as ü } from '\\u{1F600}m';"));
  assert.deepEqual(imp.moduleRequest, { value: "😀m", ...at(text, "'\\u{1F600}m'") });
  assert.deepEqual(imp.entries[0].localName, valueSpan("ü", text, "ü"));
  const [exp] = module.staticExports;
  assert.deepEqual(exp.entries[0].exportName, name("Name", "ñ", at(text, "'ñ'")));
});

test("no undefined anywhere, every property writable, enumerable, configurable", () => {
  const module = moduleOf("import a, * as b from 'm'; export { a as c }; export * from 'n'; import('x'); import.meta;");
  const walk = (value) => {
    assert.notEqual(value, undefined);
    if (value && typeof value === "object") {
      for (const key of Object.keys(value)) {
        const d = Object.getOwnPropertyDescriptor(value, key);
        if (!Array.isArray(value)) assert.ok(d.writable && d.enumerable && d.configurable, key);
        walk(value[key]);
      }
    }
  };
  walk(module);
});
