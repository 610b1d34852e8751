// One input of the reader fuzzer through both roads of the addon: the
// option byte read as fuzz_case.h reads it, then the source through
// parseSync (its program JSON-parsed with the fixes put back) and through
// parseRawSync with the JavaScript reader of the buffer, in both flavours,
// and the first place where the two results differ.
import { RAW_BUFFER_SIZE, readRawResult } from "../napi/parser/raw/reader.mjs";
import { jsonRoadResult } from "../napi/parser/tests/js/fixes.mjs";

const LANGUAGES = ["js", "jsx", "ts", "tsx", "dts"];
const MODULE_KINDS = ["script", "module", "unambiguous"];
const OPTION_COMBINATIONS = 5 * 3 * 2 * 2 * 2 * 2;
export const FLAVOURS = ["js", "ts"];
export const FIELDS = ["program", "comments", "module", "errors"];
const FILE_NAME = "input";

// The option byte's digits, lowest first: language, module kind, then
// preserve_parens, return_outside_functions, v8_intrinsics, regex_patterns
// (each 0 for its default). The addon has keys for the first three only,
// and the C++ road targets give it semantic errors on, as here.
export function decodeOptions(bytes) {
  let digits = bytes.length === 0 ? 0 : bytes[0] % OPTION_COMBINATIONS;
  const take = (radix) => {
    const digit = digits % radix;
    digits = Math.floor(digits / radix);
    return digit;
  };
  const lang = LANGUAGES[take(5)];
  const sourceType = MODULE_KINDS[take(3)];
  const preserveParens = take(2) === 0;
  const rest = { returnOutsideFunctions: take(2) !== 0, v8Intrinsics: take(2) !== 0, regexPatterns: take(2) !== 0 };
  return { addon: { lang, sourceType, preserveParens, showSemanticErrors: true }, rest };
}

// "ts module no-preserve-parens", as zyf-fuzz-replay --options says it.
export function describeOptions(bytes) {
  const { addon, rest } = decodeOptions(bytes);
  const words = [addon.lang, addon.sourceType];
  if (!addon.preserveParens) words.push("no-preserve-parens");
  if (rest.returnOutsideFunctions) words.push("return-outside-functions");
  if (rest.v8Intrinsics) words.push("v8-intrinsics");
  if (rest.regexPatterns) words.push("regex-patterns");
  return `${words.join(" ")}, ${Math.max(0, bytes.length - 1)} bytes`;
}

