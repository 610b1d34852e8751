// Every source of test262's tests, of @babel/parser's fixtures and of the
// repository's own fixtures through parseSync in both flavours, whatever
// its verdict: every field read, the program's JSON text parsed and every
// error carrying a code frame. What this looks for is a thrown error, a
// text that is not JSON, a crash or a hang of the host.
import { readFileSync, statSync } from "node:fs";
import path from "node:path";

import { babelFixtures, files, test262Tests } from "../inputs.mjs";
import { parse, ROOT } from "../zyf.mjs";

export const title = "every source through parseSync in both flavours, every field read";
export const label = "robustness";
export const snapshot = "napi.txt";
export const groups = { test262: "read whole", babel: "read whole", fixtures: "read whole" };
export const known = {};

const SOURCE = /\.(js|mjs|cjs|jsx|ts|mts|cts|tsx)$/;

export function cases({ filter }) {
  const out = [];
  const add = (group, id, file) => {
    for (const astType of ["js", "ts"]) out.push({ suite: "napi", group, id: `${id} [${astType}]`, file, astType });
  };
  for (const t of test262Tests(filter)) add("test262", `test262/${t.rel}`, t.file);
  for (const f of babelFixtures(filter)) add("babel", `babel/${f.rel}`, f.input);
  for (const file of files(path.join(ROOT, "lib"), (name) => SOURCE.test(name))) {
    const rel = path.relative(ROOT, file).split(path.sep).join("/");
    if (filter && !rel.startsWith(filter)) continue;
    if (statSync(file).isFile()) add("fixtures", rel, file);
  }
  return out;
}

export function check(c) {
  const fail = (cause, error) => ({ group: c.group, status: "fail", cause, detail: `${error.code ?? ""} ${error.message}`.trim() });
  let result;
  try {
    result = parse(c.file, readFileSync(c.file, "utf8"), { astType: c.astType });
  } catch (error) {
    return fail("parseSync threw", error);
  }
  try {
    void result.program;
  } catch (error) {
    return fail("program unreadable", error);
  }
  try {
    void result.module;
    void result.comments;
    for (const error of result.errors) {
      if (typeof error.codeframe !== "string") return fail("error without a code frame", error);
    }
  } catch (error) {
    return fail("field unreadable", error);
  }
  return { group: c.group, status: "pass" };
}
