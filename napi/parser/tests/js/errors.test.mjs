// Error records: order, labels in UTF-16 units, help, severity, key order,
// and code frames in both forms, byte for byte as the renderer's goldens.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";

import { ROOT, zyf } from "./helpers.mjs";

const FRAMES = path.join(ROOT, "lib/zyf_report/tests/fixtures/parse");

// The offset in UTF-16 units of a UTF-8 byte offset.
const utf16 = (text, byteOffset) => Buffer.from(text).subarray(0, byteOffset).toString().length;

function withNoGraphics(value, call) {
  const saved = process.env.NO_GRAPHICS;
  if (value === undefined) delete process.env.NO_GRAPHICS;
  else process.env.NO_GRAPHICS = value;
  try {
    return call();
  } finally {
    if (saved === undefined) delete process.env.NO_GRAPHICS;
    else process.env.NO_GRAPHICS = saved;
  }
}

test("code frames equal the renderer's goldens, graphical and narrated", async () => {
  for (const name of ["expected.js", "unclosed.ts", "unterminated.js"]) {
    const text = readFileSync(path.join(FRAMES, name), "utf8");
    for (const [noGraphics, golden] of [["0", "frame"], [undefined, "frame"], ["1", "narrated"], ["", "narrated"]]) {
      const expected = readFileSync(path.join(FRAMES, `${name}.${golden}`), "utf8");
      const frames = withNoGraphics(noGraphics, () => zyf.parseSync(name, text).errors.map((e) => e.codeframe));
      assert.equal(frames.join(""), expected, `${name} NO_GRAPHICS=${noGraphics}`);
      // NO_GRAPHICS is read when the call starts, not on the worker.
      const promise = withNoGraphics(noGraphics, () => zyf.parse(name, text));
      assert.equal((await promise).errors.map((e) => e.codeframe).join(""), expected);
    }
  }
});

test("an error record: keys in order, labels with texts, help, severity", () => {
  const [error] = zyf.parseSync("a.js", "export { a as b, c as b }").errors;
  assert.deepEqual(Object.keys(error), ["severity", "message", "labels", "helpMessage", "codeframe"]);
  assert.deepEqual({ ...error, codeframe: typeof error.codeframe }, {
    severity: "Error",
    message: "Duplicated export 'b'",
    labels: [
      { message: "Export has already been declared here", start: 14, end: 15 },
      { message: "It cannot be redeclared here", start: 22, end: 23 },
    ],
    helpMessage: null,
    codeframe: "string",
  });
  for (const label of error.labels) assert.deepEqual(Object.keys(label), ["message", "start", "end"]);
  for (const key of Object.keys(error)) {
    const descriptor = Object.getOwnPropertyDescriptor(error, key);
    assert.ok(descriptor.writable && descriptor.enumerable && descriptor.configurable, key);
  }
  const [mixed] = zyf.parseSync("a.js", "a ?? b || c").errors;
  assert.deepEqual(mixed.labels, [{ message: null, start: 0, end: 11 }]);
  assert.equal(mixed.helpMessage, "Wrap either expression by parentheses");
  assert.match(mixed.codeframe, /help: Wrap either expression by parentheses/);
});

test("the lexer's errors come before the parser's", () => {
  const errors = zyf.parseSync("a.js", "a ?? b || c; \"\\u{110000}\"; ({a = 1});").errors;
  assert.deepEqual(errors.map((e) => [e.message, e.labels[0].start]), [
    ["Invalid escape sequence", 14],
    ["Logical expressions and coalesce expressions cannot be mixed", 0],
    ["Invalid assignment in object literal", 29],
  ]);
});

