// The @babel/parser fixture report: parses every fixture input with zyf-dump
// and counts, per folder, the fixtures that are accepted or rejected as the
// fixture expects. A fixture is expected to be rejected when its options
// carry `throws` or its output.json lists `errors` (the other parser
// recovered from them). It is a report, not a gate: it always exits 0.
//
//   node conformance/babel.mjs [--filter PREFIX] [--depth N]
//
// PREFIX limits the run to fixtures whose path under fixtures/ starts with
// it (jsx/basic); N is the folder depth of the table (default 2). Failures
// and skipped fixtures are listed in build/conformance/babel-failures.txt.
import { existsSync, readdirSync, readFileSync } from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";

import { DATA, OUT, dumpIsBuilt, parseArgs, report, run, unpack } from "./report.mjs";
import { oneFileProgram } from "./typescript_program.mjs";

const ARCHIVE = path.join(DATA, "babel-parser-fixtures.tar.xz");
const SUITE = path.join(OUT, "babel");
const FIXTURES = path.join(SUITE, "packages/babel-parser/test/fixtures");

// Plugins whose syntax is standard, or TypeScript and JSX, which the parser
// takes; estree only changes the other parser's output. Any other plugin
// (flow, placeholders, the experimental proposals) skips the fixture.
const SUPPORTED_PLUGINS = new Set([
  "jsx", "typescript", "estree", "v8intrinsic", "decorators", "decorators-legacy",
  "decoratorAutoAccessors", "explicitResourceManagement", "importAttributes", "importMeta",
  "sourcePhaseImports", "deferredImportEvaluation",
]);
// Options that change what the other parser accepts and that have no
// counterpart here.
const UNSUPPORTED_OPTIONS = [
  "allowAwaitOutsideFunction", "allowNewTargetOutsideFunction", "allowSuperOutsideMethod",
  "allowUndeclaredExports", "allowYieldOutsideFunction", "annexB", "strictMode", "ecmaVersion",
];

function readJson(file) {
  if (!existsSync(file)) return null;
  try {
    return JSON.parse(readFileSync(file, "utf8"));
  } catch {
    return null;
  }
}

// Options apply from the outer folders inwards; an inner key replaces an
// outer one (a plugin list as a whole).
export function* fixtures(dir, rel, inherited) {
  const own = readJson(path.join(dir, "options.json"));
  const options = own ? { ...inherited, ...own } : inherited;
  const entries = readdirSync(dir, { withFileTypes: true });
  const input = entries.find((e) => e.isFile() && /^input\.(js|mjs|cjs|jsx|ts|mts|cts|tsx)$/.test(e.name));
  if (input) yield { rel, dir, input: path.join(dir, input.name), options };
  for (const e of entries) {
    if (e.isDirectory()) yield* fixtures(path.join(dir, e.name), rel ? `${rel}/${e.name}` : e.name, options);
  }
}

function pluginName(plugin) {
  return Array.isArray(plugin) ? plugin[0] : plugin;
}

function pluginOptions(plugin) {
  return Array.isArray(plugin) ? plugin[1] ?? {} : {};
}

const FLOW_NODE = /"type":\s*"(TypeAnnotation|TypeParameterDeclaration|TypeParameterInstantiation|TypeCastExpression|[A-Za-z]+TypeAnnotation)"/;

function usesFlowSyntax(fixture) {
  for (const name of ["output.json", "output.extended.json"]) {
    const file = path.join(fixture.dir, name);
    if (existsSync(file) && FLOW_NODE.test(readFileSync(file, "utf8"))) return true;
  }
  return false;
}

