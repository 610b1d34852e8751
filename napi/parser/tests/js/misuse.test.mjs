// The addon under careless and hostile use, each case in a child process
// so that a crash fails its test, not the runner: workers that load it and
// end however they end, and a raw buffer that its caller transfers,
// detaches, writes or resizes while a call runs (from an options getter,
// a Proxy's trap, or while parseRaw waits on a worker). Each ends in a
// result of the text as it stood when the call began or in a clear error,
// never in a crash, and never in a result that mixes two texts.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { test } from "node:test";

import { RAW_BUFFER_SIZE } from "../../raw/reader.mjs";
import { ADDON, SANITIZED } from "./helpers.mjs";

const READER = new URL("../../raw/reader.mjs", import.meta.url).href;

// Runs `body` (an ES module with `zyf`, `readRawResult`, `rawBuffer()` and
// `gc` in scope) in a fresh node; returns its lines of output.
function child(body, { args = [], timeout = 240_000 } = {}) {
  const prelude = `
    import { createRequire } from "node:module";
    import { readRawResult } from ${JSON.stringify(READER)};
    const zyf = createRequire(import.meta.url)(${JSON.stringify(ADDON)});
    const RAW = ${RAW_BUFFER_SIZE};
    const gc = globalThis.gc ?? (() => {});
    const encoder = new TextEncoder();
    function rawBuffer(memory = new ArrayBuffer(2 ** 32 + RAW)) {
      const offset = zyf.getBufferOffset(new Uint8Array(memory, 0, 1));
      return new Uint8Array(memory, offset, RAW);
    }
    const failure = (e) => ({ code: e.code, message: e.message });
    // A resizable buffer holds a raw region only when its 4 GiB (the most
    // it may have) happen to hold an aligned one, which is up to where the
    // system maps it: a few are tried, null when none did.
    const tried = [];
    function resizableBuffer() {
      for (let i = 0; i < 16; i++) {
        const memory = new ArrayBuffer(2 ** 32, { maxByteLength: 2 ** 32 });
        if (zyf.getBufferOffset(new Uint8Array(memory, 0, 1)) + RAW <= 2 ** 32) return rawBuffer(memory);
        tried.push(memory);
      }
      return null;
    }
  `;
  const result = spawnSync(process.execPath, ["--expose-gc", ...args, "--input-type=module", "-e", prelude + body], {
    encoding: "utf8",
    timeout,
    maxBuffer: 64 << 20,
  });
  assert.equal(result.signal, null, `killed by ${result.signal}\n${result.stderr}`);
  assert.equal(result.status, 0, result.stderr);
  return result.stdout.trim().split("\n").filter(Boolean);
}

const MOVED = { code: "InvalidArg", message: "Raw transfer buffer was detached, transferred or resized while parseRaw ran" };
const WRONG_LENGTH = { code: "InvalidArg", message: "Raw transfer buffer must be exactly 2147483616 bytes long" };

test("workers that load the addon alone survive every way of ending", () => {
  // The main thread never loads it: the last environment that used it ends
  // with the worker.
  const endings = {
    "returns": "",
    "parses, then returns": "zyf.parseSync('a.js', 'let a = 1').program;",
    "exits with parses pending": `
      zyf.parse('a.js', text); zyf.parseRaw('a.js', bytes, length); process.exit(0);`,
    "throws with parses pending": `
      zyf.parse('a.js', text); zyf.parseRaw('a.js', bytes, length); throw new Error('gone');`,
  };
  for (const [name, ending] of Object.entries(endings)) {
    child(`
      import { Worker } from "node:worker_threads";
      const body = \`
        const zyf = require(${JSON.stringify(ADDON)});
        const text = "let a = [" + "1, ".repeat(100000) + "];";
        const memory = new ArrayBuffer(2 ** 32 + ${RAW_BUFFER_SIZE});
        const bytes = new Uint8Array(memory, zyf.getBufferOffset(new Uint8Array(memory, 0, 1)), ${RAW_BUFFER_SIZE});
        const length = new TextEncoder().encodeInto(text, bytes).written;
        ${ending}\`;
      for (let i = 0; i < 3; i++) {
        const worker = new Worker(body, { eval: true, execArgv: [] });
        worker.on("error", () => {});
        await new Promise((resolve) => worker.once("exit", resolve));
      }
      const worker = new Worker(body + ";setInterval(() => {}, 1000)", { eval: true, execArgv: [] });
      worker.on("error", () => {});
      await new Promise((resolve) => setTimeout(resolve, 200));
      await worker.terminate();
    `);
    assert.ok(true, name);
  }
});

