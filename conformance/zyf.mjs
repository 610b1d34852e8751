// The addon as the conformance suites call it: the built zyf.node through
// its public functions only. Each road gives the same four fields; a road
// that lands later (raw transfer) is one more entry in ROADS.
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath } from "node:url";

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
export const ADDON = process.env.ZYF_ADDON ?? path.join(ROOT, "build/lib/zyf.node");

let addon = null;
export function zyf() {
  addon ??= createRequire(import.meta.url)(ADDON);
  return addon;
}

// road name -> (file, text, options) -> { program (the parsed document:
// { node, fixes }), module, comments, errors }, each read on first use.
export const ROADS = {
  json(file, text, options) {
    const result = zyf().parseSync(file, text, options);
    let program;
    return {
      get program() {
        program ??= JSON.parse(result.program);
        return program;
      },
      get module() { return result.module; },
      get comments() { return result.comments; },
      get errors() { return result.errors; },
    };
  },
};

export function parse(file, text, options, road = "json") {
  return ROADS[road](file, text, options);
}

// The first error as a case line shows it: its message and its first
// label's span.
export function firstError(errors) {
  const error = errors[0];
  if (!error) return "";
  const label = error.labels?.[0];
  return label ? `${error.message} ${label.start}-${label.end}` : error.message;
}
