// test262's language and annexB tests through parseSync with
// showSemanticErrors, in every form the flags allow: a positive test (no
// negative, or one of the resolution or runtime phase) must give no error,
// a parse-phase negative at least one. Each verdict says whether the parser
// or only the semantic analysis gave the error.
import { parse } from "../zyf.mjs";
import { test262Forms, test262Source, test262Tests } from "../inputs.mjs";

export const title = "test262 language and annexB through parseSync, showSemanticErrors on";
export const label = "test262";
export const snapshot = "test262.txt";
export const groups = {
  positive: "parse without error",
  negative: "rejected",
};
export const known = {
  "negative not rejected": "NEW: an early error that neither the parser nor the semantic analysis gives.",
  "negative not rejected: a regular-expression pattern": "an error inside a regular expression's pattern: " +
    "parseSync does not validate patterns (the pattern parser does; make conformance-regexp checks it).",
};

export function cases({ filter }) {
  const out = [];
  for (const t of test262Tests(filter)) {
    const id = `test262/${t.rel}`;
    if (t.skip) {
      out.push({ suite: "test262", group: t.meta.phase === "parse" ? "negative" : "positive", id, skip: t.skip });
      continue;
    }
    for (const form of test262Forms(t.meta)) {
      out.push({
        suite: "test262",
        group: t.meta.phase === "parse" ? "negative" : "positive",
        id: `${id} [${form}]`,
        file: t.file,
        form,
      });
    }
  }
  return out;
}

export function check(c) {
  if (c.skip) return { group: c.group, status: "skip", skip: c.skip };
  const text = test262Source(c.file, c.form);
  const options = { lang: "js", sourceType: c.form === "module" ? "module" : "script" };
  const { by, errors, ...result } = verdict(c.group, c.file, text, options);
  // The invalid regular expressions of test262 are invalid patterns.
  if (result.cause === "negative not rejected" && c.id.startsWith("test262/language/literals/regexp/")) {
    result.cause = "negative not rejected: a regular-expression pattern";
  }
  return result;
}

// The verdict of one accept-or-reject case, shared with @babel/parser's
// fixtures. A negative is tried without the analysis first, so that the
// totals tell the parser's rejections from the analysis's; an error in a
// positive is traced to the one or the other the same way.
export function verdict(group, file, text, options) {
  const run = (showSemanticErrors) => parse(file, text, { ...options, showSemanticErrors }).errors;
  if (group === "negative") {
    if (run(false).length > 0) return { group, status: "pass", tag: "by the parser" };
    if (run(true).length > 0) return { group, status: "pass", tag: "only by the semantic analysis" };
    return { group, status: "fail", cause: "negative not rejected" };
  }
  const checked = run(true);
  if (checked.length === 0) return { group, status: "pass" };
  const plain = run(false);
  const [by, errors] = plain.length > 0 ? ["parser", plain] : ["semantic analysis", checked];
  return { group, status: "fail", cause: `positive gives an error (${by}): ${errors[0].message}`, detail: spanOf(errors[0]), by, errors };
}

function spanOf(error) {
  const label = error.labels?.[0];
  return label ? `at ${label.start}-${label.end}` : "";
}
