// Semantic analysis over @babel/parser's fixtures (those parseSync can
// take, as inputs.mjs plans them), each parsed with and without
// showSemanticErrors:
//   - a valid fixture must not gain an error with the analysis;
//   - a fixture that expects an error must give one.
// Each exception is listed with its reason in the snapshot. A valid
// TypeScript fixture that gains an error is explained only when the
// typescript package reports a diagnostic at the start of one of the
// labels of the errors the analysis adds: @babel/parser checks none of
// TypeScript's program rules. An exception that no reason explains fails
// the run (listed in build/conformance/semantic-babel-failures.txt).
import { readFileSync } from "node:fs";

import { EXPECTED_ERRORS, typescriptDiagnostics } from "../babel.mjs";
import { babelFixtures } from "../inputs.mjs";
import { reasonSnapshot } from "../snapshot.mjs";
import { parse } from "../zyf.mjs";

export const title = "semantic analysis against @babel/parser's fixtures";
export const label = "semantic analysis, @babel/parser fixtures";
export const snapshot = "semantic-babel.txt";

export function cases({ filter }) {
  return babelFixtures(filter).filter((f) => !f.skip).map((f) => ({
    suite: "semantic-babel",
    group: f.reject ? "invalid" : "valid",
    id: f.rel,
    file: f.input,
    options: f.options,
    expected: f.expected,
  }));
}

const same = (a, b) => a.message === b.message && JSON.stringify(a.labels) === JSON.stringify(b.labels);

// One run with and one without the analysis; for a valid TypeScript fixture
// that only the analysis rejects, the codes of the typescript package's
// diagnostics that start where a label of an added error starts.
export function check(c) {
  const text = readFileSync(c.file, "utf8");
  const plain = parse(c.file, text, { ...c.options, showSemanticErrors: false }).errors;
  const semantic = parse(c.file, text, { ...c.options, showSemanticErrors: true }).errors;
  const status = (errors) => (errors.length > 0 ? "error" : "ok");
  const out = { group: c.group, status: "pass", plain: status(plain), semantic: status(semantic) };
  if (semantic.length > 0) {
    const label = semantic[0].labels?.[0];
    out.message = `${semantic[0].message} ${label ? `${label.start}-${label.end}` : ""}`.trim();
  }
  if (c.group === "valid" && plain.length === 0 && semantic.length > 0 && ["ts", "tsx", "dts"].includes(c.options.lang)) {
    const added = semantic.filter((e) => !plain.some((p) => same(p, e)));
    const starts = new Set(added.flatMap((e) => (e.labels ?? []).map((l) => l.start)));
    out.typescript = [...new Set(typescriptDiagnostics(c.file).filter((d) => starts.has(d.start)).map((d) => `TS${d.code}`))].sort();
  }
  return out;
}

export function report(cases, results) {
  const exceptions = [];
  const failures = [];
  let valid = 0;
  let validClean = 0;
  let invalid = 0;
  let byParser = 0;
  let bySemantic = 0;
  const args = (c) => Object.entries(c.options).map(([k, v]) => `${k}: ${v}`).join(", ");
  cases.forEach((c, i) => {
    const r = results[i];
    if (!r.plain) {
      // The pool's own result: the worker crashed or hung on it.
      failures.push(`${c.id}\t${args(c)}\t${r.cause}: ${r.detail ?? ""}`);
      if (c.group === "valid") valid++;
      else invalid++;
      return;
    }
    if (c.group === "valid") {
      valid++;
      if (r.plain !== "ok") return;  // the parser's matter (the babel suite)
      if (r.semantic === "ok") return void validClean++;
      if (r.typescript?.length > 0) {
        return void exceptions.push([`${c.id} (${r.typescript.join(", ")})`,
                                     "TypeScript reports an error where we do; @babel/parser checks none of its program rules"]);
      }
      return void failures.push(`${c.id}\t${args(c)}\tvalid, but: ${r.message}`);
    }
    invalid++;
    if (r.plain === "error") return void byParser++;
    if (r.semantic === "error") return void bySemantic++;
    const reason = EXPECTED_ERRORS.find(([pattern]) => pattern.test(c.expected));
    if (reason) exceptions.push([c.id, reason[1]]);
    else failures.push(`${c.id}\t${args(c)}\texpected an error: ${c.expected}`);
  });
  const summary = [
    `@babel/parser fixtures with showSemanticErrors: ${cases.length} inputs`,
    `valid: ${valid}, of which ${validClean} without error with showSemanticErrors ` +
      `(${valid - validClean} with an error: parser errors and the exceptions below)`,
    `invalid: ${invalid}: ${byParser} rejected by the parser, ${bySemantic} only by the analysis, ` +
      `${invalid - byParser - bySemantic} accepted`,
  ];
  return [{ snapshot, text: reasonSnapshot(summary, exceptions, { sortReasons: true }), head: summary.length, totals: [], unexplained: failures }];
}
