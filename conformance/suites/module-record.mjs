// The module record of every positive module file (test262's module tests,
// @babel/parser's JavaScript module fixtures, the npm module builds) against
// an independent reading of acorn's tree: the import and export entries of
// ECMA-262 (local, indirect and star exports, an export of an imported
// binding made indirect), with the names and spans the record carries, the
// requested modules, every import() and every import.meta. Both sides keep
// parentheses, as parseSync does by default.
import { readFileSync } from "node:fs";

import * as acorn from "acorn";

import { firstDifference } from "../estree.mjs";
import { babelFixtures, packageFiles, test262Tests } from "../inputs.mjs";
import { parse } from "../zyf.mjs";

export const title = "module record against a reading of acorn's tree";
export const label = "module record = acorn's tree";
export const snapshot = "module-record.txt";
export const groups = { test262: "equal", babel: "equal", npm: "equal" };
export const known = {
  "staticExports.length": "an export of an imported binding (`import { a } from 'm'; export { a }`) is made " +
    "an indirect entry, as ECMA-262 says, but it is grouped under the import declaration: the export " +
    "statement's group loses it (kept: the record's documented grouping).",
  "staticExports.start": "the same grouping of a re-exported import under the import declaration.",
  "staticExports.entries.length": "the same grouping of a re-exported import under the import declaration.",
  "staticExports.entries.importName.name": "a re-exported default import (`import d from 'm'; export { d }`) " +
    "has the import name of its local binding here, `default` in ECMA-262 (kept: the record's documented " +
    "naming).",
  "requestedModules.length": "`export {} from 'm'` has no entry, so the record shows no group for it and " +
    "its request does not appear in the public module record.",
};

export function cases({ filter }) {
  const out = [];
  for (const t of test262Tests(filter)) {
    if (t.skip || t.meta.phase === "parse" || !t.meta.flags.includes("module")) continue;
    out.push({ suite: "module-record", group: "test262", id: `test262/${t.rel}`, file: t.file });
  }
  for (const f of babelFixtures(filter)) {
    if (f.skip || f.reject || f.options.lang !== "js" || f.options.sourceType !== "module") continue;
    out.push({ suite: "module-record", group: "babel", id: `babel/${f.rel}`, file: f.input });
  }
  for (const p of packageFiles(filter)) {
    if (p.options.sourceType !== "module") continue;
    out.push({ suite: "module-record", group: "npm", id: p.rel, file: p.file });
  }
  return out;
}

export function check(c) {
  const text = readFileSync(c.file, "utf8");
  let tree;
  try {
    tree = acorn.parse(text, { ecmaVersion: "latest", sourceType: "module", allowHashBang: true, preserveParens: true });
  } catch {
    return { group: c.group, status: "skip", skip: "acorn rejects" };
  }
  const result = parse(c.file, text, { lang: "js", sourceType: "module" });
  if (result.errors.length > 0) {
    return { group: c.group, status: "fail", cause: "zyf rejects a file acorn accepts", detail: result.errors[0].message };
  }
  const ours = withRequests(result.module);
  const theirs = readModule(tree, text);
  const diff = firstDifference(ours, theirs);
  if (!diff) return { group: c.group, status: "pass" };
  const cause = diff.path.filter((step) => typeof step === "string").join(".");
  return { group: c.group, status: "fail", cause, detail: `${diff.path.join(".")}: ours ${show(diff.ours)}, acorn ${show(diff.theirs)}` };
}

const show = (v) => {
  const text = JSON.stringify(v);
  return text === undefined ? "missing" : text.length > 80 ? `${text.slice(0, 77)}...` : text;
};

// The requested modules the public record shows: every import's, and every
// export entry's, one per specifier literal, in source order.
function withRequests(module) {
  const seen = new Map();
  for (const i of module.staticImports) seen.set(i.moduleRequest.start, i.moduleRequest);
  for (const e of module.staticExports) {
    for (const entry of e.entries) if (entry.moduleRequest) seen.set(entry.moduleRequest.start, entry.moduleRequest);
  }
  const requestedModules = [...seen.values()].sort((a, b) => a.start - b.start);
  return { requestedModules, ...module };
}

// ------------------------------------------------------------- the reading

const NONE = { kind: "None", name: null, start: null, end: null };
const name = (kind, text, node) => ({ kind, name: text, start: node?.start ?? null, end: node?.end ?? null });
const nameOf = (node) => node.type === "Literal" ? node.value : node.name;
const valueSpan = (node) => ({ value: nameOf(node), start: node.start, end: node.end });

