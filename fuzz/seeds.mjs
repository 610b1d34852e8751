// Writes the seed inputs of the fuzzers into one folder: every parser and
// lexer fixture of the repository and every input of the conformance suites
// (test262's language and annexB tests, @babel/parser's fixtures), each as
// one option byte followed by the source, named by the hash of its bytes.
//
//   node fuzz/seeds.mjs OUT_DIR [MAX_BYTES]
//
// (fuzz/run.mjs calls writeSeeds itself before a first run.)
// The option byte is fuzz_case.h's mixed-radix number: language (js, jsx,
// ts, tsx, dts), module kind (script, module, unambiguous), then the
// options preserve_parens, return_outside_functions, v8_intrinsics,
// regex_patterns, each 0 for its default.
import { createHash } from "node:crypto";
import { existsSync, mkdirSync, readFileSync, readdirSync, writeFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { DATA, OUT, ROOT, unpack } from "../conformance/report.mjs";

const LANGUAGES = ["js", "jsx", "ts", "tsx", "dts"];
const MODULE_KINDS = ["script", "module", "unambiguous"];

export function optionByte({ lang = "js", sourceType = "script", preserveParens = true,
                      returnOutsideFunctions = false, v8Intrinsics = false, regexPatterns = false }) {
  let value = 0;
  let scale = 1;
  const put = (digit, radix) => {
    value += digit * scale;
    scale *= radix;
  };
  put(LANGUAGES.indexOf(lang), 5);
  put(MODULE_KINDS.indexOf(sourceType), 3);
  put(preserveParens ? 0 : 1, 2);
  put(returnOutsideFunctions ? 1 : 0, 2);
  put(v8Intrinsics ? 1 : 0, 2);
  put(regexPatterns ? 1 : 0, 2);
  return value;
}

function* walk(dir) {
  if (!existsSync(dir)) return;
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) yield* walk(full);
    else if (entry.isFile()) yield full;
  }
}

export function langOfExtension(file) {
  const ext = path.extname(file).slice(1);
  if (ext === "ts" || ext === "mts" || ext === "cts") return file.endsWith(".d.ts") ? "dts" : "ts";
  if (ext === "tsx" || ext === "jsx") return ext;
  return "js";
}

// The repository's parser fixtures, once with the options of FILE.args and
// once with each further set FILE.SET.args, and the lexer's fixtures.
function* repositorySeeds() {
  const parser = path.join(ROOT, "lib/zyf_parser/tests/fixtures");
  const files = [...walk(parser)];
  for (const file of files) {
    if (/\.(out|args|actual)$/.test(file)) continue;
    const sets = [`${file}.args`, ...files.filter((f) => f.startsWith(`${file}.`) && /^[^.]+\.args$/.test(f.slice(file.length + 1)))];
    for (const argsFile of sets) {
      const args = existsSync(argsFile) ? readFileSync(argsFile, "utf8").split(/\s+/) : [];
      const value = (name) => (args.includes(name) ? args[args.indexOf(name) + 1] : undefined);
      yield {
        source: readFileSync(file),
        options: {
          lang: value("--lang") ?? langOfExtension(file),
          sourceType: value("--source-type") ?? "module",
          preserveParens: !args.includes("--no-preserve-parens"),
          returnOutsideFunctions: args.includes("--return-outside-functions"),
          v8Intrinsics: args.includes("--v8-intrinsics"),
        },
      };
    }
  }
  for (const file of walk(path.join(ROOT, "lib/zyf_parser/lexer/tests/fixtures"))) {
    if (file.endsWith(".tokens")) continue;
    yield { source: readFileSync(file), options: { lang: langOfExtension(file), sourceType: "module" } };
  }
}

// Unpacks a suite's archive into the build folder once; false (with a
// message) when the archive is not there, and the seeds do without it.
function unpacked(archiveName, suite) {
  const archive = path.join(DATA, archiveName);
  if (!existsSync(path.join(suite, ".unpacked")) && !existsSync(archive)) {
    console.log(`fuzz seeds: ${archive} not found, seeds without it (set ZYF_CONFORMANCE_DATA)`);
    return false;
  }
  unpack(archive, suite);
  return true;
}