// The zyf-dump options for a fixture, or the reason it is skipped.
export function plan(fixture) {
  const { options } = fixture;
  let plugins = options.plugins ?? [];
  const names = plugins.map(pluginName);
  // The JSX and ESTree suites list flow beside jsx for every fixture; their
  // inputs are JSX. Flow on its own is a Flow fixture.
  if (names.includes("flow") && names.includes("jsx")) {
    // ... unless the other parser's tree shows that it read Flow syntax.
    if (usesFlowSyntax(fixture)) return { skip: "flow syntax" };
    plugins = plugins.filter((p) => pluginName(p) !== "flow");
  }
  for (const p of plugins) {
    if (!SUPPORTED_PLUGINS.has(pluginName(p))) return { skip: `plugin ${pluginName(p)}` };
  }
  const ts = plugins.find((p) => pluginName(p) === "typescript");
  if (ts && Object.keys(pluginOptions(ts)).some((k) => k !== "dts")) {
    return { skip: "typescript plugin options" };
  }
  for (const key of UNSUPPORTED_OPTIONS) {
    if (key in options) return { skip: `option ${key}` };
  }
  const has = (name) => plugins.some((p) => pluginName(p) === name);
  const ext = path.extname(fixture.input);
  let lang = "js";
  if (ts) lang = pluginOptions(ts).dts ? "dts" : has("jsx") || ext === ".tsx" ? "tsx" : "ts";
  else if (has("jsx")) lang = "jsx";
  const args = ["--lang", lang];
  const sourceType = options.sourceType ?? (ext === ".mjs" ? "module" : "script");
  // The other parser refuses these options themselves: this pair, and a
  // start line without the index and column it starts at.
  if (sourceType === "commonjs" && "allowReturnOutsideFunction" in options) {
    return { skip: "options refused by the other parser" };
  }
  if (options.startLine > 1 && !("startIndex" in options && "startColumn" in options)) {
    return { skip: "options refused by the other parser" };
  }
  if (sourceType === "commonjs") args.push("--source-type", "script", "--return-outside-functions");
  else args.push("--source-type", sourceType);
  if (options.allowReturnOutsideFunction && sourceType !== "commonjs") args.push("--return-outside-functions");
  if (!options.createParenthesizedExpressions) args.push("--no-preserve-parens");
  if (has("v8intrinsic")) args.push("--v8-intrinsics");
  return { args };
}

export function expectsRejection(fixture) {
  if (fixture.options.throws) return true;
  // Some fixtures keep the recovered tree in output.extended.json instead.
  for (const name of ["output.json", "output.extended.json"]) {
    const output = readJson(path.join(fixture.dir, name));
    if (Array.isArray(output?.errors) && output.errors.length > 0) return true;
  }
  return false;
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  if (!dumpIsBuilt()) return;
  unpack(ARCHIVE, SUITE);
  const jobs = [];
  const skipped = [];
  for (const fixture of fixtures(FIXTURES, "", {})) {
    if (args.filter && !fixture.rel.startsWith(args.filter)) continue;
    const p = plan(fixture);
    if (p.skip) {
      skipped.push({ rel: fixture.rel, reason: p.skip });
      continue;
    }
    jobs.push({ rel: fixture.rel, path: fixture.input, args: p.args, reject: expectsRejection(fixture) });
  }
  await report({
    title: "@babel/parser fixtures",
    unit: "inputs",
    columns: ["valid accepted", "invalid rejected"],
    jobs,
    skipped,
    depth: args.depth,
    tmp: "tmp-babel",
    failuresFile: "babel-failures.txt",
    shownArgs: (job) => job.args.join(" "),
  });
}

// Why an invalid fixture stays accepted, by the error it expects:
// [pattern of the expected error, reason, short name].
export const EXPECTED_ERRORS = [
  [/startLine|startIndex|startColumn/, "an option of @babel/parser's own API, not an error of the source",
   "an option of @babel/parser"],
  [/may appear only with 'sourceType: "module"'/,
   "TypeScript takes a file with `import x =` or `export =` as a module; it reports nothing",
   "`import x =` or `export =` in a script"],
  [/Identifier '\w+' has already been declared/,
   "@babel/parser's own scope rule for `export as namespace` and `global {}`; TypeScript reports no redeclaration",
   "@babel/parser's scope rule for `export as namespace` and `global {}`"],
  [/modifier|Private elements cannot have/, "a modifier error: the parser's", "a modifier error"],
  [/ambient contexts|definite assignment|accessor|element cannot follow|type-only import|'extends' list|instantiation expression|declared inside a block|must have a string name|Invalid left-hand side|Cannot use new with super|Unexpected|expected|experimental syntax/,
   "a grammar error: the parser's", "a grammar error"],
];

export function expectedError(fixture) {
  if (fixture.options.throws) return fixture.options.throws;
  for (const name of ["output.json", "output.extended.json"]) {
    try {
      const output = JSON.parse(readFileSync(path.join(fixture.dir, name), "utf8"));
      if (output.errors?.length) return output.errors.join(" | ");
    } catch {
      // no such output
    }
  }
  return "";
}

// The diagnostics of the typescript package for the fixture as a one-file
// program, syntactic and semantic.
export function typescriptDiagnostics(file) {
  const text = readFileSync(file, "utf8");
  const name = file.endsWith(".tsx") ? "input.tsx" : file.endsWith(".d.ts") ? "input.d.ts" : "input.ts";
  return oneFileProgram(name, text).diagnostics;
}

// Run as a script; imported (by the ESTree comparison) it only lends its readers.
if (import.meta.url === pathToFileURL(process.argv[1]).href) run(main);
