// The exports object, the string enums, the classes JavaScript cannot
// construct, and what the shared object exports and links.
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { test } from "node:test";
import { Worker } from "node:worker_threads";

import { ADDON, PACKAGE_DIR, runFresh, thrown, zyf } from "./helpers.mjs";

const EXPORTS = [
  "parseRaw", "parseRawSync", "getBufferOffset", "parse", "parseSync", "rawTransferSupported", "ImportNameKind",
  "ExportLocalNameKind", "ExportExportNameKind", "ExportImportNameKind", "Severity",
  "ResolveTask", "ParseResult",
];

test("a fresh process finds exactly the exports, functions named after them", () => {
  const out = runFresh(`
    import { createRequire } from "node:module";
    const z = createRequire(import.meta.url)(process.env.ADDON);
    console.log(JSON.stringify(Object.keys(z).map((k) => [k, typeof z[k], z[k].name ?? null])));
  `);
  assert.deepEqual(JSON.parse(out), EXPORTS.map((k) => {
    const value = zyf[k];
    return [k, typeof value, typeof value === "function" ? k : null];
  }));
  for (const name of ["parseRaw", "parseRawSync", "getBufferOffset", "parse", "parseSync", "rawTransferSupported"]) {
    assert.equal(typeof zyf[name], "function");
  }
});

test("require of the package folder gives the native exports themselves", (t) => {
  // A tree with only the sanitized build has no plain addon for `main`.
  const main = spawnSync(process.execPath, ["-p", `require.resolve(${JSON.stringify(PACKAGE_DIR)})`], {
    encoding: "utf8",
  }).stdout.trim();
  if (main !== ADDON) return t.skip(`the package loads ${main || "nothing built"}, this run tests ${ADDON}`);
  const out = runFresh(`
    import { createRequire } from "node:module";
    const require = createRequire(import.meta.url);
    console.log(require(${JSON.stringify(PACKAGE_DIR)}) === require(process.env.ADDON));
  `);
  assert.equal(out.trim(), "true");
});

test("the shared object exports the entry point alone and links no Node library", () => {
  const defined = execFileSync("nm", ["-D", "--defined-only", ADDON], { encoding: "utf8" })
    .trim().split("\n").map((line) => line.split(" ").pop());
  assert.deepEqual(defined, ["napi_register_module_v1"]);
  const undefinedSymbols = execFileSync("nm", ["-D", "--undefined-only", ADDON], { encoding: "utf8" });
  // No Node-API, libuv, V8 or Node symbol is left for the dynamic linker.
  assert.doesNotMatch(undefinedSymbols, /\s(napi_|node_api_|uv_|_ZN2v8|_ZN4node)/);
  const needed = execFileSync("readelf", ["-d", ADDON], { encoding: "utf8" });
  assert.doesNotMatch(needed, /libnode|libuv|libv8/);
});

test("the string enums hold their own names, read-only and not enumerable", () => {
  const enums = {
    ImportNameKind: ["Name", "NamespaceObject", "Default"],
    ExportLocalNameKind: ["Name", "Default", "None"],
    ExportExportNameKind: ["Name", "Default", "None"],
    ExportImportNameKind: ["Name", "All", "AllButDefault", "None"],
    Severity: ["Error", "Warning", "Advice"],
  };
  for (const [name, members] of Object.entries(enums)) {
    const object = zyf[name];
    assert.deepEqual(Object.keys(object), [], name);
    assert.deepEqual(Object.getOwnPropertyNames(object), members, name);
    for (const member of members) {
      assert.deepEqual(Object.getOwnPropertyDescriptor(object, member), {
        value: member, writable: false, enumerable: false, configurable: false,
      });
    }
    assert.throws(() => { "use strict"; object[members[0]] = "x"; }, TypeError);
  }
  assert.notEqual(zyf.ExportLocalNameKind, zyf.ExportExportNameKind);
  assert.equal(zyf.ExportLocalNameKind.None, "None");
  assert.equal(zyf.ExportExportNameKind.None, "None");
});

