// The corpus run's lists as zyf-fuzz-replay reads them: the option bytes the
// list writer gives mean the options it meant, every entry is parsed once per
// byte in its form, and a list that names what cannot be read fails, saying
// where.
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

import { optionByte } from "../seeds.mjs";

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const REPLAY = path.join(path.dirname(process.env.ZYF_DUMP ?? path.join(ROOT, "build/bin/zyf-dump")), "zyf-fuzz-replay");

test("each option byte the lists are written with means its options to zyf-fuzz-replay", () => {
  const dir = mkdtempSync(path.join(os.tmpdir(), "corpus-options-"));
  const cases = [
    [{}, "js script"],
    [{ sourceType: "module", preserveParens: false, regexPatterns: true }, "js module no-preserve-parens regex-patterns"],
    [{ lang: "tsx", sourceType: "unambiguous" }, "tsx unambiguous"],
    [{ lang: "dts", sourceType: "module", preserveParens: false }, "dts module no-preserve-parens"],
    [{ lang: "jsx", returnOutsideFunctions: true, v8Intrinsics: true }, "jsx script return-outside-functions v8-intrinsics"],
  ];
  for (const [options, description] of cases) {
    const file = path.join(dir, "input");
    writeFileSync(file, Buffer.from([optionByte(options)]));
    const said = execFileSync(REPLAY, ["--options", file], { encoding: "utf8" });
    assert.equal(/: ([^,\n]*)/.exec(said)[1], description, JSON.stringify(options));
  }
});

test("a list runs each entry once per byte, and names what it cannot read", () => {
  const dir = mkdtempSync(path.join(os.tmpdir(), "corpus-list-"));
  const script = path.join(dir, "with.js");
  const module = path.join(dir, "module.ts");
  writeFileSync(script, "with (a) b; /(?<n>x)\\k<n>/u;\n");
  writeFileSync(module, "export const x: number = 1;\n");
  const list = (name, lines) => {
    const file = path.join(dir, name);
    writeFileSync(file, `${lines.join("\n")}\n`);
    return file;
  };
  const bytes = (options) => [true, false].map((preserveParens) =>
    optionByte({ ...options, preserveParens, regexPatterns: !preserveParens })).join(",");
  const good = list("good.list", [
    `${bytes({})}\tas-is\t${script}`,
    `${bytes({})}\tuse-strict\t${script}`,
    `${bytes({ lang: "ts", sourceType: "module" })}\tas-is\t${module}`,
  ]);
  const run = (file) => spawnSync(REPLAY, ["pipeline", "--list", file], { encoding: "utf8" });
  const passed = run(good);
  assert.equal(passed.status, 0, passed.stderr);
  assert.match(passed.stdout, /: 3 entries, 6 parses, \d+ bytes, /);

  const missing = run(list("missing.list", [`0\tas-is\t${path.join(dir, "gone.js")}`]));
  assert.equal(missing.status, 2);
  assert.match(missing.stderr, /cannot read .*gone\.js/);
  const malformed = run(list("malformed.list", [`0\tas-is\t${script}`, `0\tloose\t${script}`]));
  assert.equal(malformed.status, 2);
  assert.match(malformed.stderr, /malformed\.list:2: not an entry/);
});
