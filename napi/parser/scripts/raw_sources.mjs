// node napi/parser/scripts/raw_sources.mjs ADDON [FILE...]: every source of
// test262's language and annexB tests, of @babel/parser's fixtures, of the
// repository's fixtures, the sources of build/corpora (the real packages
// of conformance/fetch-corpora.sh, when fetched) and the files given (the
// benchmark files) through parseRawSync and the buffer's reader in both
// flavours, each compared with parseSync (tree with its fixes applied, keys
// in order; comments, module record, errors) and each buffer's records
// walked for their layout; then each read once more with its id cells,
// after a parse with the analysis, and compared with the cells of the C++
// tree (zyf-dump --batch beside the addon, its --ids lines). Then a source
// whose tree does not fit the buffer, and a parse after it.
// Lists every difference; exits with 1 when there is one.
import { spawnSync } from "node:child_process";
import { readdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import path from "node:path";

import { DATA, OUT, unpack } from "../../../conformance/report.mjs";

const [addon, ...extra] = process.argv.slice(2);
if (!addon) {
  console.error("usage: node napi/parser/scripts/raw_sources.mjs ADDON [FILE...]");
  process.exit(2);
}
process.env.ZYF_ADDON = path.resolve(addon);
process.env.ZYF_DUMP ??= path.resolve(path.dirname(addon), "../bin/zyf-dump");
const { canonical, jsonRoad, layoutFaults, RawBuffer } = await import("../tests/js/raw_support.mjs");
const { idCellsOfDump, idFaults } = await import("../tests/js/ids_support.mjs");
const { zyf } = await import("../tests/js/helpers.mjs");
const ROOT = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../../..");

function* walk(dir, accept) {
  let entries;
  try {
    entries = readdirSync(dir, { withFileTypes: true });
  } catch {
    return;
  }
  for (const entry of entries) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) yield* walk(full, accept);
    else if (accept(entry.name)) yield full;
  }
}

unpack(path.join(DATA, "test262-language.tar.xz"), path.join(OUT, "test262"));
unpack(path.join(DATA, "babel-parser-fixtures.tar.xz"), path.join(OUT, "babel"));
const SOURCE = /\.(js|mjs|cjs|jsx|ts|mts|cts|tsx)$/;
const groups = [
  ["test262", walk(path.join(OUT, "test262"), (name) => name.endsWith(".js"))],
  ["babel", walk(path.join(OUT, "babel"), (name) => /^input\./.test(name) && SOURCE.test(name))],
  ["fixtures", walk(path.join(ROOT, "lib"), (name) => SOURCE.test(name) && !name.endsWith(".actual"))],
  ["packages", walk(path.join(ROOT, "build/corpora"), (name) => SOURCE.test(name))],
  ["files", extra.values()],
];

// The id lines of the C++ trees of `files` after the analysis, by path, in
// UTF-16 units; a file zyf-dump cannot read has none.
function dumpedIds(files) {
  const list = path.join(OUT, "raw-ids.list");
  writeFileSync(list, files.map((file) => `--semantic --ids --utf16\t${file}\n`).join(""));
  const run = spawnSync(process.env.ZYF_DUMP, ["--batch", list], { encoding: "utf8", maxBuffer: 2 ** 30 });
  if (run.error) throw run.error;
  if (run.status !== 0) throw new Error(`zyf-dump --batch: exit ${run.status} ${run.signal ?? ""} ${run.stderr}`);
  const lines = new Map();
  let current = null;
  for (const line of run.stdout.split("\n")) {
    if (line.startsWith("id\t")) {
      current?.push(line.slice(3));
      continue;
    }
    const [status, file] = line.split("\t");
    current = status === "ok" || status === "error" ? [] : null;
    if (current) lines.set(file, current);
  }
  return new Map([...lines].map(([file, text]) => [file, text.join("\n")]));
}

// The files of a group a few hundred at a time, each chunk with its cells.
function* chunks(files, size = 500) {
  let chunk = [];
  const flush = () => {
    const ids = dumpedIds(chunk);
    const out = chunk.map((file) => [file, ids.get(file) ?? null]);
    chunk = [];
    return out;
  };
  for (const file of files) {
    if (!statSync(file).isFile()) continue;
    chunk.push(file);
    if (chunk.length === size) yield* flush();
  }
  if (chunk.length) yield* flush();
}

const buffer = new RawBuffer();
const started = Date.now();
let parses = 0;
const failures = [];
const fail = (what) => {
  failures.push(what);
  if (failures.length <= 50) console.log(`failed: ${what}`);
};
for (const [group, files] of groups) {
  let count = 0;
  for (const [file, idLines] of chunks(files)) {
    const text = readFileSync(file, "utf8");
    const name = path.relative(ROOT, file);
    for (const astType of ["js", "ts"]) {
      parses++;
      try {
        buffer.parse(file, text, { astType });
        const raw = buffer.read(text);
        const json = jsonRoad(file, text, { astType });
        for (const field of ["program", "comments", "module", "errors"]) {
          if (canonical(raw[field]) !== canonical(json[field])) fail(`${name} (${astType}): ${field} differs`);
        }
        const faults = layoutFaults(buffer);
        if (faults.length) fail(`${name} (${astType}): ${faults[0]}`);
      } catch (error) {
        fail(`${name} (${astType}): ${error.code ?? ""} ${error.message}`);
      }
    }
    // The TypeScript flavour has a node for every cell but a dotted
    // namespace's inner scopes.
    if (idLines !== null) {
      parses++;
      try {
        buffer.parse(file, text, { astType: "ts", showSemanticErrors: true });
        const faults = idFaults(idCellsOfDump(idLines), buffer.read(text, { ids: true }).program);
        if (faults.length) fail(`${name} (ids): ${faults[0]}${faults.length > 1 ? ` and ${faults.length - 1} more` : ""}`);
      } catch (error) {
        fail(`${name} (ids): ${error.code ?? ""} ${error.message}`);
      }
    }
    count++;
  }
  console.log(`${group}: ${count} sources`);
}

// A source that leaves the arena a few kilobytes: the call fails alone, the
// result offset stays 0, and the next parse succeeds.
{
  const tail = "a;\n".repeat(4000);
  const length = 0x7FFFFFA0 - 4096;
  buffer.bytes.fill(0x20, 0, length - tail.length);
  buffer.bytes.set(Buffer.from(tail), length - tail.length);
  let code = null;
  try {
    zyf.parseRawSync("big.js", buffer.bytes, length);
  } catch (error) {
    code = `${error.code}: ${error.message}`;
  }
  const expected = "GenericFailure: Raw transfer buffer is too small for this source";
  if (code !== expected) fail(`a tree too big for the buffer: ${code ?? "no error"}`);
  if (buffer.resultOffset !== 0) fail("a tree too big for the buffer left a result offset");
  buffer.parse("a.js", "let after = 1;");
  if (buffer.read().program.body[0].declarations[0].id.name !== "after") fail("no parse after a tree too big");
  parses += 2;
}

const seconds = ((Date.now() - started) / 1000).toFixed(1);
console.log(`${parses - failures.length} passed, ${failures.length} failed (${parses} parses in ${seconds} s)`);
process.exitCode = failures.length === 0 ? 0 : 1;
