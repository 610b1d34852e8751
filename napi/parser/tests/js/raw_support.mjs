// What the raw-transfer suites share: one aligned buffer per process, the
// JSON road's results to compare with, a canonical text of a result that
// keeps key order, and a walk over every record of a filled buffer that
// checks its layout (padding zero, pointers into the buffer).
import assert from "node:assert/strict";

import { CONTAINERS, ENUMS, RECORDS, SUMS } from "../../generated/raw_layout.mjs";
import { RAW_BUFFER_SIZE, readRawResult } from "../../raw/reader.mjs";
import { jsonRoadResult } from "./fixes.mjs";
import { zyf } from "./helpers.mjs";

export const METADATA = 0x7FFFFFD0;
export const RESULT_OFFSET_AT = 0x7FFFFFD8;
export const FLAVOUR_AT = 0x7FFFFFDC;
export const FOOTER = 0x7FFFFFA0;
export const RESULT_SIZE = 280;

const encoder = new TextEncoder();

// A raw-transfer buffer inside a larger one (6 GiB of address space, whose
// pages are taken only when touched).
export class RawBuffer {
  constructor() {
    this.memory = new ArrayBuffer(2 ** 32 + RAW_BUFFER_SIZE);
    this.offset = zyf.getBufferOffset(new Uint8Array(this.memory, 0, 1));
    this.bytes = new Uint8Array(this.memory, this.offset, RAW_BUFFER_SIZE);
    this.view = new DataView(this.memory, this.offset, RAW_BUFFER_SIZE);
  }

  // Puts `text` at `at` (the start by default); returns its length in bytes.
  write(text, at = 0) {
    const { read, written } = encoder.encodeInto(text, at === 0 ? this.bytes : this.bytes.subarray(at));
    assert.equal(read, text.length);
    return written;
  }

  parse(fileName, text, options) {
    const length = this.write(text);
    zyf.parseRawSync(fileName, this.bytes, length, options);
    return length;
  }

  read(text, options) {
    return readRawResult(this.bytes, text, options);
  }

  u32(offset) {
    return this.view.getUint32(offset, true);
  }

  u64(offset) {
    return this.view.getBigUint64(offset, true);
  }

  get resultOffset() {
    return this.u32(RESULT_OFFSET_AT);
  }

  // The last `count` bytes (footer and metadata included), to compare.
  tail(count = RAW_BUFFER_SIZE - FOOTER) {
    return Buffer.from(this.bytes.subarray(RAW_BUFFER_SIZE - count));
  }
}

// What the JSON road gives for the same source: the program with the values
// JSON cannot carry put back.
export function jsonRoad(fileName, text, options) {
  return jsonRoadResult(zyf.parseSync(fileName, text, options));
}

// A text of a result that keeps every key in its order, BigInts and
// regular expressions included.
export function canonical(value) {
  return JSON.stringify(value, (_, v) => {
    if (typeof v === "bigint") return `BigInt(${v})`;
    if (v instanceof RegExp) return `RegExp(/${v.source}/${v.flags})`;
    return v;
  });
}

// The reader's result equals the JSON road's, field by field, keys in order.
export function assertSameAsJsonRoad(buffer, fileName, text, options, message = fileName) {
  buffer.parse(fileName, text, options);
  const raw = buffer.read(text);
  const json = jsonRoad(fileName, text, options);
  for (const field of ["program", "comments", "module", "errors"]) {
    if (canonical(raw[field]) !== canonical(json[field])) {
      assert.deepStrictEqual(raw[field], json[field], `${message}: ${field}`);
      assert.equal(canonical(raw[field]), canonical(json[field]), `${message}: ${field} (key order)`);
    }
  }
  return raw;
}

// ------------------------------------------------------------------ layout

