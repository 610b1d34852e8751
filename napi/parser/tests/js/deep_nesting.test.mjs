// Every construct nests to the limit and one level past it is the nesting
// error, on every road (the shapes and the roads are in deep_roads.mjs).
import assert from "node:assert/strict";
import { test } from "node:test";

import { NESTING, NESTINGS, SANITIZED, SHORT, everyRoad } from "./deep_roads.mjs";

test("every construct nests to the limit and no further on every road", async () => {
  for (const [shape, files, head, open, middle, close, deepest] of NESTINGS) {
    const text = (n) => head + open.repeat(n) + middle + close.repeat(n);
    for (const fileName of files) {
      const name = `${shape} (${fileName})`;
      const all = fileName === files[0];
      // Instrumented builds run the shallow rows only.
      const sizes = SANITIZED ? [SHORT / 4] : [SHORT / 4, deepest];
      for (const n of sizes) {
        const { messages, tree } = await everyRoad(name, fileName, text(n), { all, compare: true });
        assert.deepEqual(messages, [], `${name} at ${n}`);
        assert.equal(tree.end, text(n).length, `${name} at ${n}`);
      }
      if (SANITIZED) continue;
      const past = text(deepest + 1);
      const { messages, tree } = await everyRoad(name, fileName, past, { all, compare: true });
      assert.deepEqual(messages, [NESTING], `${name} at ${deepest + 1}`);
      assert.deepEqual(tree.body, [], `${name} at ${deepest + 1}`);
    }
  }
});
