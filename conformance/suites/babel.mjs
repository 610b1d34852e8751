// @babel/parser's fixtures through parseSync with showSemanticErrors, with
// the language, source type and parentheses option each fixture names: a
// fixture that expects an error (its `throws`, or the errors its output
// recovered from) must be rejected, any other accepted. Fixtures that need
// a proposal or an option the system does not have are skipped by reason.
import { readFileSync } from "node:fs";

import { EXPECTED_ERRORS, typescriptDiagnostics } from "../babel.mjs";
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
  "negative not rejected": "NEW: an error the other parser reports that neither the parser nor the " +
    "semantic analysis gives, and that no reason below explains.",
  "positive gives an error (semantic analysis) where TypeScript reports one": "@babel/parser checks none " +
    "of TypeScript's program rules; the typescript package reports an error (the codes shown) where the " +
    "analysis does.",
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

const PARSER_TO_MEND = "; @babel/parser reports it while it parses, and so should the parser here (a fault " +
  "to mend in the parser, not in the semantic analysis).";
for (const [, reason, name] of EXPECTED_ERRORS) {
  known[`negative not rejected: ${name}`] = /[:;] the parser's$/.test(reason)
    ? reason.replace(/[:;] the parser's$/, "") + PARSER_TO_MEND
    : reason;
}

export function cases({ filter }) {
  return babelFixtures(filter).map((f) => ({
    suite: "babel",
    group: f.reject ? "negative" : "positive",
    id: `babel/${f.rel}`,
    file: f.input,
    options: f.options,
    expected: f.expected,
    skip: f.skip,
  }));
}

export function check(c) {
  if (c.skip) return { group: c.group, status: "skip", skip: c.skip };
  const { by, errors, ...result } = verdict(c.group, c.file, readFileSync(c.file, "utf8"), c.options);
  if (result.status !== "fail") return result;
  if (c.group === "negative") {
    // Why the error the other parser expects is not given, by its text.
    const reason = EXPECTED_ERRORS.find(([pattern]) => pattern.test(c.expected));
    if (reason) result.cause = `negative not rejected: ${reason[2]}`;
    result.detail = c.expected.split("\n")[0].slice(0, 100);
    return result;
  }
  // A valid TypeScript fixture that the analysis rejects where the
  // typescript package reports an error too: @babel/parser checks none of
  // TypeScript's program rules.
  if (by === "semantic analysis" && ["ts", "tsx", "dts"].includes(c.options.lang)) {
    const starts = new Set(errors.flatMap((e) => (e.labels ?? []).map((l) => l.start)));
    const same = typescriptDiagnostics(c.file).filter((d) => starts.has(d.start));
    if (same.length > 0) {
      result.cause = "positive gives an error (semantic analysis) where TypeScript reports one";
      result.detail = `${[...new Set(same.map((d) => `TS${d.code}`))].sort().join(", ")}: ${errors[0].message}`;
    }
  }
  return result;
}