// The records around the tree, in the layout tables' own form. `zero`
// lists byte ranges that must be zero when a kind byte holds one of some
// values: the fields that have no meaning for that kind.
const span = (key, offset) => ({ key, offset, type: { kind: "Span" } });
const text = (key, offset, optional = false) => ({ key, offset, type: { kind: "str", ...(optional ? { optional } : {}) } });
const list = (key, offset, elem) => ({ key, offset, type: { kind: "vec", elem } });
const byte = (key, offset) => ({ key, offset, type: { kind: "u8" } });
const flag = (key, offset) => ({ key, offset, type: { kind: "bool" } });
const RAW_RECORDS = {
  RawResult: { size: 280, align: 8, pads: [], fields: [
    { key: "program", offset: 0, type: { kind: "named", name: "Program" } },
    list("comments", 128, "CommentRecord"), { key: "module", offset: 152, type: { kind: "named", name: "RawEcmaScriptModule" } },
    list("errors", 256, "RawErrorRecord")] },
  RawEcmaScriptModule: { size: 104, align: 8, pads: [[97, 7]], fields: [
    list("staticImports", 0, "RawStaticImport"), list("staticExports", 24, "RawStaticExport"),
    list("dynamicImports", 48, "DynamicImportEntry"), list("importMetas", 72, "Span"), flag("hasModuleSyntax", 96)] },
  RawStaticImport: { size: 56, align: 8, pads: [], fields: [
    span("statement", 0), span("specifierSpan", 8), text("specifier", 16), list("entries", 32, "ImportEntry")] },
  ImportEntry: { size: 96, align: 8, pads: [[33, 7], [89, 7]], fields: [
    span("statement", 0), span("specifierSpan", 8), text("specifier", 16), byte("importNameKind", 32),
    span("importNameSpan", 40), text("importName", 48, true), span("localNameSpan", 64), text("localName", 72),
    flag("isType", 88)],
  // NamespaceObject: no imported name; Default: its span alone.
  zero: [[32, [1], 40, 64], [32, [2], 48, 64]] },
  RawStaticExport: { size: 32, align: 8, pads: [], fields: [span("statement", 0), list("entries", 8, "ExportEntry")] },
  ExportEntry: { size: 144, align: 8, pads: [[41, 7], [73, 7], [105, 7], [137, 7]], fields: [
    span("span", 0), span("statement", 8), span("specifierSpan", 16), text("specifier", 24, true),
    byte("importNameKind", 40), span("importNameSpan", 48), text("importName", 56, true),
    byte("exportNameKind", 72), span("exportNameSpan", 80), text("exportName", 88, true),
    byte("localNameKind", 104), span("localNameSpan", 112), text("localName", 120, true), flag("isType", 136)],
  // Import names other than Name, export names None (Default: no text), local names None.
  zero: [[40, [1, 2, 3], 48, 72], [72, [2], 80, 104], [72, [1], 88, 104], [104, [2], 112, 136]],
  // Without a module request, its span has no meaning either.
  zeroWithoutText: [[24, 16, 40]] },
  DynamicImportEntry: { size: 16, align: 4, pads: [], fields: [span("span", 0), span("moduleRequest", 8)] },
  Span: { size: 8, align: 4, pads: [], fields: [span("span", 0)] },
  RawErrorRecord: { size: 80, align: 8, pads: [[73, 7]], fields: [
    text("message", 0), list("labels", 16, "RawErrorLabel"), text("help", 40, true), text("codeframe", 56), byte("severity", 72)] },
  RawErrorLabel: { size: 24, align: 8, pads: [], fields: [
    { key: "start", offset: 0, type: { kind: "u32" } }, { key: "end", offset: 4, type: { kind: "u32" } }, text("label", 8, true)] },
};

const STR = CONTAINERS.str;
const VEC = CONTAINERS.vec;
const CELL = CONTAINERS.cell;
const utf8 = new TextDecoder("utf-8", { fatal: true });

