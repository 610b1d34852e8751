// Raw transfer's buffer: the footer and metadata it leaves, the checks that
// refuse a buffer before anything is written, and the calls that fail on
// their own and leave the buffer sound: bytes that are no UTF-8, a buffer
// another raw parse is using, a SharedArrayBuffer.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { test } from "node:test";

import { RAW_BUFFER_SIZE } from "../../raw/reader.mjs";
import { HOOKS_ADDON, thrown, zyf } from "./helpers.mjs";
import { canonical, FLAVOUR_AT, FOOTER, METADATA, RawBuffer, RESULT_OFFSET_AT, RESULT_SIZE } from "./raw_support.mjs";

const buffer = new RawBuffer();
const round16 = (n) => Math.ceil(n / 16) * 16;
const refused = (code, message) => ({ code, message, name: "Error" });

test("getBufferOffset: the distance to the next multiple of 4 GiB", () => {
  assert.equal(zyf.getBufferOffset(buffer.bytes), 0);
  const shift = buffer.offset >= 16 ? -16 : 16;
  const shifted = new Uint8Array(buffer.memory, buffer.offset + shift, 16);
  assert.equal(zyf.getBufferOffset(shifted), shift < 0 ? 16 : 2 ** 32 - 16);
  // A view of no bytes has no address: no distance can place a region.
  const noAddress = refused("InvalidArg",
    "Expected a Uint8Array of at least one byte (an empty or detached view has no address)");
  const detached = new Uint8Array(8);
  structuredClone(detached.buffer, { transfer: [detached.buffer] });
  for (const view of [new Uint8Array(0), new Uint8Array(buffer.memory, 0, 0), detached]) {
    assert.deepEqual(thrown(() => zyf.getBufferOffset(view)), noAddress);
  }
});

test("the footer and the metadata after a parse", () => {
  for (const text of ["", "let a = 1;", "let é = 'ü'; // ö\n", "x".repeat(1000)]) {
    const length = buffer.parse("a.js", text);
    const r = round16(length);
    const result = buffer.resultOffset;
    const high = buffer.u32(FOOTER + 4);
    assert.notEqual(high, 0);
    // data start, alignment, size (footer included), previous chunk, bump
    // pointer (the result record: the last allocation), 0.
    assert.equal(buffer.u32(FOOTER), r);
    assert.equal(buffer.u64(FOOTER + 8), 16n);
    assert.equal(buffer.u64(FOOTER + 16), BigInt(0x7FFFFFD0 - r));
    const previous = buffer.u64(FOOTER + 24);
    const inBuffer = (previous >> 32n) === BigInt(high) && (previous & 0xFFFFFFFFn) < BigInt(RAW_BUFFER_SIZE);
    assert.ok(!inBuffer, "the previous chunk is the static empty one, outside the buffer");
    assert.equal(buffer.u32(FOOTER + 32), result);
    assert.equal(buffer.u32(FOOTER + 36), high);
    assert.equal(buffer.u64(FOOTER + 40), 0n);
    assert.equal(buffer.u64(METADATA), 0n);
    assert.equal(result % 8, 0);
    assert.ok(result >= r && result + RESULT_SIZE <= FOOTER);
    // The program's source text is the buffer's first `length` bytes (an
    // empty text's pointer is 1).
    assert.deepEqual([buffer.u32(result + 8), buffer.u32(result + 12)], length === 0 ? [1, 0] : [0, high]);
    assert.equal(buffer.u32(result + 16), length);
  }
});

test("an empty source gives an empty program, comments, errors and module", () => {
  buffer.parse("a.js", "");
  const result = buffer.resultOffset;
  assert.deepEqual(buffer.read(""), {
    program: { type: "Program", body: [], sourceType: "module", hashbang: null, start: 0, end: 0 },
    comments: [],
    module: { hasModuleSyntax: false, staticImports: [], staticExports: [], dynamicImports: [], importMetas: [] },
    errors: [],
  });
  // Empty lists: the data word is the element alignment (4 for comments, 8
  // for error records), length and capacity 0.
  for (const [at, align] of [[result + 24, 4], [result + 128, 4], [result + 256, 8]]) {
    assert.deepEqual([buffer.u32(at), buffer.u32(at + 4), buffer.u32(at + 8), buffer.u32(at + 12)], [align, 0, 0, 0]);
  }
});

test("outside ASCII, offsets count UTF-16 units but a comment's attached-to offset", () => {
  const text = "let é = 1; /* c */ x";
  buffer.parse("a.js", text);
  const result = buffer.resultOffset;
  const record = buffer.u32(result + 128);
  assert.equal(buffer.u32(result + 136), 1);
  // start, end (units), attached_to (the byte offset of `x`).
  assert.deepEqual([buffer.u32(record), buffer.u32(record + 4), buffer.u32(record + 8)], [11, 18, 20]);
  assert.deepEqual(buffer.read(text).comments, [{ type: "Block", value: " c ", start: 11, end: 18 }]);
});