test("labels count UTF-16 units, code frames the text as written", () => {
  const cases = ["é = ;", "'😀😀'; let = ;", "/* ü */ foo(\n", "`𝒳${é}` )", "x\u2028é = )"];
  for (const text of cases) {
    const byteErrors = zyf.parseSync("a.js", Buffer.from(text).toString("latin1").replace(/[^\x00-\x7f]/g, "_")).errors;
    const errors = zyf.parseSync("a.js", text).errors;
    assert.equal(errors.length, byteErrors.length, text);
    assert.ok(errors.length > 0, text);
    for (let i = 0; i < errors.length; i++) {
      assert.equal(errors[i].labels.length, byteErrors[i].labels.length);
      for (let j = 0; j < errors[i].labels.length; j++) {
        // The byte offsets of the same text with every byte of a multi-byte
        // character replaced by one ASCII byte.
        const bytes = byteErrors[i].labels[j];
        assert.deepEqual(
          { start: errors[i].labels[j].start, end: errors[i].labels[j].end },
          { start: utf16(text, bytes.start), end: utf16(text, bytes.end) }, text);
      }
      // The frame shows the line of the first label as written.
      const line = text.slice(0, text.length).split(/\n|\u2028/)[0];
      assert.ok(errors[i].codeframe.includes(line), text);
    }
  }
});

test("a source without errors gives an empty array; an error at offset 0 stays 0", () => {
  assert.deepEqual(zyf.parseSync("a.js", "let a = 'é';").errors, []);
  const [error] = zyf.parseSync("a.js", ")é").errors;
  assert.equal(error.labels[0].start, 0);
});

test("a comma in a JSX expression keeps the program; showSemanticErrors reports it", () => {
  // The sequence's span, in a child and in an attribute value.
  const cases = [
    ["let x = <div>{a, b}</div>; let y = 1", 14, 18],
    ["let x = <div title={a, b} />; let y = 1", 20, 24],
  ];
  for (const file of ["a.jsx", "a.tsx"]) {
    for (const [text, start, end] of cases) {
      for (const showSemanticErrors of [false, true]) {
        const result = zyf.parseSync(file, text, { showSemanticErrors });
        const body = JSON.parse(result.program).node.body;
        assert.deepEqual(body.map((s) => s.declarations[0].id.name), ["x", "y"], `${file} ${text}`);
        const element = body[0].declarations[0].init;
        const container = element.children[0] ?? element.openingElement.attributes[0].value;
        assert.equal(container.expression.type, "SequenceExpression");
        const errors = result.errors.map(({ codeframe, ...record }) => ({ ...record, codeframe: codeframe.split("\n")[1] }));
        assert.deepEqual(errors, showSemanticErrors ? [{
          severity: "Error",
          message: "JSX expressions may not use the comma operator",
          labels: [{ message: null, start, end }],
          helpMessage: "Did you mean to write an array?",
          codeframe: "  x TS(18007): JSX expressions may not use the comma operator",
        }] : [], `${file} ${text} showSemanticErrors=${showSemanticErrors}`);
      }
    }
  }
});

test("a string in an import binding's place keeps the JSON text whole", () => {
  // [source, the binding's name]: the string's value where a name could hold
  // it, else empty; either way the error, and the value in `imported`.
  const cases = [
    ['import {"ok"} from "x"', "ok"],
    ['import {"a\\"b"} from "x"', ""],
    ['import {"a\\\\b"} from "x"', ""],
    ['import {"\0"} from "x"', ""],
    ['import {"\\n"} from "x"', ""],
    ['import {"\\uD800"} from "x"', ""],
    ['import {x as "a\\"b"} from "x"', ""],
  ];
  for (const [text, name] of cases) {
    for (const astType of ["js", "ts"]) {
      const result = zyf.parseSync("a.js", text, { astType });
      assert.ok(result.errors.some((e) => e.message === "Identifier expected."), text);
      const [specifier] = JSON.parse(result.program).node.body[0].specifiers;
      assert.equal(specifier.local.name, name, `${text} (${astType})`);
      assert.equal(specifier.imported.type, text.includes(" as ") ? "Identifier" : "Literal", text);
      assert.equal(result.module.staticImports[0].entries[0].localName.value, name, text);
    }
  }
});
