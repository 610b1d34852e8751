// Generates lib/zyf_estree/tests/generated/number_text_cases.txt: doubles
// with the text that Node's String(x) gives them, one per line as
// `<bits in 16 hex digits> <text>`, for the test of the number writer.
// The doubles: random bit patterns, subnormals, powers of ten and their
// neighbours (the switches to exponent notation at 1e-7 and 1e21 among
// them), and the integers near 2^53. A fixed seed keeps the file stable.

import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..');
const OUT = join(ROOT, 'lib/zyf_estree/tests/generated/number_text_cases.txt');

// xorshift64*: 64-bit random words from a fixed seed.
let state = 0x9e3779b97f4a7c15n;
const MASK = (1n << 64n) - 1n;
function next64() {
  state ^= state >> 12n;
  state ^= (state << 25n) & MASK;
  state ^= state >> 27n;
  return (state * 0x2545f4914f6cdd1dn) & MASK;
}

const view = new DataView(new ArrayBuffer(8));
const fromBits = (bits) => {
  view.setBigUint64(0, bits);
  return view.getFloat64(0);
};
const toBits = (x) => {
  view.setFloat64(0, x);
  return view.getBigUint64(0);
};
const neighbours = (x) => [fromBits(toBits(x) - 1n), x, fromBits(toBits(x) + 1n)];

const cases = new Map();
const add = (x) => {
  if (!Number.isFinite(x)) return;
  cases.set(toBits(x), x);
};

while (cases.size < 100000) add(fromBits(next64()));
for (let i = 0; i < 4000; i++) {
  // Subnormals: exponent bits zero, either sign.
  const mantissa = next64() & ((1n << 52n) - 1n);
  add(fromBits(mantissa | (next64() & (1n << 63n))));
}
for (const m of [1n, 2n, 3n, (1n << 52n) - 1n]) add(fromBits(m));
for (let e = -324; e <= 308; e++) for (const x of neighbours(Number(`1e${e}`))) add(x);
for (const base of [1e-7, 1e-6, 1e21, 1e20]) {
  for (const k of [1, 1.5, 2, 5, 9.999999999999999, 0.5]) for (const x of neighbours(base * k)) add(x);
}
for (let d = -1000; d <= 1000; d++) {
  add(2 ** 53 + d);
  add(-(2 ** 53 + d));
}
add(Number.MAX_VALUE);
add(Number.MIN_VALUE);
add(0.1 + 0.2);
add(-0);

const lines = [...cases.entries()]
  .sort((a, b) => (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0))
  .map(([bits, x]) => `${bits.toString(16).padStart(16, '0')} ${String(x)}`);
mkdirSync(dirname(OUT), { recursive: true });
writeFileSync(OUT, `${lines.join('\n')}\n`);