test("the flavour byte follows astType, else the language", () => {
  const cases = [["a.js", undefined, 0], ["a.js", "ts", 1], ["a.ts", undefined, 1], ["a.ts", "js", 0], ["a.tsx", "other", 1]];
  for (const [name, astType, flavour] of cases) {
    buffer.parse(name, "let a", { astType });
    assert.equal(buffer.bytes[FLAVOUR_AT], flavour, `${name} ${astType}`);
  }
});

test("range changes nothing in the buffer", () => {
  const text = "import a from 'm'; let b = [a, 1n, /x/g, `t${a}`];";
  buffer.parse("a.js", text, { range: false });
  const offset = buffer.resultOffset;
  const bytes = Buffer.from(buffer.bytes.subarray(offset, RAW_BUFFER_SIZE));
  const read = canonical(buffer.read(text));
  buffer.parse("a.js", text, { range: true });
  assert.equal(buffer.resultOffset, offset);
  assert.equal(canonical(buffer.read(text)), read);
  assert.ok(Buffer.from(buffer.bytes.subarray(offset, RAW_BUFFER_SIZE)).equals(bytes));
});

test("a second call with the same buffer overwrites the first", () => {
  buffer.parse("a.js", "let first = 1;");
  const first = buffer.resultOffset;
  buffer.parse("a.js", "let second = [1, 2, 3, 4];");
  assert.ok(buffer.resultOffset < first);
  assert.equal(buffer.read().program.body[0].declarations[0].id.name, "second");
});

test("a buffer that breaks a precondition is refused and nothing is written", () => {
  // Any write into the tail (footer and metadata) would show.
  buffer.parse("a.js", "let kept = 1;");
  const kept = canonical(buffer.read());
  const tail = buffer.tail();
  const shift = buffer.offset >= 16 ? -16 : 16;
  const misaligned = new Uint8Array(buffer.memory, buffer.offset + shift, RAW_BUFFER_SIZE);
  const cases = [
    [misaligned, 1, "Raw transfer buffer must start at a multiple of 4 GiB"],
    [buffer.bytes.subarray(0, RAW_BUFFER_SIZE - 16), 1, "Raw transfer buffer must be exactly 2147483616 bytes long"],
    [new Uint8Array(0), 0, "Raw transfer buffer must be exactly 2147483616 bytes long"],
    [new Uint8Array(16), 1, "Raw transfer buffer must be exactly 2147483616 bytes long"],
  ];
  for (const [array, length, message] of cases) {
    assert.deepEqual(thrown(() => zyf.parseRawSync("a.js", array, length)), refused("InvalidArg", message));
    assert.deepEqual(thrown(() => zyf.parseRaw("a.js", array, length)), refused("InvalidArg", message));
    assert.ok(buffer.tail().equals(tail), message);
  }
  assert.equal(canonical(buffer.read()), kept);
});

test("a refused call on a sound buffer leaves it holding no result", async () => {
  // The last result was of a text the buffer may no longer hold: a reader
  // would read the old records over the new bytes. Only the result offset
  // changes.
  const noResult = { message: "The buffer holds no raw-transfer result" };
  const refusals = [
    [[buffer.bytes, 0x7FFFFFA1], "Source text is too long"],
    [[buffer.bytes, 2 ** 32 - 1], "Source text is too long"],
    [[buffer.bytes, 1.5], "Source length must be a whole number of bytes"],
    [[buffer.bytes, 1, { lang: 1 }], "Failed to convert JavaScript value `Number 1` into native type `string` on ParserOptions.lang"],
    [[buffer.bytes, 1, { get lang() { throw new Error("from the getter"); } }], "from the getter"],
  ];
  for (const call of [zyf.parseRawSync, zyf.parseRaw]) {
    for (const [args, message] of refusals) {
      buffer.parse("a.js", "let kept = 1;");
      const tail = buffer.tail();
      buffer.write("let next = 2;");
      assert.equal(thrown(() => call("a.js", ...args))?.message, message);
      assert.throws(() => buffer.read(), noResult, message);
      assert.ok(buffer.tail().subarray(0, RESULT_OFFSET_AT - FOOTER).equals(tail.subarray(0, RESULT_OFFSET_AT - FOOTER)));
    }
  }
  // A file name that is no string is refused before the buffer is looked at,
  // and clears it all the same.
  buffer.parse("a.js", "let kept = 1;");
  assert.equal(thrown(() => zyf.parseRawSync(1, buffer.bytes, 1))?.code, "StringExpected");
  assert.throws(() => buffer.read(), noResult);
});