// Walks every record that a filled buffer's result reaches and returns the
// faults found: padding or bytes without meaning that are not zero,
// pointers that leave the buffer or their region, misaligned records, tags
// no variant uses, texts that are no UTF-8.
export function layoutFaults(buffer) {
  const bytes = buffer.bytes;
  const result = buffer.resultOffset;
  const faults = [];
  const fault = (pos, what) => {
    if (faults.length < 20) faults.push(`${what} at ${pos}`);
  };
  const u32 = (pos) => buffer.u32(pos);
  const programSource = result + RECORDS.Program.fields.find((f) => f.key === "source_text").offset;
  // Every pointer into the buffer has its high word; the footer's first
  // word points at the arena's start.
  const high = u32(FOOTER + 4);
  const sourceLength = u32(programSource + STR.words.len.offset);
  const arenaLow = result + RESULT_SIZE;
  if (sourceLength !== 0 && (u32(programSource) !== 0 || u32(programSource + 4) !== high)) {
    fault(programSource, "the source text is not at the buffer's start");
  }
  const arenaWords = new Set();
  const zeros = (pos, from, to, what) => {
    for (let i = from; i < to; i++) if (bytes[pos + i] !== 0) return fault(pos + i, `${what}: byte ${i} is ${bytes[pos + i]}`);
  };
  const isNull = (pos) => u32(pos) === 0 && u32(pos + 4) === 0;
  // A pointer into the arena (or, for texts, into the source text), and
  // the `size` bytes after it in the same region.
  const pointer = (pos, size, sourceToo, what) => {
    const at = u32(pos);
    if (u32(pos + 4) !== high) return fault(pos, `${what}: pointer outside the buffer`), false;
    const inSource = sourceToo && at + size <= sourceLength;
    if (!inSource && (at < arenaLow || at + size > FOOTER)) return fault(pos, `${what}: pointer ${at} outside its region`), false;
    return true;
  };
  const layoutOf = (name) => RECORDS[name] ?? RAW_RECORDS[name];
  const elementOf = (name) => {
    if (SUMS[name]) return { size: CELL.size, align: CELL.align };
    const r = layoutOf(name);
    return { size: r.size, align: r.align };
  };

  function value(type, pos, where) {
    switch (type.kind) {
      case "Span": case "u8": case "u32": case "id": case "f64":
        return;
      case "bool":
        if (bytes[pos] > 1) fault(pos, `${where}: a bool of ${bytes[pos]}`);
        return;
      case "str": {
        const length = u32(pos + STR.words.len.offset);
        if (u32(pos + STR.words.len.offset + 4) !== 0) fault(pos, `${where}: a text longer than the buffer`);
        if (type.optional && isNull(pos)) {
          if (length !== 0) fault(pos, `${where}: an absent text with a length`);
          return;
        }
        if (length === 0) {
          if (u32(pos) !== 1 || u32(pos + 4) !== 0) fault(pos, `${where}: an empty text whose pointer is not 1`);
          return;
        }
        if (!pointer(pos, length, true, where)) return;
        try {
          utf8.decode(bytes.subarray(u32(pos), u32(pos) + length));
        } catch {
          fault(pos, `${where}: a text that is no UTF-8`);
        }
        return;
      }
      case "vec": {
        const ptr = pos + VEC.words.ptr.offset;
        const length = u32(pos + VEC.words.len.offset);
        const capacity = u32(pos + VEC.words.cap.offset);
        if (type.optional && isNull(ptr)) {
          zeros(pos, 0, VEC.size, `${where}: an absent list`);
          return;
        }
        const arena = pos + VEC.words.arena.offset;
        arenaWords.add(`${u32(arena + 4)}:${u32(arena)}`);
        const element = elementOf(type.elem);
        if (capacity === 0) {
          // An empty list's data word is its element alignment.
          if (u32(ptr) !== element.align || u32(ptr + 4) !== 0 || length !== 0) fault(pos, `${where}: an empty list of ${u32(ptr)}`);
          return;
        }
        if (length > capacity) fault(pos, `${where}: ${length} items in room for ${capacity}`);
        if (!pointer(ptr, capacity * element.size, false, where)) return;
        if (u32(ptr) % element.align !== 0) fault(pos, `${where}: items not ${element.align}-aligned`);
        const item = { kind: "named", name: type.elem, optional: type.elemOptional };
        for (let i = 0; i < length; i++) value(item, u32(ptr) + i * element.size, `${where}[${i}]`);
        return;
      }
      case "box": {
        if (type.optional && isNull(pos)) return;
        if (type.elem === "Pattern") return fault(pos, `${where}: a parsed pattern, which the binding never asks for`);
        if (!pointer(pos, elementOf(type.elem).size, false, where)) return;
        if (u32(pos) % 8 !== 0) fault(pos, `${where}: a box not 8-aligned`);
        value({ kind: "named", name: type.elem }, u32(pos), where);
        return;
      }
      case "named":
        return named(type, pos, where);
      default:
        fault(pos, `${where}: no rule for a ${type.kind}`);
    }
  }

  function named(type, pos, where) {
    const { name } = type;
    if (ENUMS[name]) {
      if (bytes[pos] >= Object.keys(ENUMS[name]).length) fault(pos, `${where}: ${name} of ${bytes[pos]}`);
      return;
    }
    const sum = SUMS[name];
    if (sum) {
      const tag = bytes[pos];
      zeros(pos, 1, 8, `${where}: the padding of a ${name}`);
      if (type.optional && tag === sum.absent) {
        zeros(pos, 8, sum.size, `${where}: an absent ${name}`);
        return;
      }
      const variant = Object.values(sum.variants).find((v) => v.tag === tag);
      if (!variant) return fault(pos, `${where}: ${name} with the tag ${tag}`);
      if (sum.form === "union") {
        const inner = layoutOf(variant.record);
        record(variant.record, pos + 8, `${where}.${variant.record}`);
        zeros(pos, 8 + inner.size, sum.size, `${where}: the bytes after a ${variant.record} in ${name}`);
        return;
      }
      if (variant.span) return;
      const payload = pos + CELL.words.payload.offset;
      if (!pointer(payload, layoutOf(variant.record).size, false, where)) return;
      if (u32(payload) % 8 !== 0) fault(pos, `${where}: a ${variant.record} not 8-aligned`);
      record(variant.record, u32(payload), `${where}.${variant.record}`);
      return;
    }
    const r = layoutOf(name);
    if (!r) return;  // a bit set
    if (type.optional && r.absent && isAbsentRecord(r, pos)) {
      const marker = r.fields.find((f) => f.key === r.absent.field);
      const keep = r.absent.byte !== undefined || SUMS[marker.type.name] ? marker.offset : -1;
      for (let i = 0; i < r.size; i++) {
        if (i !== keep && bytes[pos + i] !== 0) return fault(pos + i, `${where}: an absent ${name} with byte ${i} set`);
      }
      return;
    }
    record(name, pos, where);
  }

  function isAbsentRecord(r, pos) {
    const marker = r.fields.find((f) => f.key === r.absent.field);
    const at = pos + marker.offset;
    if (r.absent.byte !== undefined) return bytes[at] === r.absent.byte;
    if (SUMS[marker.type.name]) return bytes[at] === SUMS[marker.type.name].absent;
    return isNull(at);
  }

  function record(name, pos, where) {
    const r = layoutOf(name);
    if (pos % r.align !== 0) fault(pos, `${where}: a ${name} not ${r.align}-aligned`);
    for (const [offset, size] of r.pads) zeros(pos, offset, offset + size, `${where}: the padding of ${name}`);
    for (const [kindAt, kinds, from, to] of r.zero ?? []) {
      if (kinds.includes(bytes[pos + kindAt])) zeros(pos, from, to, `${where}: a field of ${name} without meaning`);
    }
    for (const [textAt, from, to] of r.zeroWithoutText ?? []) {
      if (isNull(pos + textAt)) zeros(pos, from, to, `${where}: a field of ${name} without meaning`);
    }
    for (const f of r.fields) value(f.type, pos + f.offset, `${where}.${f.key}`);
  }

  record("RawResult", result, "result");
  // Every list was made in the one arena of the call.
  if (arenaWords.size > 1) fault(result, `lists of ${arenaWords.size} arenas`);
  return faults;
}