test("the classes cannot be constructed from JavaScript", () => {
  for (const name of ["ParseResult", "ResolveTask"]) {
    assert.deepEqual(thrown(() => new zyf[name]()), {
      code: undefined, message: "Class contains no `constructor`, can not new it!", name: "Error",
    });
  }
  const result = zyf.parseSync("a.js", "a");
  assert.ok(result instanceof zyf.ParseResult);
  assert.deepEqual(Object.keys(result), []);
  // The host lists a class template's accessors before its constructor.
  assert.deepEqual(Object.getOwnPropertyNames(zyf.ParseResult.prototype).filter((k) => k !== "constructor"),
    ["comments", "errors", "module", "program"]);
  assert.equal(zyf.ParseResult.prototype.constructor, zyf.ParseResult);
  for (const key of ["comments", "errors", "module", "program"]) {
    const descriptor = Object.getOwnPropertyDescriptor(zyf.ParseResult.prototype, key);
    assert.equal(typeof descriptor.get, "function");
    assert.equal(descriptor.set, undefined);
    assert.equal(descriptor.enumerable, true);
    assert.equal(descriptor.configurable, true);
  }
});

test("a getter on another object fails to unwrap", () => {
  const getter = Object.getOwnPropertyDescriptor(zyf.ParseResult.prototype, "program").get;
  assert.deepEqual(thrown(() => getter.call({})), {
    code: "InvalidArg",
    message: "Failed to unwrap exclusive reference of `ParseResult` type from napi value",
    name: "Error",
  });
});

test("rawTransferSupported is true, whatever it is given", () => {
  assert.equal(zyf.rawTransferSupported(), true);
  assert.equal(zyf.rawTransferSupported(1, 2), true);
});

test("getBufferOffset: the distance to the next 4 GiB boundary", () => {
  // An empty view has no address to measure from.
  assert.equal(thrown(() => zyf.getBufferOffset(new Uint8Array(0)))?.code, "InvalidArg");
  const array = new Uint8Array(64);
  const offset = zyf.getBufferOffset(array);
  assert.ok(Number.isInteger(offset) && offset >= 0 && offset < 2 ** 32);
  // 16 bytes further on, 16 bytes closer (modulo 4 GiB).
  assert.equal(zyf.getBufferOffset(array.subarray(16)), (offset - 16 + 2 ** 32) % 2 ** 32);
  const cases = [
    [new Float64Array(1), "InvalidArg", "Expected Uint8Array, got Float64"],
    [new Float32Array(1), "InvalidArg", "Expected Uint8Array, got Float32"],
    [new Int8Array(1), "InvalidArg", "Expected Uint8Array, got Int8"],
    [new Uint8ClampedArray(1), "InvalidArg", "Expected Uint8Array, got Uint8Clamped"],
    [new Uint32Array(1), "InvalidArg", "Expected Uint8Array, got Uint32"],
    [new BigInt64Array(1), "InvalidArg", "Expected Uint8Array, got Unknown"],
    [{}, "InvalidArg", "Get TypedArray info failed"],
    [1, "InvalidArg", "Failed to create reference from TypedArray"],
    [undefined, "InvalidArg", "Failed to create reference from TypedArray"],
  ];
  for (const [value, code, message] of cases) {
    assert.deepEqual(thrown(() => zyf.getBufferOffset(value)), { code, message, name: "Error" });
  }
});

test("a worker thread gets classes of its own", async () => {
  const worker = new Worker(`
    const { parentPort, workerData } = require("node:worker_threads");
    const z = require(workerData);
    const r = z.parseSync("a.js", "let x = 1");
    parentPort.postMessage({ own: r instanceof z.ParseResult, errors: r.errors.length, keys: Object.keys(z) });
  `, { eval: true, workerData: ADDON });
  const message = await new Promise((resolve, reject) => {
    worker.once("message", resolve);
    worker.once("error", reject);
  });
  assert.deepEqual(message, { own: true, errors: 0, keys: EXPORTS });
  await worker.terminate();
});

test("a worker thread torn down with results alive and dropped", async () => {
  // The environment's records go before or after the wraps' finalisers,
  // whichever Node runs first; frozen results hold their values apart.
  const worker = new Worker(`
    const { parentPort, workerData } = require("node:worker_threads");
    const z = require(workerData);
    globalThis.kept = [];
    for (let i = 0; i < 500; i++) {
      const r = z.parseSync("a.js", "import a from 'm'; // " + i);
      if (i % 3 === 0) globalThis.kept.push(i % 2 ? Object.freeze(r) : r);
      if (i % 5 === 0) Object.freeze(r).comments;
    }
    parentPort.postMessage(globalThis.kept.length);
  `, { eval: true, workerData: ADDON });
  const message = await new Promise((resolve, reject) => {
    worker.once("message", resolve);
    worker.once("error", reject);
  });
  assert.equal(message, 167);
  // It may have ended by itself already (0) or be stopped here (1).
  assert.ok([0, 1].includes(await worker.terminate()));
});
