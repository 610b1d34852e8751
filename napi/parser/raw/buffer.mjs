// The buffer being read and the texts in it: typed views over its bytes,
// and strings read from the source text where they point into it.
import { Buffer, isAscii } from "node:buffer";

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
// Returns the text as the buffer holds it: `text` with each lone surrogate
// as U+FFFD.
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
  // all offsets into it; for another text a table says how far they part.
  sourceIsAscii = typeof text === "string" && text.length === length;
  sourceMapped = false;
  if (!sourceIsAscii && typeof text === "string") {
    loneSurrogates = false;
    sourceMapped = mapOffsets(text, length);
    if (loneSurrogates || (!sourceMapped && !text.isWellFormed())) text = text.toWellFormed();
  }
  sourceText = sourceIsAscii || sourceMapped ? text : "";
  return text;
}

// The text of `length` UTF-8 bytes at `offset`. Bytes that are no UTF-8
// read as U+FFFD, as when Node-API makes a string of them.
export function readText(offset, length) {
  if (length === 0) return "";
  if (offset < sourceLength && SLICES_OF_SOURCE) {
    if (sourceIsAscii) return sourceText.substr(offset, length);
    if (sourceMapped) return sourceText.substring(unitAt(offset), unitAt(offset + length));
  }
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

// A source text outside ASCII, read where its strings point by the UTF-16
// offset of their UTF-8 offsets: for each character outside ASCII, the
// UTF-8 offset after it and how many fewer UTF-16 units than bytes lie
// before that, in source order. The bytes hold U+FFFD for a lone
// surrogate, which is what the JSON road gives: the text read is the
// caller's with U+FFFD there too.
let sourceMapped = false;
let loneSurrogates = false;
let mapEnds = new Int32Array(0);
let mapShortfalls = new Int32Array(0);
let mapCount = 0;
let mapCursor = 0;

// The bytes that mapOffsets passes over at once where isAscii says that
// they all are ASCII: most sources have a few characters outside it, if
// any, and a native scan of a block costs less than a look at each word.
const ASCII_BLOCK = 4096;

// Maps `text` from the buffer's first `length` bytes, its UTF-8 form
// (the bytes are UTF-8: a parse refuses any other); false when it cannot.
// Sets loneSurrogates when the text has any.
function mapOffsets(text, length) {
  const ends = [];
  const shortfalls = [];
  let shortfall = 0;
  let i = 0;
  while (i < length) {
    if ((i & (ASCII_BLOCK - 1)) === 0 && i + ASCII_BLOCK <= length && isAscii(u8.subarray(i, i + ASCII_BLOCK))) {
      i += ASCII_BLOCK;
      continue;
    }
    // Four ASCII bytes at a time where they are aligned.
    if ((i & 3) === 0 && i + 4 <= length && (u32[i >> 2] & 0x80808080) === 0) {
      i += 4;
      continue;
    }
    const lead = u8[i];
    if (lead < 0x80) {
      i++;
      continue;
    }
    const size = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    // U+FFFD in the bytes and a lone surrogate in the text; any other
    // character there is not what the buffer holds.
    if (lead === 0xEF && u8[i + 1] === 0xBF && u8[i + 2] === 0xBD) {
      const unit = text.charCodeAt(i - shortfall);
      if (unit !== 0xFFFD) {
        if (unit < 0xD800 || unit > 0xDFFF) return false;
        loneSurrogates = true;
      }
    }
    i += size;
    shortfall += size === 4 ? 2 : size - 1;
    ends.push(i);
    shortfalls.push(shortfall);
  }
  if (text.length + shortfall !== length) return false;
  mapEnds = Int32Array.from(ends);
  mapShortfalls = Int32Array.from(shortfalls);
  mapCount = ends.length;
  mapCursor = 0;
  return mapCount !== 0;
}

// The UTF-16 offset of the UTF-8 offset `at`, a character's start or the
// text's end. Strings are read mostly in source order: the entry found
// last is tried first.
function unitAt(at) {
  let k = mapCursor;
  if (k + 1 < mapCount && mapEnds[k + 1] <= at) k++;
  if (!(mapEnds[k] <= at && (k + 1 === mapCount || mapEnds[k + 1] > at))) {
    // The last entry that ends at or before `at`, or -1.
    let low = 0;
    let high = mapCount;
    while (low < high) {
      const mid = (low + high) >> 1;
      if (mapEnds[mid] <= at) low = mid + 1;
      else high = mid;
    }
    k = low - 1;
    if (k < 0) return at;
  }
  mapCursor = k;
  return at - mapShortfalls[k];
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
