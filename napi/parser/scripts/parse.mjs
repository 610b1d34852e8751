// make parse FILE=path: parses one file through the package's public API
// and prints its program as indented JSON, its module record, and every
// error with its code frame. The file name's extension picks the language.
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath } from "node:url";

const file = process.argv[2];
if (!file) {
  console.error("usage: node napi/parser/scripts/parse.mjs path/to/file.ts");
  process.exit(2);
}
const packageDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const zyf = createRequire(import.meta.url)(packageDir);

const result = zyf.parseSync(file, readFileSync(file, "utf8"));
const { node, fixes } = JSON.parse(result.program);
console.log("program:");
console.log(JSON.stringify(node, null, 2));
if (fixes.length > 0) {
  console.log(`fixes (BigInt and RegExp values, null in JSON): ${JSON.stringify(fixes)}`);
}
console.log("module record:");
console.log(JSON.stringify(result.module, null, 2));
const { errors } = result;
console.log(errors.length === 0 ? "no errors" : `${errors.length} error${errors.length === 1 ? "" : "s"}:`);
for (const error of errors) process.stdout.write(error.codeframe ?? `${error.message}\n`);
