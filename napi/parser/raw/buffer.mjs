// The buffer being read and the texts in it: typed views over its bytes,
// and strings read from the source text where they point into it.
import { Buffer } from "node:buffer";

import { CONTAINERS } from "../generated/raw_layout.mjs";

// The words of a string, as 32-bit indices from its own.
const STR_PTR = CONTAINERS.str.words.ptr.offset >> 2;
const STR_LEN = CONTAINERS.str.words.len.offset >> 2;

// Views over the buffer's bytes, set by setBuffer for one read at a time.
export let u8 = new Uint8Array(0);
export let u32 = new Uint32Array(0);
export let f64 = new Float64Array(0);
let bytes = Buffer.alloc(0);

let sourceText = "";
let sourceLength = 0;
let sourceIsAscii = false;
// A string that points into the source text is a slice of it.
const SLICES_OF_SOURCE = CONTAINERS.str.source === "slice";

let viewsOf = null;

// Reads `buffer` from now on; `text` is the source text it holds (its first
// `length` bytes), or null when the caller does not have it as a string.
export function setBuffer(buffer, text, length) {
  if (viewsOf !== buffer) {
    u8 = buffer;
    u32 = new Uint32Array(buffer.buffer, buffer.byteOffset, buffer.byteLength >> 2);
    f64 = new Float64Array(buffer.buffer, buffer.byteOffset, buffer.byteLength >> 3);
    bytes = Buffer.from(buffer.buffer, buffer.byteOffset, buffer.byteLength);
    viewsOf = buffer;
  }
  sourceLength = length;
  // UTF-8 and UTF-16 lengths agree only for an ASCII text, and then so do
  // all offsets into it.
  sourceIsAscii = typeof text === "string" && text.length === length;
  sourceText = sourceIsAscii ? text : "";
}

// The text of `length` UTF-8 bytes at `offset`. Bytes that are no UTF-8
// read as U+FFFD, as when Node-API makes a string of them.
export function readText(offset, length) {
  if (length === 0) return "";
  if (offset < sourceLength && sourceIsAscii && SLICES_OF_SOURCE) return sourceText.substr(offset, length);
  if (length < 32) {
    let text = "";
    for (let i = offset, end = offset + length; i < end; i++) {
      const c = u8[i];
      if (c >= 0x80) return bytes.toString("utf8", offset, offset + length);
      text += String.fromCharCode(c);
    }
    return text;
  }
  return bytes.toString("utf8", offset, offset + length);
}

// A string (ArenaStr) at `pos`: the low words of its pointer and length
// (the buffer is shorter than 4 GiB, so the high words add nothing).
export function readStr(pos) {
  const index = pos >> 2;
  return readText(u32[index + STR_PTR], u32[index + STR_LEN]);
}

// A number as the JSON text of it reads back: NaN has no JSON form (null),
// and -0 is written 0.
export function numberValue(value) {
  if (value !== value) return null;
  return value === 0 ? 0 : value;
}

export function badTag(name, pos) {
  return new Error(`${name} at ${pos} holds a tag that no variant uses`);
}

// A value with lone surrogates: U+FFFD and four lower-case hex digits stand
// for the code unit they spell, and U+FFFD "fffd" for U+FFFD itself.
export function withLoneSurrogates(text) {
  return text.replace(/\uFFFD([0-9a-f]{4})/g, (_, hex) =>
    hex === "fffd" ? "\uFFFD" : String.fromCharCode(parseInt(hex, 16)));
}
