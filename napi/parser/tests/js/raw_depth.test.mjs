// The reader of a raw-transfer buffer takes no stack per level of the tree:
// every tree the parser accepts, however long its chains and however deep
// its nesting, reads as the JSON road gives it, in a process whose stack
// is far too small for one frame per level; and a tree laid deeper than
// any parse reads whole.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import path from "node:path";
import { test } from "node:test";
import { pathToFileURL } from "node:url";

import { CONTAINERS, FIELDS, TAGS } from "../../generated/raw_layout.mjs";
import { firstDifference, largestAccepted, SHAPES } from "./deep_shapes.mjs";
import { ADDON, PACKAGE_DIR, SANITIZED } from "./helpers.mjs";
import { jsonRoad, RawBuffer } from "./raw_support.mjs";

// The largest sizes tried: chains in links, nesting in levels.
const CAPS = SANITIZED ? { chain: 20_000, nesting: 2_000 } : { chain: 100_000, nesting: 10_000 };
// In KiB: room for Node itself and a bounded reader, but not for a frame
// per level of a tree a thousand levels deep.
const SMALL_STACK = 100;

test("every shape the parser accepts reads whole on a small stack, in both flavours", () => {
  const cases = SHAPES.map((shape) => ({ name: shape.name, n: largestAccepted(shape, CAPS[shape.kind]) }));
  const url = (file) => JSON.stringify(pathToFileURL(path.join(PACKAGE_DIR, "tests/js", file)).href);
  const code = `
    import { firstDifference, SHAPES } from ${url("deep_shapes.mjs")};
    import { jsonRoad, RawBuffer } from ${url("raw_support.mjs")};
    const buffer = new RawBuffer();
    const faults = [];
    for (const { name, n } of ${JSON.stringify(cases)}) {
      const shape = SHAPES.find((s) => s.name === name);
      const text = shape.make(n);
      for (const astType of ["js", "ts"]) {
        buffer.parse(shape.file, text, { astType });
        const raw = buffer.read(text);
        const json = jsonRoad(shape.file, text, { astType });
        for (const field of ["program", "comments", "module", "errors"]) {
          const fault = firstDifference(raw[field], json[field]);
          if (fault) faults.push(name + " at " + n + ", " + astType + ": " + field + " " + fault);
        }
      }
    }
    console.log(JSON.stringify(faults));`;
  const out = execFileSync(process.execPath, [`--stack-size=${SMALL_STACK}`, "--input-type=module", "-e", code], {
    env: { ...process.env, ZYF_ADDON: ADDON },
    encoding: "utf8",
    maxBuffer: 1 << 26,
  });
  assert.deepEqual(JSON.parse(out), []);
});

// A buffer of `[[0], [0], ...]` whose inner arrays are then linked, each to
// the next as its one element, reads as the tree the same links make of the
// JSON road's objects: a depth no parse reaches, on the test's own stack.
test("a tree laid deeper than any parse reads whole", () => {
  const depth = 200_000;
  const text = `[${Array(depth).fill("[0]").join(",")}]`;
  const buffer = new RawBuffer();
  buffer.parse("a.js", text, {});
  const u32 = (pos) => buffer.view.getUint32(pos, true);
  const setU32 = (pos, value) => buffer.view.setUint32(pos, value, true);
  const vecPtr = CONTAINERS.vec.words.ptr.offset;
  const vecLen = CONTAINERS.vec.words.len.offset;
  const payload = CONTAINERS.cell.words.payload.offset;
  const cellSize = CONTAINERS.cell.size;
  const program = buffer.resultOffset;
  const statement = u32(program + FIELDS.Program.body + vecPtr);
  const outer = u32(u32(statement + payload) + FIELDS.ExpressionStatement.expression + payload);
  const elements = outer + FIELDS.ArrayExpression.elements;
  const inner = [];
  for (let i = 0; i < depth; i++) inner.push(u32(u32(elements + vecPtr) + i * cellSize + payload));
  for (let i = 0; i + 1 < depth; i++) {
    const cell = u32(inner[i] + FIELDS.ArrayExpression.elements + vecPtr);
    buffer.bytes[cell] = TAGS.ArrayElement.ArrayExpression;
    setU32(cell + payload, inner[i + 1]);
  }
  setU32(elements + vecLen, 1);

  const expected = jsonRoad("a.js", text, {});
  const objects = expected.program.body[0].expression.elements;
  for (let i = 0; i + 1 < depth; i++) objects[i].elements[0] = objects[i + 1];
  expected.program.body[0].expression.elements = [objects[0]];
  const raw = buffer.read(text);
  assert.equal(firstDifference(raw.program, expected.program), null);
});
