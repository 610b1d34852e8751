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
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { runBatch } from "./batch.mjs";

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const DATA = process.env.ZYF_CONFORMANCE_DATA ?? path.resolve(ROOT, "../shared/conformance");
const ARCHIVE = path.join(DATA, "babel-parser-fixtures.tar.xz");
const OUT = path.join(ROOT, "build/conformance");
const SUITE = path.join(OUT, "babel");
const FIXTURES = path.join(SUITE, "packages/babel-parser/test/fixtures");
const DUMP = path.join(ROOT, "build/bin/zyf-dump");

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

function parseArgs(argv) {
  const args = { filter: "", depth: 2 };
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === "--filter") args.filter = argv[++i] ?? "";
    else if (argv[i] === "--depth") args.depth = Number(argv[++i]) || 2;
  }
  return args;
}

function unpack() {
  const stamp = path.join(SUITE, ".unpacked");
  if (existsSync(stamp)) return;
  if (!existsSync(ARCHIVE)) {
    console.log(`conformance: ${ARCHIVE} not found (set ZYF_CONFORMANCE_DATA)`);
    process.exit(0);
  }
  mkdirSync(SUITE, { recursive: true });
  execFileSync("tar", ["-xJf", ARCHIVE, "-C", SUITE]);
  writeFileSync(stamp, "");
}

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
function* fixtures(dir, rel, inherited) {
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
function plan(fixture) {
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
  // The other parser refuses this pair of options itself.
  if (sourceType === "commonjs" && "allowReturnOutsideFunction" in options) {
    return { skip: "options refused by the other parser" };
  }
  if (sourceType === "commonjs") args.push("--source-type", "script", "--return-outside-functions");
  else args.push("--source-type", sourceType);
  if (options.allowReturnOutsideFunction && sourceType !== "commonjs") args.push("--return-outside-functions");
  if (!options.createParenthesizedExpressions) args.push("--no-preserve-parens");
  if (has("v8intrinsic")) args.push("--v8-intrinsics");
  return { args };
}

function expectsRejection(fixture) {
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
  if (!existsSync(DUMP)) {
    console.log(`conformance: ${DUMP} is missing; run make build first`);
    return;
  }
  unpack();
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

  const started = Date.now();
  const results = await runBatch(DUMP, jobs, path.join(OUT, "tmp-babel"));
  const seconds = ((Date.now() - started) / 1000).toFixed(1);

  const rows = new Map();
  const failures = [];
  const total = { acc: 0, accOk: 0, rej: 0, rejOk: 0 };
  for (const j of jobs) {
    const r = results.get(j.path) ?? { status: "crash", message: "no result" };
    const key = j.rel.split("/").slice(0, args.depth).join("/");
    if (!rows.has(key)) rows.set(key, { acc: 0, accOk: 0, rej: 0, rejOk: 0 });
    const row = rows.get(key);
    let passed;
    if (j.reject) {
      passed = r.status === "error";
      row.rej++, total.rej++;
      if (passed) row.rejOk++, total.rejOk++;
    } else {
      passed = r.status === "ok";
      row.acc++, total.acc++;
      if (passed) row.accOk++, total.accOk++;
    }
    if (!passed) {
      const detail = r.status === "error" ? `${r.message} ${r.span ?? ""}` : r.status;
      failures.push(`${j.rel}\texpected ${j.reject ? "error" : "clean"}\t${j.args.join(" ")}\t${detail}`);
    }
  }

  const pct = (a, b) => (b === 0 ? "     -" : `${((100 * a) / b).toFixed(1).padStart(5)}%`);
  const width = Math.max(24, ...[...rows.keys()].map((k) => k.length));
  console.log(`@babel/parser fixtures (${jobs.length} inputs, ${seconds} s)`);
  console.log(`${"folder".padEnd(width)}  ${"valid accepted".padStart(21)}  ${"invalid rejected".padStart(25)}`);
  const line = (name, r) =>
    console.log(
      `${name.padEnd(width)}  ${`${r.accOk}/${r.acc}`.padStart(14)} ${pct(r.accOk, r.acc)}  ${`${r.rejOk}/${r.rej}`.padStart(18)} ${pct(r.rejOk, r.rej)}`,
    );
  for (const key of [...rows.keys()].sort()) line(key, rows.get(key));
  line("total", total);

  const reasons = new Map();
  for (const s of skipped) reasons.set(s.reason, (reasons.get(s.reason) ?? 0) + 1);
  for (const [reason, count] of [...reasons].sort((a, b) => b[1] - a[1])) {
    console.log(`skipped: ${count} (${reason})`);
  }

  mkdirSync(OUT, { recursive: true });
  const report = path.join(OUT, "babel-failures.txt");
  writeFileSync(
    report,
    failures.join("\n") + (failures.length ? "\n" : "") +
      skipped.map((s) => `${s.rel}\tskipped\t${s.reason}`).join("\n") + (skipped.length ? "\n" : ""),
  );
  console.log(`${failures.length} failures listed in ${path.relative(ROOT, report)}`);
}

main().catch((error) => {
  console.log(`conformance: ${error.stack ?? error}`);
});
