// Chains that exist only in TypeScript or JSX (types, qualified names, JSX
// member names) parse whole at a million links on every road.
import { test } from "node:test";

import { chainsParseWhole } from "./deep_roads.mjs";

test("chains of types and JSX names parse whole at a million links on every road", async () => {
  await chainsParseWhole(([, files]) => !files.includes("a.js"));
});