test("eight workers terminated mid-parse, round after round", () => {
  const rounds = SANITIZED ? 4 : 25;
  const [done] = child(`
    import { Worker } from "node:worker_threads";
    const body = \`
      const { parentPort } = require("node:worker_threads");
      const zyf = require(${JSON.stringify(ADDON)});
      const text = "let a = [" + "1, ".repeat(50000) + "]; // é";
      const memory = new ArrayBuffer(2 ** 32 + ${RAW_BUFFER_SIZE});
      const bytes = new Uint8Array(memory, zyf.getBufferOffset(new Uint8Array(memory, 0, 1)), ${RAW_BUFFER_SIZE});
      const length = new TextEncoder().encodeInto(text, bytes).written;
      parentPort.postMessage("ready");
      (async () => {
        for (;;) {
          zyf.parseSync("a.js", text).program;
          zyf.parseRawSync("a.js", bytes, length);
          await Promise.all([zyf.parse("a.js", text), zyf.parseRaw("a.js", bytes, length)]);
        }
      })();\`;
    for (let round = 0; round < ${rounds}; round++) {
      const workers = Array.from({ length: 8 }, () => new Worker(body, { eval: true, execArgv: [] }));
      await Promise.all(workers.map((w) => new Promise((resolve) => w.once("message", resolve))));
      // The main thread parses meanwhile on the same pool.
      if (round % 2 === 0) zyf.parse("a.js", "let b = 2");
      await new Promise((resolve) => setTimeout(resolve, 10 + (round % 5) * 15));
      await Promise.all(workers.map((w) => w.terminate()));
    }
    console.log("done");
  `);
  assert.equal(done, "done");
});

test("a buffer transferred while parseRaw runs fails the call; its memory is never touched", () => {
  // The transfer moves the buffer's memory to a new owner, which the
  // collection frees while the parse is still running.
  const lines = child(`
    const text = "let a = [" + "1, ".repeat(300000) + "];";
    const ways = {
      structuredClone: (memory) => { structuredClone(memory, { transfer: [memory] }); },
      postMessage: (memory) => { new MessageChannel().port1.postMessage(memory, [memory]); },
    };
    for (const [name, transfer] of Object.entries(ways)) {
      for (let i = 0; i < 3; i++) {
        const bytes = rawBuffer();
        const length = encoder.encodeInto(text, bytes).written;
        const pending = zyf.parseRaw("a.js", bytes, length);
        transfer(bytes.buffer);
        gc(); gc();
        const outcome = await pending.then(() => "resolved", (e) => JSON.stringify(failure(e)));
        console.log(name, outcome);
      }
    }
  `);
  for (const line of lines) assert.equal(line.slice(line.indexOf(" ") + 1), JSON.stringify(MOVED), line);
  assert.equal(lines.length, 6);
});

test("a buffer written while parseRaw runs gives the tree of the text as it stood", () => {
  const [same, restored, lost] = child(`
    const text = "let before = [" + "1, ".repeat(300000) + "]; // é\\nexport { before };";
    const bytes = rawBuffer();
    const length = encoder.encodeInto(text, bytes).written;
    const expected = JSON.stringify(readRawResult((zyf.parseRawSync("a.js", bytes, length), bytes), text));
    let outcomes = [];
    for (let i = 0; i < 5; i++) {
      encoder.encodeInto(text, bytes);
      const pending = zyf.parseRaw("a.js", bytes, length);
      // Bytes that are no UTF-8, then a text of another shape.
      bytes.fill(0xFF, 0, length >> 1);
      encoder.encodeInto("/* overwritten */ x".padEnd(length, " "), bytes.subarray(length >> 1));
      await pending;
      outcomes.push(JSON.stringify(readRawResult(bytes, text)) === expected);
    }
    console.log(outcomes.every(Boolean));
    console.log(new TextDecoder().decode(bytes.subarray(0, length)) === text);
    console.log(outcomes.length);
  `);
  assert.equal(same, "true");
  assert.equal(restored, "true");
  assert.equal(lost, "5");
});

