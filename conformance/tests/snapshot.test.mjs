// The snapshot text: totals first, causes sorted with their reasons, the
// failing cases of each sorted; and the short listing of what changed.
import assert from "node:assert/strict";
import { test } from "node:test";

import { changedLines, reasonSnapshot, summarise } from "../snapshot.mjs";

test("totals, then each cause with its reason and its cases, all sorted", () => {
  const suite = {
    title: "suite",
    groups: { positive: "clean", negative: "rejected" },
    known: { "B.key": "explained by the type and key before the colon", A: "A's reason" },
  };
  const cases = ["z", "y", "x", "w", "v", "u"].map((id) => ({ id }));
  const results = [
    { group: "positive", status: "fail", cause: "B.key: ours 1, theirs 2", detail: "path: 1 vs 2" },
    { group: "positive", status: "fail", cause: "A" },
    { group: "positive", status: "fail", cause: "B.key: ours 1, theirs 2", detail: "path: 3 vs 4" },
    { group: "negative", status: "pass", tag: "by the parser" },
    { group: "negative", status: "skip", skip: "reference rejects" },
    { group: "positive", status: "fail", cause: "C" },
  ];
  const { text, totals } = summarise(suite, cases, results);
  assert.equal(text, [
    "suite",
    "positive: 0 of 4 clean (0.00%)",
    "negative: 1 of 1 rejected (100.00%): 1 by the parser; not compared: 1 reference rejects",
    "4 failing in 3 causes",
    "",
    "## A (1)", "   A's reason", "  y", "",
    "## B.key: ours 1, theirs 2 (2)", "   explained by the type and key before the colon", "  x  path: 3 vs 4", "  z  path: 1 vs 2", "",
    "## C (1)", "   NEW: not yet explained", "  u", "",
  ].join("\n"));
  assert.deepEqual(totals.map((t) => [t.name, t.pass, t.total]), [["positive", 0, 4], ["negative", 1, 1]]);
});

test("changed lines: what left, then what came, a repeated line counted", () => {
  assert.deepEqual(changedLines("a\nb\nb\nc", "a\nb\nd"), ["- b", "- c", "+ d"]);
  assert.deepEqual(changedLines("same", "same"), []);
  const many = changedLines("", Array.from({ length: 50 }, (_, i) => `l${i}`).join("\n"), 3);
  assert.deepEqual(many, ["+ l0", "+ l1", "+ l2", "... and 47 more changed lines"]);
});

test("a reason snapshot: the summary, then the exceptions by reason, each list sorted", () => {
  const exceptions = () => [["b (strict)", "R2"], ["c", "R1"], ["a (sloppy)", "R2"]];
  const expected = (first, second) => ["sum", "", "3 exceptions, by reason:", "", ...first, ...second].join("\n");
  const r1 = ["## R1 (1)", "  c", ""];
  const r2 = ["## R2 (2)", "  a (sloppy)", "  b (strict)", ""];
  // In the order a reason first appears among the sorted cases, or sorted.
  assert.equal(reasonSnapshot(["sum"], exceptions()), expected(r2, r1));
  assert.equal(reasonSnapshot(["sum"], exceptions(), { sortReasons: true }), expected(r1, r2));
  assert.equal(reasonSnapshot(["sum"], []), "sum\n\n0 exceptions, by reason:\n");
});