// test262: modules by their flag, strict-only tests with the directive.
function* test262Seeds() {
  const suite = path.join(OUT, "test262");
  if (!unpacked("test262-language.tar.xz", suite)) return;
  for (const dir of ["test/language", "test/annexB"]) {
    for (const file of walk(path.join(suite, dir))) {
      if (!file.endsWith(".js") || file.includes("_FIXTURE")) continue;
      let source = readFileSync(file);
      const text = source.toString("utf8");
      const flags = /flags:\s*\[([^\]]*)\]/.exec(text)?.[1] ?? "";
      if (/\bonlyStrict\b/.test(flags)) source = Buffer.concat([Buffer.from('"use strict";\n'), source]);
      yield { source, options: { sourceType: /\bmodule\b/.test(flags) ? "module" : "script" } };
    }
  }
}

// The options of the @babel/parser fixture `file` under its folders' merged
// options.json `options`: the language from the plugins and the extension,
// the source type and the other parse options from the same options.
export function babelFixtureOptions(file, options) {
  const plugins = (options.plugins ?? []).map((p) => (Array.isArray(p) ? p[0] : p));
  const ts = (options.plugins ?? []).find((p) => (Array.isArray(p) ? p[0] : p) === "typescript");
  let lang = langOfExtension(file);
  if (ts) lang = Array.isArray(ts) && ts[1]?.dts ? "dts" : plugins.includes("jsx") || lang === "tsx" ? "tsx" : "ts";
  else if (plugins.includes("jsx")) lang = "jsx";
  const name = path.basename(file);
  const sourceType = MODULE_KINDS.includes(options.sourceType) ? options.sourceType
    : name.endsWith(".mjs") ? "module" : "script";
  return {
    lang,
    sourceType,
    preserveParens: Boolean(options.createParenthesizedExpressions),
    returnOutsideFunctions: Boolean(options.allowReturnOutsideFunction) || options.sourceType === "commonjs",
    v8Intrinsics: plugins.includes("v8intrinsic"),
  };
}

// @babel/parser's fixtures with the options they name.
function* babelSeeds() {
  const suite = path.join(OUT, "babel");
  if (!unpacked("babel-parser-fixtures.tar.xz", suite)) return;
  function* visit(dir, inherited) {
    let options = inherited;
    const own = path.join(dir, "options.json");
    if (existsSync(own)) {
      try {
        options = { ...inherited, ...JSON.parse(readFileSync(own, "utf8")) };
      } catch {}
    }
    for (const entry of readdirSync(dir, { withFileTypes: true })) {
      const full = path.join(dir, entry.name);
      if (entry.isDirectory()) {
        yield* visit(full, options);
      } else if (/^input\.(js|mjs|cjs|jsx|ts|mts|cts|tsx)$/.test(entry.name)) {
        yield { source: readFileSync(full), options: babelFixtureOptions(full, options) };
      }
    }
  }
  const fixtures = path.join(suite, "packages/babel-parser/test/fixtures");
  if (existsSync(fixtures)) yield* visit(fixtures, {});
}

// Writes the seeds of at most `maxBytes` bytes into `out`; returns how many.
export function writeSeeds(out, maxBytes = Infinity) {
  mkdirSync(out, { recursive: true });
  let written = 0;
  for (const seeds of [repositorySeeds(), test262Seeds(), babelSeeds()]) {
    for (const { source, options } of seeds) {
      if (source.length + 1 > maxBytes) continue;
      const bytes = Buffer.concat([Buffer.from([optionByte(options)]), source]);
      const name = createHash("sha1").update(bytes).digest("hex");
      writeFileSync(path.join(out, name), bytes);
      written++;
    }
  }
  return written;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [out, maxArg] = process.argv.slice(2);
  if (!out) {
    console.error("usage: node fuzz/seeds.mjs OUT_DIR [MAX_BYTES]");
    process.exit(2);
  }
  const written = writeSeeds(out, Number(maxArg) || Infinity);
  console.log(`fuzz seeds: ${written} inputs in ${out}`);
}
