// What the suites share: the addon under test (the build's, named by
// ZYF_ADDON, or the package's), the repository's folders, and the probes.
import { execFileSync } from "node:child_process";
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath } from "node:url";

export { applyFixes } from "./fixes.mjs";

const require = createRequire(import.meta.url);

export const PACKAGE_DIR = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const ROOT = path.resolve(PACKAGE_DIR, "../..");
export const ADDON = process.env.ZYF_ADDON ? path.resolve(process.env.ZYF_ADDON) : require.resolve(PACKAGE_DIR);
export const HOOKS_ADDON = process.env.ZYF_TEST_HOOKS_ADDON ?? path.join(path.dirname(ADDON), "zyf_test_hooks.node");
export const DUMP = process.env.ZYF_DUMP ?? path.join(ROOT, "build/bin/zyf-dump");
export const SANITIZED = process.env.ZYF_SANITIZED === "1";

export const zyf = require(ADDON);

// Runs `code` (an ES module) in a fresh node process with the addon's path
// in ADDON, and returns what it printed.
export function runFresh(code, env = {}) {
  return execFileSync(process.execPath, ["--input-type=module", "-e", code], {
    env: { ...process.env, ...env, ADDON },
    encoding: "utf8",
  });
}

// The messages of a parse's errors.
export function messages(fileName, text, options) {
  return zyf.parseSync(fileName, text, options).errors.map((e) => e.message);
}

// The error a call throws, as { code, message, name }.
export function thrown(call) {
  try {
    call();
  } catch (error) {
    return { code: error.code, message: error.message, name: error.name };
  }
  return null;
}

