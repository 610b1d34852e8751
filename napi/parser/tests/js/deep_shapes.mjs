// Deep and long trees for the raw reader's suites: the shapes, the largest
// size of each that the parser accepts, and a comparison of two results
// that takes no stack of its own, so that it serves where the trees are
// deeper than any recursive walk could follow.
import { zyf } from "./helpers.mjs";

// Each shape at n: `chain` shapes grow in length (n links, read in a loop
// by the grammar), `nesting` shapes in depth (n levels).
const repeat = (text, n) => text.repeat(n);
const joined = (item, separator, n) => Array(n + 1).fill(item).join(separator);
export const SHAPES = [
  { name: "binary operators", kind: "chain", file: "a.js", make: (n) => joined('"s"', " + ", n) },
  { name: "logical operators", kind: "chain", file: "a.js", make: (n) => joined("a", " && ", n) },
  { name: "member chain", kind: "chain", file: "a.js", make: (n) => `a${repeat(".b", n)}` },
  { name: "computed members", kind: "chain", file: "a.js", make: (n) => `a${repeat("[0]", n)}` },
  { name: "call chain", kind: "chain", file: "a.js", make: (n) => `p${repeat(".then(f)", n)}` },
  { name: "optional chain", kind: "chain", file: "a.js", make: (n) => `a${repeat("?.b", n)}` },
  { name: "tagged templates", kind: "chain", file: "a.js", make: (n) => `t${repeat("`x`", n)}` },
  { name: "else if", kind: "chain", file: "a.js", make: (n) => `if (a) {}${repeat(" else if (a) {}", n)}` },
  { name: "conditional alternates", kind: "chain", file: "a.js", make: (n) => `${repeat("a ? b : ", n)}c` },
  { name: "sequence", kind: "chain", file: "a.js", make: (n) => joined("a", ", ", n) },
  { name: "union type", kind: "chain", file: "a.ts", make: (n) => `type T = ${joined("A", " | ", n)}` },
  { name: "intersection type", kind: "chain", file: "a.ts", make: (n) => `type T = ${joined("A", " & ", n)}` },
  { name: "array types", kind: "chain", file: "a.ts", make: (n) => `let a: A${repeat("[]", n)}` },
  { name: "qualified type name", kind: "chain", file: "a.ts", make: (n) => `let a: A${repeat(".B", n)}` },
  { name: "qualified implements", kind: "chain", file: "a.ts", make: (n) => `class C implements A${repeat(".B", n)} {}` },
  { name: "dotted namespace", kind: "chain", file: "a.ts", make: (n) => `namespace A${repeat(".B", n)} {}` },
  { name: "JSX member name", kind: "chain", file: "a.jsx", make: (n) => `<a${repeat(".b", n)} />` },
  { name: "parentheses", kind: "nesting", file: "a.js", make: (n) => `${repeat("(", n)}a${repeat(")", n)}` },
  { name: "arrays", kind: "nesting", file: "a.js", make: (n) => `${repeat("[", n)}${repeat("]", n)}` },
  { name: "calls", kind: "nesting", file: "a.js", make: (n) => `${repeat("f(", n)}${repeat(")", n)}` },
  { name: "object literals", kind: "nesting", file: "a.js", make: (n) => `x = ${repeat("{a: ", n)}1${repeat("}", n)}` },
  { name: "arrows", kind: "nesting", file: "a.js", make: (n) => `x = ${repeat("() => ", n)}a` },
  { name: "functions", kind: "nesting", file: "a.js", make: (n) => `${repeat("function f() {", n)}${repeat("}", n)}` },
  { name: "blocks", kind: "nesting", file: "a.js", make: (n) => `${repeat("{", n)}${repeat("}", n)}` },
  { name: "classes", kind: "nesting", file: "a.js", make: (n) => `${repeat("class A { m() {", n)}${repeat("} }", n)}` },
  { name: "templates", kind: "nesting", file: "a.js", make: (n) => `${repeat("`${", n)}a${repeat("}`", n)}` },
  { name: "JSX elements", kind: "nesting", file: "a.jsx", make: (n) => `${repeat("<a>", n)}${repeat("</a>", n)}` },
  { name: "type arguments", kind: "nesting", file: "a.ts", make: (n) => `let a: ${repeat("A<", n)}B${repeat(">", n)}` },
  { name: "object types", kind: "nesting", file: "a.ts", make: (n) => `let a: ${repeat("{ a: ", n)}B${repeat(" }", n)}` },
];

const accepted = (shape, n) => zyf.parseSync(shape.file, shape.make(n)).errors.length === 0;

// The largest n up to `cap` at which the parser takes the shape without an
// error (a size past the nesting limit stops the parse with one).
export function largestAccepted(shape, cap) {
  if (accepted(shape, cap)) return cap;
  let good = 1;
  let bad = cap;
  if (!accepted(shape, good)) throw new Error(`${shape.name}: the parser refuses even one`);
  while (bad - good > 1) {
    const mid = (good + bad) >> 1;
    if (accepted(shape, mid)) good = mid;
    else bad = mid;
  }
  return good;
}

// Where two results first differ (values, types, keys or their order), as
// a path from the root, or null when they are equal. BigInts compare by
// value, regular expressions by their text.
export function firstDifference(a, b) {
  const stack = [{ x: a, y: b, parent: null, key: "" }];
  while (stack.length !== 0) {
    const entry = stack.pop();
    const { x, y } = entry;
    const fault = differs(x, y);
    if (fault) return `${pathOf(entry)}: ${fault}`;
    if (x === null || typeof x !== "object" || x instanceof RegExp) continue;
    const keys = Object.keys(x);
    for (let i = keys.length - 1; i >= 0; i--) stack.push({ x: x[keys[i]], y: y[keys[i]], parent: entry, key: keys[i] });
  }
  return null;
}

function differs(x, y) {
  if (typeof x !== typeof y) return `${typeof x} against ${typeof y}`;
  if (x === null || y === null || typeof x !== "object") {
    return x === y || (x !== x && y !== y) ? null : `${String(x)} against ${String(y)}`;
  }
  if (x instanceof RegExp || y instanceof RegExp) {
    return x instanceof RegExp && y instanceof RegExp && String(x) === String(y) ? null : `${String(x)} against ${String(y)}`;
  }
  if (Array.isArray(x) !== Array.isArray(y)) return "a list against an object";
  if (Object.getPrototypeOf(x) !== Object.getPrototypeOf(y)) return "objects of different prototypes";
  const kx = Object.keys(x).join(",");
  const ky = Object.keys(y).join(",");
  return kx === ky ? null : `keys ${kx} against ${ky}`;
}

// The keys from the root to an entry, the middle of a long path left out.
function pathOf(entry) {
  const keys = [];
  for (let e = entry; e.parent !== null; e = e.parent) keys.push(e.key);
  keys.reverse();
  const shown = keys.length > 40 ? [...keys.slice(0, 20), `(${keys.length - 40} more)`, ...keys.slice(-20)] : keys;
  return ["$", ...shown].join(".");
}