test("bad arguments are refused in order", () => {
  const text = "Failed to convert JavaScript value";
  const cases = [
    [[], "StringExpected", `${text} \`Undefined\` into native type \`string\``],
    [[1, buffer.bytes, 0], "StringExpected", `${text} \`Number 1\` into native type \`string\``],
    [["a.js"], "InvalidArg", "Failed to create reference from TypedArray"],
    [["a.js", {}, 0], "InvalidArg", "Get TypedArray info failed"],
    [["a.js", new Float64Array(1), 0], "InvalidArg", "Expected Uint8Array, got Float64"],
    [["a.js", new Float32Array(1), 0], "InvalidArg", "Expected Uint8Array, got Float32"],
    [["a.js", buffer.bytes], "NumberExpected", `${text} \`Undefined\` into native type \`u32\``],
    [["a.js", buffer.bytes, "1"], "NumberExpected", `${text} \`String\` into native type \`u32\``],
    [["a.js", buffer.bytes, 0, { lang: 1 }], "StringExpected",
      `${text} \`Number 1\` into native type \`string\` on ParserOptions.lang`],
  ];
  for (const [args, code, message] of cases) {
    assert.deepEqual(thrown(() => zyf.parseRawSync(...args)), refused(code, message), message);
    assert.deepEqual(thrown(() => zyf.parseRaw(...args)), refused(code, message), message);
  }
});

test("bytes that are no UTF-8 fail the call and leave no result", async () => {
  buffer.parse("a.js", "let kept = 1;");
  // The arena and the footer; the source bytes are the test's own, and the
  // result offset goes to 0.
  const kept = buffer.tail(RAW_BUFFER_SIZE - buffer.resultOffset).subarray(0, RESULT_OFFSET_AT - buffer.resultOffset);
  const cases = [
    // Overlong forms of NUL, "/" and the largest code point of each shorter length.
    [0xC0, 0x80], [0xC0, 0xAF], [0xC1, 0xBF], [0xE0, 0x80, 0x80], [0xE0, 0x9F, 0xBF],
    [0xF0, 0x80, 0x80, 0x80], [0xF0, 0x8F, 0xBF, 0xBF],
    // Surrogate code points, alone and as a pair encoded one by one.
    [0xED, 0xA0, 0x80], [0xED, 0xAF, 0xBF], [0xED, 0xB0, 0x80], [0xED, 0xBF, 0xBF],
    [0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80],
    // Past U+10FFFF.
    [0xF4, 0x90, 0x80, 0x80], [0xF7, 0xBF, 0xBF, 0xBF],
    // Truncated sequences, at the end of the text and before ASCII.
    [0xC2], [0xE2, 0x82], [0xF0, 0x9F, 0x98], [0x61, 0xE2, 0x82], [0xC2, 0x41], [0xE2, 0x28, 0xA1],
    [0xF0, 0x9F, 0x41, 0x41],
    // Bytes that begin no sequence, and continuation bytes alone.
    [0xF5], [0xF8], [0xFB], [0xFC], [0xFE], [0xFF], [0x80], [0xBF], [0x80, 0x80], [0xC3, 0xA9, 0xA9],
  ];
  const error = refused("InvalidArg", "Source text is not valid UTF-8");
  for (const bad of cases) {
    // At the start, in a string, in a comment, and as the last bytes.
    for (const [before, after] of [["", " x"], ["let x = '", "';"], ["// ", "\nx"], ["x;", ""]]) {
      const length = buffer.write(before);
      buffer.bytes.set(bad, length);
      const total = length + bad.length + buffer.write(after, length + bad.length);
      const name = `${JSON.stringify(before)} ${bad.map((b) => b.toString(16))}`;
      assert.deepEqual(thrown(() => zyf.parseRawSync("a.js", buffer.bytes, total)), error, name);
      await assert.rejects(zyf.parseRaw("a.js", buffer.bytes, total), (e) => {
        assert.deepEqual({ code: e.code, message: e.message, name: e.name }, error);
        return true;
      });
      const arena = buffer.tail(RAW_BUFFER_SIZE - (RESULT_OFFSET_AT - kept.length));
      assert.ok(arena.subarray(0, kept.length).equals(kept), name);
      assert.equal(buffer.resultOffset, 0, name);
    }
  }
  buffer.parse("a.js", "let next = 2;");
  assert.equal(buffer.read().program.body[0].declarations[0].id.name, "next");
});