test("code run by the options detaches or shrinks the buffer: the call is refused", () => {
  // A getter and a Proxy's trap, on both raw calls; the buffer's address
  // and length were taken before they ran.
  const lines = child(`
    const text = "let a = 1;";
    const detach = (bytes) => structuredClone(bytes.buffer, { transfer: [bytes.buffer] });
    // Shrunk, a resizable buffer's view is empty.
    const shrink = (bytes) => bytes.buffer.resize(16);
    const ways = [["detached", rawBuffer, detach], ["shrunk", resizableBuffer, shrink]];
    for (const [name, make, spoil] of ways) {
      for (const call of ["parseRawSync", "parseRaw"]) {
        for (const form of ["getter", "proxy"]) {
          const bytes = make();
          if (bytes === null) {
            console.log("no resizable buffer holds a region here");
            continue;
          }
          const length = encoder.encodeInto(text, bytes).written;
          const options = form === "getter"
            ? { get lang() { spoil(bytes); gc(); return "js"; } }
            : new Proxy({}, { get(_, key) { if (key === "lang") { spoil(bytes); gc(); } return undefined; } });
          let outcome;
          try {
            await zyf[call]("a.js", bytes, length, options);
            outcome = "parsed";
          } catch (e) {
            outcome = JSON.stringify(failure(e));
          }
          console.log(name, call, form, outcome);
        }
      }
    }
  `).filter((line) => !line.startsWith("no resizable"));
  assert.ok(lines.length >= 4, lines.join("\n"));
  for (const line of lines) assert.ok(line.endsWith(JSON.stringify(WRONG_LENGTH)), line);
});

test("a resizable buffer resized while parseRaw runs fails the call; one left alone parses", (t) => {
  const [untouched, shrunk, regrown] = child(`
    const text = "let a = [" + "1, ".repeat(300000) + "];";
    // One buffer for every run, whole again before each: a fresh one per
    // run may find no region where the system maps it.
    const bytes = resizableBuffer();
    if (bytes === null) {
      console.log("no resizable buffer holds a region here");
      process.exit(0);
    }
    const run = async (spoil) => {
      bytes.buffer.resize(2 ** 32);
      const length = encoder.encodeInto(text, bytes).written;
      const pending = zyf.parseRaw("a.js", bytes, length);
      spoil(bytes.buffer);
      try {
        await pending;
        return readRawResult(bytes, text).program.body[0].declarations[0].init.elements.length;
      } catch (e) {
        return JSON.stringify(failure(e));
      }
    };
    console.log(await run(() => {}));
    console.log(await run((memory) => memory.resize(16)));
    // Shrunk and grown back, the view is whole again at the same place.
    console.log(await run((memory) => { memory.resize(16); memory.resize(2 ** 32); }));
  `);
  if (untouched.startsWith("no resizable")) return t.skip(untouched);
  assert.equal(untouched, "300000");
  assert.equal(shrunk, JSON.stringify(MOVED));
  assert.equal(regrown, "300000");
});

test("lengths that are no whole count and views without an address are refused", () => {
  const lines = child(`
    const bytes = rawBuffer();
    const length = encoder.encodeInto("let kept = 1;", bytes).written;
    const detached = new Uint8Array(8);
    structuredClone(detached.buffer, { transfer: [detached.buffer] });
    for (const value of [2 ** 32 + 3, NaN, Infinity, -Infinity, 3.9, -1]) {
      for (const call of ["parseRawSync", "parseRaw"]) {
        zyf.parseRawSync("a.js", bytes, length);
        try {
          await zyf[call]("a.js", bytes, value);
          console.log("parsed", readRawResult(bytes).program.end);
        } catch (e) {
          let read;
          try { readRawResult(bytes); read = "read"; } catch (r) { read = r.message; }
          console.log(e.message, "|", read);
        }
      }
    }
    for (const view of [new Uint8Array(0), detached]) {
      try { console.log(zyf.getBufferOffset(view)); } catch (e) { console.log(e.code); }
    }
  `);
  const noResult = "The buffer holds no raw-transfer result";
  assert.deepEqual(lines, [
    `Source text is too long | ${noResult}`, `Source text is too long | ${noResult}`,
    ...Array(10).fill(`Source length must be a whole number of bytes | ${noResult}`),
    "InvalidArg", "InvalidArg",
  ]);
});

test("a refused call after a good one leaves nothing to read", () => {
  // The new text is in the buffer, the old records are not its own.
  const lines = child(`
    const bytes = rawBuffer();
    const refusals = [
      ["an option of the wrong type", (length) => [length, { range: 1 }]],
      ["bytes that are no UTF-8", (length) => (bytes[0] = 0xFF, [length])],
      ["a length past the room", () => [0x7FFFFFA1]],
    ];
    for (const call of ["parseRawSync", "parseRaw"]) {
      for (const [name, args] of refusals) {
        zyf.parseRawSync("a.js", bytes, encoder.encodeInto("let old = 1;", bytes).written);
        const length = encoder.encodeInto("let new_ = 2;", bytes).written;
        try { await zyf[call]("a.js", bytes, ...args(length)); } catch {}
        try { readRawResult(bytes); console.log(call, name, "read"); } catch (e) { console.log(call, name, e.message); }
      }
    }
  `);
  assert.equal(lines.length, 6);
  for (const line of lines) assert.ok(line.endsWith("The buffer holds no raw-transfer result"), line);
});

