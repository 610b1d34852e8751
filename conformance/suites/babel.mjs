// @babel/parser's fixtures through parseSync with showSemanticErrors, with
// the language, source type and parentheses option each fixture names: a
// fixture that expects an error (its `throws`, or the errors its output
// recovered from) must be rejected, any other accepted. Fixtures that need
// a proposal or an option the system does not have are skipped by reason.
import { readFileSync } from "node:fs";

import { babelFixtures } from "../inputs.mjs";
import { verdict } from "./test262.mjs";

export const title = "@babel/parser fixtures through parseSync, showSemanticErrors on";
export const label = "@babel/parser fixtures";
export const snapshot = "babel.txt";
export const groups = {
  positive: "accepted",
  negative: "rejected",
};
export const known = {
  "negative not rejected": "an error the other parser reports that no check makes yet: most are early " +
    "errors of the semantic checks that are not built (strict-mode rules, labels, private names, " +
    "TypeScript's grammar checks); the rest are listed by fixture below.",
  "positive gives an error (parser): Cannot assign to this expression": "`f() = 1`: Annex B lets a call be " +
    "an assignment target in sloppy scripts (an error only when it runs); the parser rejects it early.",
  "positive gives an error (parser): `await` is only allowed within async functions and at the top levels of modules":
    "an unambiguous source with a top-level `await` and no import or export is read as a script here; " +
    "@babel/parser reads it as a module.",
  "positive gives an error (parser): A parameter cannot have a question mark and an initializer.": "TS1015: " +
    "the TypeScript compiler rejects `public y?: number = 0` too (in its grammar checks); @babel/parser " +
    "does not check it.",
  "positive gives an error (parser): Expected `,` or `)` but found `extends`": "the TypeScript compiler " +
    "rejects it too (TS1005): a conditional type in a parameter of a function type in an `extends` clause.",
  "positive gives an error (parser): Expected `{` but found `<<`": "`f<<T>(v: T) => void>` as type " +
    "arguments of a heritage clause: the TypeScript compiler rejects it too (TS1005).",
  "positive gives an error (parser): Unexpected token": "`<Component<<T>(v: T) => void> />`: the TypeScript " +
    "compiler rejects it too (TS1003).",
};

export function cases({ filter }) {
  return babelFixtures(filter).map((f) => ({
    suite: "babel",
    group: f.reject ? "negative" : "positive",
    id: `babel/${f.rel}`,
    file: f.input,
    options: f.options,
    skip: f.skip,
  }));
}

export function check(c) {
  if (c.skip) return { group: c.group, status: "skip", skip: c.skip };
  return verdict(c.group, c.file, readFileSync(c.file, "utf8"), c.options);
}
