// Writes the expected values of numeric, string and template literals as
// this Node.js evaluates them, for the lexer's value tests:
//   lib/zyf_parser/lexer/tests/generated/number_cases.txt
//     LITERAL <tab> f64 bits in hex (numbers) or decimal digits (big integers)
//   lib/zyf_parser/lexer/tests/generated/string_cases.txt
//     LITERAL-HEX <tab> COOKED-HEX or "absent" <tab> lone-surrogates flag
// Cooked values are UTF-8 in the lexer's lone-surrogate encoding: a lone
// surrogate is U+FFFD and its four hex digits, a U+FFFD is U+FFFD "fffd".
// The cases come from a fixed seed, so the output is deterministic.
import { writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const outDir = join(root, 'lib/zyf_parser/lexer/tests/generated');

let seed = 0x2545f491;
const rand = () => {
  // xorshift32
  seed ^= seed << 13;
  seed >>>= 0;
  seed ^= seed >>> 17;
  seed ^= seed << 5;
  seed >>>= 0;
  return seed / 0x100000000;
};
const int = (n) => Math.floor(rand() * n);
const pick = (xs) => xs[int(xs.length)];
const digits = (alphabet, n, noLeadingZero = false) => {
  let s = '';
  for (let i = 0; i < n; i++) s += alphabet[int(alphabet.length)];
  if (noLeadingZero && s[0] === '0') s = alphabet[1 + int(alphabet.length - 1)] + s.slice(1);
  return s;
};
const separate = (s) => {
  if (s.length < 2 || rand() < 0.6) return s;
  let out = s[0];
  for (let i = 1; i < s.length; i++) out += (rand() < 0.25 ? '_' : '') + s[i];
  return out;
};
const evaluate = (text) => (0, eval)(text);

// ---- numbers ----------------------------------------------------------
const numbers = new Set();
const DEC = '0123456789';
const HEX = '0123456789abcdefABCDEF';
const fixed = [
  '0', '1', '00', '07', '017', '08', '09', '0999', '1_000_000', '0.', '.5', '5.', '1.e3',
  '9007199254740993', '9007199254740995', '18446744073709551615', '18446744073709551616',
  '1e400', '1e308', '1.7976931348623157e308', '1.7976931348623158e308', '1.7976931348623159e308',
  '5e-324', '2e-324', '3e-324', '2.4703282292062327e-324', '2.4703282292062328e-324',
  '2.2250738585072011e-308', '2.2250738585072014e-308', '4.9406564584124654e-324', '1e-400',
  '0.1e-400', '123456789012345678901234567890', '0.000000000000000000000000000001e30',
  '0xff', '0xffffffffffffffff', '0x22009bff43a25544', '0x3dca9b26b4fac1d99', '0x20000000000001',
  '0x20000000000003', '0x40000000000002', '0x40000000000006', '0x1fffffffffffff8',
  '0o17', '0O777', '0b101', '0B1', '0x1_F', '0b1_0', '0o1_7', '1n', '0n', '0x1fn', '0o7n',
  '0b1n', '1_0n', '0xF_Fn', '123456789012345678901234567890n',
  '0x' + 'f'.repeat(256), '0x' + 'f'.repeat(255), '0x1' + '0'.repeat(255), '0x' + 'f'.repeat(300),
  '0b' + '1'.repeat(70), '0o' + '7'.repeat(70),
];
for (const f of fixed) numbers.add(f);
for (let i = 0; i < 400; i++) {
  // Decimal integers and floats of every length, exponents near the limits.
  const intPart = digits(DEC, 1 + int(30), true);
  let t = separate(intPart);
  const form = int(4);
  if (form >= 1) t += '.' + separate(digits(DEC, 1 + int(25)));
  if (form >= 2) {
    const e = pick([0, 1, 22, 23, 290, 300, 305, 308, 309, -5, -290, -300, -310, -320, -323, -324, -330]);
    t += pick(['e', 'E']) + (e < 0 ? '-' : pick(['', '+'])) + String(Math.abs(e) - (intPart.length - 1) * (e > 0 ? 1 : 0) < 0 ? 0 : Math.abs(e));
  }
  numbers.add(t);
}
for (let i = 0; i < 400; i++) {
  const [prefix, alphabet, lead] = pick([
    ['0x', HEX, '123456789abcdef'],
    ['0o', '01234567', '1234567'],
    ['0b', '01', '1'],
  ]);
  const n = 1 + int(70);
  let body = pick(lead) + digits(alphabet, n - 1);
  if (rand() < 0.3) {
    // A tie or near-tie: 53 significant bits, then a 1, then zeros (or a late 1).
    const bits = '1' + digits('01', 52) + '1' + '0'.repeat(int(12)) + (rand() < 0.5 ? '' : '1');
    const pad = (4 - (bits.length % 4)) % 4;
    const v = BigInt('0b' + bits) << BigInt(pad);
    body = prefix === '0x' ? v.toString(16) : prefix === '0o' ? v.toString(8) : v.toString(2);
  }
  numbers.add(prefix + separate(body) + (rand() < 0.2 ? 'n' : ''));
}
for (let i = 0; i < 60; i++) numbers.add('0' + digits('01234567', 1 + int(25)));
for (let i = 0; i < 40; i++) numbers.add(separate(digits(DEC, 1 + int(60), true)) + 'n');

const bits = (x) => {
  const view = new DataView(new ArrayBuffer(8));
  view.setFloat64(0, x);
  return view.getBigUint64(0).toString(16).padStart(16, '0');
};
let numberOut = '';
for (const text of numbers) {
  const v = evaluate(text);
  numberOut += `${text}\t${typeof v === 'bigint' ? v.toString() : bits(v)}\n`;
}
writeFileSync(join(outDir, 'number_cases.txt'), numberOut);

// ---- strings and templates ---------------------------------------------
const encode = (s) => {
  // The lexer's cooked encoding of a JavaScript string.
  let lone = false;
  for (let i = 0; i < s.length; i++) {
    const c = s.charCodeAt(i);
    if (c >= 0xd800 && c <= 0xdbff && i + 1 < s.length) {
      const d = s.charCodeAt(i + 1);
      if (d >= 0xdc00 && d <= 0xdfff) {
        i++;
        continue;
      }
    }
    if (c >= 0xd800 && c <= 0xdfff) lone = true;
  }
  if (!lone) return [Buffer.from(s, 'utf8'), false];
  let out = '';
  for (let i = 0; i < s.length; i++) {
    const c = s.charCodeAt(i);
    if (c >= 0xd800 && c <= 0xdbff && i + 1 < s.length) {
      const d = s.charCodeAt(i + 1);
      if (d >= 0xdc00 && d <= 0xdfff) {
        out += s[i] + s[i + 1];
        i++;
        continue;
      }
    }
    if (c >= 0xd800 && c <= 0xdfff) out += '\ufffd' + c.toString(16).padStart(4, '0');
    else if (c === 0xfffd) out += '\ufffdfffd';
    else out += s[i];
  }
  return [Buffer.from(out, 'utf8'), true];
};

const common = [
  'a', 'xyz', ' ', '\u00e9', '\u4e2d', '\u{1f600}', '\ufffd', '\u2028', '\u2029', '$', '{', '}',
  '\\n', '\\t', '\\b', '\\f', '\\v', '\\r', '\\\\', '\\x41', '\\xff', '\\xe9', '\\u0041', '\\u00e9',
  '\\u{41}', '\\u{000041}', '\\u{1F600}', '\\u{10FFFF}', '\\uD83D\\uDE00', '\\uD800', '\\uDC00',
  '\\uDBFF', '\\u{D800}', '\\u{DC00}', '\\uD800\\u0041', '\\uFFFD', '\\u{fffd}', '\\0', '\\a',
  '\\\u00e9', '\\\ufffd', '\\\n', '\\\r\n', '\\\u2028', '\\\u2029',
];
const stringOnly = ['\\101', '\\08', '\\8', '\\9', '\\377', '\\400', '\\12', '\\1', '\\7a', '"', "\\'", '\\"'];
const templateOnly = ['\\`', '\\$', '${', '\r', '\r\n', '\n', '\\01', '\\1', '\\8', '\\x', '\\x4', '\\u', '\\u12', '\\u{', '\\u{110000}', '\\u{}', '"', "'"];

const cases = new Set([
  "'abc'", '"abc"', "'a\\'b'", '"\\x41\\u0041\\u{41}\\u{000041}\\101"', '"\\uD800\\uDC00"',
  '"\\u{D800}\\u{DC00}"', '"\ufffd\\uD800\ufffd"', '"\\u{10FFFF}"', '"a\\\nb"', '``', '`\r\n`', '`\r`',
  '`a\\u{D800}b`', '`\\01`', '`\\1`', '`\\8`', '`\\x`', '`$a$`', '`a$`',
]);
for (let i = 0; i < 300; i++) {
  const template = rand() < 0.4;
  const quote = template ? '`' : pick(['"', "'"]);
  const pool = template ? [...common, ...templateOnly] : [...common, ...stringOnly];
  let body = '';
  for (let n = 1 + int(6); n > 0; n--) {
    let piece = pick(pool);
    if (piece === quote) piece = '\\' + piece;
    if (template && piece === '${') piece = '$\\{';
    if (!template && (piece === '\r' || piece === '\n' || piece === '\r\n')) continue;
    body += piece;
  }
  // `\1` followed by a digit would read as a longer escape in the pool's intent; keep as is.
  cases.add(quote + body + quote);
}

let stringOut = '';
for (const literal of cases) {
  let cooked;
  if (literal[0] === '`') {
    cooked = evaluate('(s => s)' + literal)[0];
  } else {
    cooked = evaluate(literal);
  }
  const src = Buffer.from(literal, 'utf8').toString('hex');
  if (cooked === undefined) {
    stringOut += `${src}\tabsent\t0\n`;
  } else {
    const [bytes, lone] = encode(cooked);
    stringOut += `${src}\t${bytes.toString('hex')}\t${lone ? 1 : 0}\n`;
  }
}
writeFileSync(join(outDir, 'string_cases.txt'), stringOut);