test("a getter reads the same value however it is reached, and keeps nothing once all are read", () => {
  const [same, kept] = child(`
    const getters = Object.fromEntries(["program", "module", "comments", "errors"].map((key) =>
      [key, Object.getOwnPropertyDescriptor(zyf.ParseResult.prototype, key).get]));
    const source = "import a from 'm'; // c\\nlet x = ;";
    let same = true;
    for (const order of ["property first", "getter first"]) {
      const result = zyf.parseSync("a.js", source);
      for (const [key, get] of Object.entries(getters)) {
        const first = order === "property first" ? result[key] : get.call(result);
        same &&= get.call(result) === first && result[key] === first && Reflect.get(result, key) === first;
      }
    }
    console.log(same);
    // Every field read, then each getter called on the result again: once
    // the results are collected nothing of them stays on the heap.
    gc(); gc();
    const before = process.memoryUsage().heapUsed;
    for (let i = 0; i < ${SANITIZED ? 20_000 : 200_000}; i++) {
      const result = zyf.parseSync("a.js", source);
      for (const [key, get] of Object.entries(getters)) { result[key]; get.call(result); }
    }
    gc(); gc();
    await new Promise((resolve) => setImmediate(resolve));
    gc();
    console.log(process.memoryUsage().heapUsed - before);
  `);
  assert.equal(same, "true");
  // 200,000 kept holders took 15 MB.
  assert.ok(Number(kept) < 2 << 20, `${kept} bytes kept`);
});

test("texts V8 can hold come back whole, whatever their bytes; the program stops early", { skip: SANITIZED }, () => {
  // More UTF-8 bytes than V8's longest string (2^29 - 24 units) in fewer
  // units: a comment of 179 million "€", and a program whose string
  // literal's value and raw text hold 90 million each.
  const [comment, program, tooLong, rss] = child(`
    const comment = zyf.parseSync("a.js", "//" + "€".repeat(179_000_000)).comments[0].value;
    console.log(comment.length === 179_000_000 && comment.endsWith("€€"));
    const program = zyf.parseSync("a.js", '"' + "€".repeat(90_000_000) + '"').program;
    console.log(program.length > 180_000_000 && program.startsWith('{"node":'));
    // A program whose JSON (2.5 GB written in full) cannot be a string: the
    // writer stops keeping it past the limit.
    const result = zyf.parseSync("a.js", "a;".repeat(25_000_000));
    try { result.program; console.log("read"); } catch (e) { console.log(e.code, e.message); }
    console.log(process.resourceUsage().maxRSS >> 10);
  `);
  assert.equal(comment, "true");
  assert.equal(program, "true");
  assert.equal(tooLong, "GenericFailure Failed to convert native `string` into napi `string`");
  assert.ok(Number(rss) < 6000, `${rss} MB`);
});

test("a synchronous loop of parses keeps RSS level with its results dropped", { skip: SANITIZED }, () => {
  // The event loop never turns, so no finaliser runs: what a dropped
  // result leaves must go back while the loop runs, with and without errors.
  // Sources of 130 bytes, with an import, an export, a comment and (the
  // second) two errors with their code frames.
  const sources = [
    "import a from 'm'; export const b = [a, 1, 2, 3]; // comment\nfunction f(x) { return x + 1; } f(b);",
    "import a from 'm'; export const b = [a, 1, 2, 3]; // comment\nfunction f(x) { return x + ; } a ?? b || c;",
  ].map((source) => source.padEnd(130, " "));
  for (const source of sources) {
    // A process that loads the addon alone: how far a dropped result's
    // memory waits depends on how often V8 collects, which a larger heap
    // of the caller's makes rarer.
    const run = spawnSync(process.execPath, ["-e", `
      const zyf = require(${JSON.stringify(ADDON)});
      const source = ${JSON.stringify(source)};
      for (let i = 0; i < 100_000; i++) zyf.parseSync("a.js", source);
      console.log(process.memoryUsage().rss);
      for (let i = 0; i < 900_000; i++) zyf.parseSync("a.js", source);
      console.log(process.memoryUsage().rss);
    `], { encoding: "utf8" });
    assert.equal(run.status, 0, run.stderr);
    // Against the level once warm (make bench-memory prints it against the
    // level after 10,000 calls, which the shared machine moves more): a
    // result kept costs about 0.6 KB, 500 MB over the loop.
    const [warm, end] = run.stdout.trim().split("\n").map(Number);
    assert.ok(end < 1.5 * warm, `${source}: RSS ${warm} after 100,000 calls, ${end} after 1,000,000`);
  }
});