export function readModule(program, text) {
  const requests = [];
  const staticImports = [];
  const imported = new Map(); // local name -> { entry, statement }
  const exports = []; // { statement, entry, kind: "local" | "indirect" | "star" }
  let hasModuleSyntax = false;

  for (const node of program.body) {
    if (node.type === "ImportDeclaration") {
      hasModuleSyntax = true;
      requests.push(valueSpan(node.source));
      const entries = node.specifiers.map((s) => {
        const importName = s.type === "ImportDefaultSpecifier" ? name("Default", null, s)
          : s.type === "ImportNamespaceSpecifier" ? name("NamespaceObject", null, null)
            : name("Name", nameOf(s.imported), s.imported);
        const entry = { importName, localName: valueSpan(s.local), isType: false };
        if (!imported.has(s.local.name)) imported.set(s.local.name, { entry, statement: node });
        return entry;
      });
      staticImports.push({ start: node.start, end: node.end, moduleRequest: valueSpan(node.source), entries });
      continue;
    }
    if (!/^Export/.test(node.type)) continue;
    hasModuleSyntax = true;
    const request = node.source ? valueSpan(node.source) : null;
    if (request) requests.push(request);
    const add = (kind, span, importName, exportName, localName) => exports.push({
      statement: node, kind,
      entry: { start: span.start, end: span.end, moduleRequest: request, importName, exportName, localName, isType: false },
    });
    if (node.type === "ExportAllDeclaration") {
      if (node.exported) add("indirect", node, name("All", null, null), name("Name", nameOf(node.exported), node.exported), NONE);
      else add("star", node, name("AllButDefault", null, null), NONE, NONE);
    } else if (node.type === "ExportDefaultDeclaration") {
      const d = node.declaration;
      const local = d.type === "Identifier" ? name("Default", d.name, d)
        : (d.type === "FunctionDeclaration" || d.type === "ClassDeclaration") && d.id ? name("Name", d.id.name, d.id)
          : NONE;
      add("local", d, NONE, name("Default", null, defaultKeyword(text, node)), local);
    } else if (node.declaration) {
      const d = node.declaration;
      const ids = d.type === "VariableDeclaration" ? d.declarations.flatMap((v) => boundNames(v.id)) : [d.id];
      for (const id of ids) add("local", d, NONE, name("Name", id.name, id), name("Name", id.name, id));
    } else {
      for (const s of node.specifiers) {
        const exportName = name("Name", nameOf(s.exported), s.exported);
        if (request) add("indirect", s, name("Name", nameOf(s.local), s.local), exportName, NONE);
        else add("local", s, NONE, exportName, name("Name", nameOf(s.local), s.local));
      }
    }
  }

  // ECMA-262's classification: a local export of an imported binding is an
  // indirect export of what was imported, but for a namespace object.
  for (const e of exports) {
    const local = e.entry.localName;
    if (e.kind !== "local" || local.kind !== "Name" || e.entry.moduleRequest) continue;
    const source = imported.get(local.name);
    if (!source || source.entry.importName.kind === "NamespaceObject") continue;
    const from = source.entry.importName;
    e.kind = "indirect";
    e.entry = {
      ...e.entry,
      moduleRequest: valueSpan(source.statement.source),
      importName: from.kind === "Default" ? { ...from, kind: "Name", name: "default" } : from,
      localName: NONE,
    };
  }
  const staticExports = [];
  for (const node of program.body) {
    const mine = exports.filter((e) => e.statement === node);
    if (mine.length === 0) continue;
    const order = { local: 0, indirect: 1, star: 2 };
    mine.sort((a, b) => order[a.kind] - order[b.kind]);
    staticExports.push({ start: node.start, end: node.end, entries: mine.map((e) => e.entry) });
  }

  const dynamicImports = [];
  const importMetas = [];
  (function visit(node) {
    if (Array.isArray(node)) return node.forEach(visit);
    if (node === null || typeof node !== "object" || typeof node.type !== "string") return;
    for (const key of Object.keys(node)) if (node[key] && typeof node[key] === "object") visit(node[key]);
    if (node.type === "ImportExpression") {
      dynamicImports.push({ start: node.start, end: node.end, moduleRequest: { start: node.source.start, end: node.source.end } });
    } else if (node.type === "MetaProperty" && node.meta.name === "import") {
      hasModuleSyntax = true;
      importMetas.push({ start: node.start, end: node.end });
    }
  })(program.body);

  const seen = new Map(requests.map((r) => [r.start, r]));
  return {
    requestedModules: [...seen.values()].sort((a, b) => a.start - b.start),
    hasModuleSyntax, staticImports, staticExports, dynamicImports, importMetas,
  };
}

// The names a binding pattern binds, in order: object values then the
// rest, array elements (holes skipped) then the rest, a default's target.
function boundNames(pattern) {
  if (!pattern) return [];
  switch (pattern.type) {
    case "Identifier": return [pattern];
    case "ObjectPattern": return pattern.properties.flatMap((p) => boundNames(p.type === "RestElement" ? p.argument : p.value));
    case "ArrayPattern": return pattern.elements.flatMap((e) => boundNames(e));
    case "RestElement": return boundNames(pattern.argument);
    case "AssignmentPattern": return boundNames(pattern.left);
    default: return [];
  }
}

// The span of `default` in `export default ...`: the second token of the
// declaration, comments skipped by acorn's own tokenizer.
function defaultKeyword(text, node) {
  const tokens = acorn.tokenizer(text.slice(node.start, node.end), { ecmaVersion: "latest", sourceType: "module" });
  tokens.getToken();
  const token = tokens.getToken();
  return { start: node.start + token.start, end: node.start + token.end };
}
