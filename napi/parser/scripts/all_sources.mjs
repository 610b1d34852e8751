// node napi/parser/scripts/all_sources.mjs ADDON: every source of test262's
// language and annexB tests, of @babel/parser's fixtures and of the
// repository's fixtures through parseSync in both flavours, in this one
// process, every field read and the JSON text parsed. A crash or a hang of
// the host is the failure this looks for; a thrown error or a text that is
// not JSON is counted and listed.
import { readdirSync, readFileSync, statSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";

import { OUT, DATA, unpack } from "../../../conformance/report.mjs";

const addon = process.argv[2];
if (!addon) {
  console.error("usage: node napi/parser/scripts/all_sources.mjs ADDON");
  process.exit(2);
}
const zyf = createRequire(import.meta.url)(addon);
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
];

const started = Date.now();
let parses = 0;
const failures = [];
for (const [group, files] of groups) {
  let count = 0;
  for (const file of files) {
    if (!statSync(file).isFile()) continue;
    const text = readFileSync(file, "utf8");
    for (const astType of ["js", "ts"]) {
      try {
        const result = zyf.parseSync(file, text, { astType });
        JSON.parse(result.program);
        result.module;
        result.comments;
        for (const error of result.errors) {
          if (typeof error.codeframe !== "string") throw new Error(`no code frame: ${error.message}`);
        }
      } catch (error) {
        failures.push(`${path.relative(ROOT, file)} (${astType}): ${error.code ?? ""} ${error.message}`);
      }
      parses++;
    }
    count++;
  }
  console.log(`${group}: ${count} sources`);
}
const seconds = ((Date.now() - started) / 1000).toFixed(1);
for (const failure of failures) console.log(`failed: ${failure}`);
console.log(`${parses - failures.length} passed, ${failures.length} failed (${parses} parses in ${seconds} s)`);
process.exitCode = failures.length === 0 ? 0 : 1;