// The length of the valid UTF-8 sequence at `i`, or 0 when the byte there
// begins none (the lexer's own rule: no overlong forms, no surrogates,
// nothing past U+10FFFF).
function sequenceLength(bytes, i) {
  const b0 = bytes[i];
  if (b0 < 0x80) return 1;
  let length;
  let cp;
  let min;
  if (b0 >= 0xC2 && b0 <= 0xDF) [length, cp, min] = [2, b0 & 0x1F, 0x80];
  else if (b0 >= 0xE0 && b0 <= 0xEF) [length, cp, min] = [3, b0 & 0x0F, 0x800];
  else if (b0 >= 0xF0 && b0 <= 0xF4) [length, cp, min] = [4, b0 & 0x07, 0x10000];
  else return 0;
  if (i + length > bytes.length) return 0;
  for (let k = 1; k < length; k++) {
    if ((bytes[i + k] & 0xC0) !== 0x80) return 0;
    cp = (cp << 6) | (bytes[i + k] & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

// The source of an input: the bytes after the option byte, each byte that
// begins no valid UTF-8 sequence replaced by `?` (as repair_utf8 does),
// but a surrogate encoded on its own (ED A0..BF xx), which becomes that
// code unit: the text is then no well-formed UTF-16, as a caller's string
// may be, and both roads must read it alike (parseSync and the buffer as
// U+FFFD, the reader given the string). Such an input replays in C++ with
// `???` where the JavaScript roads read U+FFFD.
export function sourceOf(bytes) {
  const source = Buffer.from(bytes.subarray(1));
  const parts = [];
  let from = 0;
  for (let i = 0; i < source.length;) {
    const length = sequenceLength(source, i);
    if (length !== 0) {
      i += length;
    } else if (source[i] === 0xED && i + 2 < source.length && (source[i + 1] & 0xE0) === 0xA0 &&
        (source[i + 2] & 0xC0) === 0x80) {
      parts.push(source.toString("utf8", from, i),
        String.fromCharCode(0xD000 | ((source[i + 1] & 0x3F) << 6) | (source[i + 2] & 0x3F)));
      i += 3;
      from = i;
    } else {
      source[i++] = 0x3F;
    }
  }
  parts.push(source.toString("utf8", from));
  return parts.join("");
}

// ---- Comparing ----------------------------------------------------------------

const describe = (value) => {
  if (typeof value === "string") return JSON.stringify(value.length > 60 ? `${value.slice(0, 60)}...` : value);
  if (typeof value === "bigint") return `${value}n`;
  if (value instanceof RegExp) return String(value);
  if (Array.isArray(value)) return `an array of ${value.length}`;
  if (value !== null && typeof value === "object") return "an object";
  return Object.is(value, -0) ? "-0" : String(value);
};

// The first difference between `json` and `raw` (the JSON road's value and
// the reader's), walking both in key order: { path, where, what } or null.
// Key order, keys set to undefined, -0 against 0, the kind of each value
// and the prototype of each object all count.
export function firstDifference(json, raw) {
  const path = [];
  let nodeType = null;
  // Where a difference lies, for grouping: the node type and the key,
  // without list indices.
  const found = (what) => {
    const key = path.findLast((p) => p.startsWith("."))?.slice(1) ?? "";
    return { path: path.join(""), where: `${nodeType ?? "(root)"}.${key}`, what };
  };
  function walk(a, b) {
    if (typeof a !== typeof b) return found(`${describe(a)} on the JSON road, ${describe(b)} read back`);
    if (a === null || b === null || typeof a !== "object") {
      return Object.is(a, b) ? null : found(`${describe(a)} on the JSON road, ${describe(b)} read back`);
    }
    if (a instanceof RegExp || b instanceof RegExp) {
      const same = a instanceof RegExp && b instanceof RegExp && a.source === b.source && a.flags === b.flags;
      return same ? null : found(`${describe(a)} on the JSON road, ${describe(b)} read back`);
    }
    if (Array.isArray(a) !== Array.isArray(b)) return found(`${describe(a)} on the JSON road, ${describe(b)} read back`);
    if (Array.isArray(a)) {
      if (a.length !== b.length) return found(`${a.length} items on the JSON road, ${b.length} read back`);
      for (let i = 0; i < a.length; i++) {
        path.push(`[${i}]`);
        const d = walk(a[i], b[i]);
        path.pop();
        if (d) return d;
      }
      return null;
    }
    if (Object.getPrototypeOf(b) !== Object.prototype) return found("an object of another prototype read back");
    const keysA = Object.keys(a);
    const keysB = Object.keys(b);
    if (keysA.join(",") !== keysB.join(",")) return found(`keys ${keysA.join(",")} on the JSON road, ${keysB.join(",")} read back`);
    const outer = nodeType;
    if (typeof a.type === "string") nodeType = a.type;
    for (const key of keysA) {
      path.push(`.${key}`);
      const d = walk(a[key], b[key]);
      path.pop();
      if (d) return d;
    }
    nodeType = outer;
    return null;
  }
  return walk(json, raw);
}

// Every (parent node type, key, node type) of a tree, added to `shapes`;
// returns how many were new.
export function addShapes(tree, shapes) {
  let added = 0;
  function walk(value, parent, key) {
    if (value === null || typeof value !== "object" || value instanceof RegExp) return;
    if (Array.isArray(value)) {
      for (const item of value) walk(item, parent, key);
      return;
    }
    const type = typeof value.type === "string" ? value.type : parent;
    if (type !== parent || key === "") {
      const shape = `${parent}.${key}>${type}`;
      if (!shapes.has(shape)) {
        shapes.add(shape);
        added++;
      }
    }
    for (const k of Object.keys(value)) walk(value[k], type, k);
  }
  walk(tree, "", "");
  return added;
}

// ---- The two roads ------------------------------------------------------------

const encoder = new TextEncoder();

// Runs inputs through both roads of `zyf`, over one raw buffer of its own.
export class Roads {
  constructor(zyf) {
    this.zyf = zyf;
    // 6 GiB of address space; only the pages a parse touches take memory.
    const memory = new ArrayBuffer(2 ** 32 + RAW_BUFFER_SIZE);
    this.buffer = new Uint8Array(memory, zyf.getBufferOffset(new Uint8Array(memory, 0, 1)), RAW_BUFFER_SIZE);
  }

  // One input: { finding, programs }, where finding is null when both roads
  // agree in both flavours, else { summary, detail, flavour }; programs
  // are the JSON road's trees.
  run(bytes) {
    const { addon } = decodeOptions(bytes);
    const text = sourceOf(bytes);
    const programs = [];
    for (const astType of FLAVOURS) {
      const options = { ...addon, astType };
      const step = (name, call) => {
        try {
          return { value: call() };
        } catch (error) {
          const message = String(error?.message ?? error).split("\n")[0];
          return { finding: {
            summary: `${name} threw: ${message.replace(/\d+/g, "N")}`,
            detail: `${astType} flavour: ${name} threw ${error?.stack ?? message}`,
            flavour: astType,
          } };
        }
      };
      const json = step("parseSync", () => jsonRoadResult(this.zyf.parseSync(FILE_NAME, text, options)));
      if (json.finding) return { finding: json.finding, programs };
      const raw = step("parseRawSync", () => {
        const { read, written } = encoder.encodeInto(text, this.buffer);
        if (read !== text.length) throw new Error("the source does not fit the buffer");
        this.zyf.parseRawSync(FILE_NAME, this.buffer, written, options);
      });
      if (raw.finding) return { finding: raw.finding, programs };
      const read = step("the reader", () => readRawResult(this.buffer, text));
      if (read.finding) return { finding: read.finding, programs };
      programs.push(json.value.program);
      for (const field of FIELDS) {
        const d = firstDifference(json.value[field], read.value[field]);
        if (d) {
          return { finding: {
            summary: `${field} differs at ${d.where}`,
            detail: `${astType} flavour, ${field}${d.path}: ${d.what}`,
            flavour: astType,
          }, programs };
        }
      }
    }
    return { finding: null, programs };
  }
}
