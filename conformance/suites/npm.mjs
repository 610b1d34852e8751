// Real files of pinned npm packages, all valid: the benchmark files (effect's
// Effect.ts among them) and typescript's lib.*.d.ts and @types/node's
// definitions through parseSync
// with showSemanticErrors must give no error, from the parser or from the
// analysis.
import { readFileSync } from "node:fs";

import { definitionFiles, packageFiles } from "../inputs.mjs";
import { verdict } from "./test262.mjs";

export const title = "real files of npm packages through parseSync, showSemanticErrors on";
export const label = "npm packages";
export const snapshot = "npm.txt";
export const groups = { javascript: "parse without error", typescript: "parse without error" };
export const known = {};

export function cases({ filter }) {
  return [
    ...packageFiles(filter).map((p) => ({ ...p, group: "javascript" })),
    ...definitionFiles(filter).map((p) => ({ ...p, group: "typescript" })),
  ].map((p) => ({ suite: "npm", group: p.group, id: p.rel, file: p.file, options: p.options }));
}

export function check(c) {
  return verdict(c.group, c.file, readFileSync(c.file, "utf8"), c.options);
}