test("a tree that does not fit fails the call alone, and claims no result", async () => {
  // A fresh buffer: the source's last 2 GiB are untouched zero pages, so the
  // test costs no memory; the arena has 4 KiB for 4,000 statements.
  const big = new RawBuffer();
  const length = FOOTER - 4096;
  const tooSmall = { code: "GenericFailure", message: "Raw transfer buffer is too small for this source", name: "Error" };
  for (const parse of [
    () => zyf.parseRawSync("big.js", big.bytes, length),
    () => zyf.parseRaw("big.js", big.bytes, length),
  ]) {
    big.parse("a.js", "let before = 1;");
    assert.notEqual(big.resultOffset, 0);
    big.write("a;\n".repeat(4000));
    await assert.rejects(async () => parse(), (error) => {
      assert.deepEqual({ code: error.code, message: error.message, name: error.name }, tooSmall);
      return true;
    });
    // The old result is overwritten: no offset points at it any more.
    assert.equal(big.resultOffset, 0);
    assert.throws(() => big.read(), { message: "The buffer holds no raw-transfer result" });
    big.parse("a.js", "let after = 1;");
    assert.equal(big.read().program.body[0].declarations[0].id.name, "after");
  }
});

test("a buffer another raw parse is using is refused, as is a shared one", async () => {
  const inUse = refused("InvalidArg", "Raw transfer buffer is in use by another raw parse");
  const text = `let a = [${"1, ".repeat(200_000)}];`;
  const length = buffer.write(text);
  const running = zyf.parseRaw("a.js", buffer.bytes, length);
  assert.deepEqual(thrown(() => zyf.parseRawSync("b.js", buffer.bytes, 1)), inUse);
  assert.deepEqual(thrown(() => zyf.parseRaw("b.js", buffer.bytes, 1)), inUse);
  assert.equal(await running, undefined);
  assert.equal(buffer.read(text).program.body[0].declarations[0].init.elements.length, 200_000);
  // Free again once the promise settles.
  buffer.parse("a.js", "let after = 1;");
  assert.equal(buffer.read().program.body[0].declarations[0].id.name, "after");

  const shared = refused("InvalidArg", "Raw transfer buffer must not be backed by a SharedArrayBuffer");
  const view = new Uint8Array(new SharedArrayBuffer(64));
  assert.deepEqual(thrown(() => zyf.parseRawSync("a.js", view, 1)), shared);
  assert.deepEqual(thrown(() => zyf.parseRaw("a.js", view, 1)), shared);
  assert.equal(zyf.getBufferOffset(view) >= 0, true);
});

test("parseRaw resolves with undefined once the buffer holds what parseRawSync writes", async () => {
  const text = "import { a } from 'm'; export const b = a ?? 1 || 2; /* c */";
  buffer.parse("a.ts", text);
  const expected = canonical(buffer.read(text));
  const length = buffer.write(text);
  assert.equal(await zyf.parseRaw("a.ts", buffer.bytes, length), undefined);
  assert.equal(canonical(buffer.read(text)), expected);
});

test("parseRaw on several buffers at once", async () => {
  const buffers = [buffer, new RawBuffer(), new RawBuffer()];
  const texts = buffers.map((_, i) => `let v${i} = [${"0, ".repeat(10_000 * (i + 1))}];`);
  await Promise.all(buffers.map((b, i) => zyf.parseRaw("a.js", b.bytes, b.write(texts[i]))));
  buffers.forEach((b, i) => {
    const declaration = b.read(texts[i]).program.body[0].declarations[0];
    assert.equal(declaration.id.name, `v${i}`);
    assert.equal(declaration.init.elements.length, 10_000 * (i + 1));
  });
});

test("a cancelled parseRaw rejects with AbortError and frees its buffer", () => {
  const out = execFileSync(process.execPath, ["--input-type=module", "-e", `
    import { createRequire } from "node:module";
    const z = createRequire(import.meta.url)(process.env.HOOKS);
    const memory = new ArrayBuffer(2 ** 32 + ${RAW_BUFFER_SIZE});
    const bytes = new Uint8Array(memory, z.getBufferOffset(new Uint8Array(memory, 0, 1)), ${RAW_BUFFER_SIZE});
    const busy = z.parse("big.js", "let a = [" + "1, ".repeat(2_000_000) + "];");
    bytes.set(new TextEncoder().encode("let a"));
    await z.parseRawThenCancel("a.js", bytes, 5).then(
      () => console.log("resolved"),
      (e) => console.log(JSON.stringify({ name: e.name, message: e.message, code: e.code })));
    z.parseRawSync("a.js", bytes, 5);
    console.log("again", new DataView(memory, bytes.byteOffset).getUint32(0x7FFFFFD8, true) !== 0);
    await busy;
  `], { env: { ...process.env, HOOKS: HOOKS_ADDON, UV_THREADPOOL_SIZE: "1" }, encoding: "utf8" });
  const [first, second] = out.trim().split("\n");
  assert.deepEqual(JSON.parse(first), { name: "AbortError", message: "AbortError", code: "Cancelled" });
  assert.equal(second, "again true");
});
