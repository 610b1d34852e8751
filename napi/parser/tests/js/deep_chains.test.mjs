// Chains of JavaScript's grammar, read in a loop, parse whole at a million
// links on every road (the shapes and the roads are in deep_roads.mjs; the
// chains of TypeScript types and JSX names are in deep_type_chains).
import { test } from "node:test";

import { chainsParseWhole } from "./deep_roads.mjs";

test("chains of JavaScript parse whole at a million links on every road", async () => {
  await chainsParseWhole(([, files]) => files.includes("a.js"));
});
