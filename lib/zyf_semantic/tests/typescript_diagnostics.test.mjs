// The TypeScript checks against the typescript package: for each fixture
// of tests/typescript/, the codes and start offsets (UTF-16) of our errors
// that carry a TypeScript code equal those of the compiler's diagnostics of
// the same codes, for the file as a one-file program (noLib, no types).
// An uncoded redeclaration matches the compiler's duplicate-identifier
// diagnostics by presence. Where the compiler differs on purpose, the
// difference is normalised, each named below.
//
// Run by ctest with ZYF_DUMP set; by hand:
//   ZYF_DUMP=build/bin/zyf-dump node --test lib/zyf_semantic/tests/typescript_diagnostics.test.mjs

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { readdirSync, readFileSync } from 'node:fs';
import { basename, dirname, join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { oneFileProgram } from '../../../conformance/typescript_program.mjs';

const ts = createRequire(import.meta.url)('typescript');
const HERE = dirname(fileURLToPath(import.meta.url));
const DUMP = process.env.ZYF_DUMP ?? join(HERE, '../../../build/bin/zyf-dump');
const DIR = join(HERE, 'typescript');

// The codes of the checks.
const CODES = new Set([1016, 1061, 1063, 1147, 1194, 1235, 1242, 1244, 1253, 1274, 1316, 1319, 1392, 2309, 2368,
  2369, 2390, 2391, 2404, 2414, 2427, 2431, 2457, 2483, 2670, 17019, 17020, 18007]);
// The compiler's codes for what we report as a redeclaration.
const DUPLICATES = new Set([2300, 2393, 2451]);

function ourErrors(file) {
  const lang = file.endsWith('.tsx') ? 'tsx' : 'ts';
  const r = spawnSync(DUMP, ['--lang', lang, '--utf16', '--semantic', file], { encoding: 'utf8' });
  assert.ok(r.status === 0 || r.status === 1, r.stderr);
  const errors = [];
  for (const line of r.stdout.split('\n')) {
    const head = /^error(?:\[TS\((\d+)\)\])?: (.*)$/.exec(line);
    if (head) errors.push({ code: head[1] ? Number(head[1]) : null, message: head[2], starts: [] });
    const label = /^\s+label (\d+)-\d+/.exec(line);
    if (label) errors.at(-1).starts.push(Number(label[1]));
  }
  return errors;
}

function compilerDiagnostics(file) {
  const text = readFileSync(file, 'utf8');
  const { source, diagnostics } = oneFileProgram(basename(file), text);
  return { text, source, diagnostics: diagnostics.map((d) => ({ code: d.code, start: d.start })) };
}

// Where a member's name starts: a constructor's is its keyword.
function nameStart(source, member) {
  if (member.name) return member.name.getStart(source);
  if (ts.isConstructorDeclaration(member)) return source.text.indexOf('constructor', member.getStart(source));
  return -1;
}

// The class member whose name starts at `start`, and the member after it.
function memberAt(source, start) {
  let found = null;
  const visit = (node) => {
    if (ts.isClassLike(node)) {
      node.members.forEach((m, i) => {
        if (nameStart(source, m) === start) found = { member: m, next: node.members[i + 1] };
      });
    }
    if (!found) ts.forEachChild(node, visit);
  };
  visit(source);
  return found;
}

// Ours, written as the compiler would write it:
// - TS1242, TS1244 and TS1253 start at the `abstract` modifier, where we
//   label the member's key;
// - after an overload followed by another member, the compiler reports
//   TS2389 at that member where we report TS2391 at the overload.
function asCompiler(error, start, compiler) {
  const { source } = compiler;
  if ([1242, 1244, 1253].includes(error.code)) {
    const found = memberAt(source, start);
    const abstract = found?.member.modifiers?.find((m) => m.kind === ts.SyntaxKind.AbstractKeyword);
    if (abstract) return { code: error.code, start: abstract.getStart(source) };
  }
  if (error.code === 2391) {
    const found = memberAt(source, start);
    const next = found?.next;
    if (next?.name && compiler.diagnostics.some((d) => d.code === 2389 && d.start === next.name.getStart(source))) {
      return { code: 2389, start: next.name.getStart(source) };
    }
  }
  return { code: error.code, start };
}

for (const name of readdirSync(DIR).sort()) {
  test(`${name}: our TypeScript errors are the compiler's`, () => {
    const file = join(DIR, name);
    const compiler = compilerDiagnostics(file);
    const ours = ourErrors(file);
    const key = (d) => `TS${d.code} at ${d.start}`;
    const mine = ours.filter((e) => e.code !== null).map((e) => key(asCompiler(e, e.starts[0], compiler)));
    const normalised = new Set([2389]);
    const theirs = compiler.diagnostics
      .filter((d) => CODES.has(d.code) || (normalised.has(d.code) && mine.includes(key(d))))
      .map(key);
    assert.deepEqual(mine.sort(), theirs.sort());
    // Each redeclaration is a duplicate for the compiler at one of its labels,
    // and each duplicate is one of ours.
    const redeclarations = ours.filter((e) => e.code === null && e.message.startsWith('Identifier'));
    const duplicates = compiler.diagnostics.filter((d) => DUPLICATES.has(d.code));
    for (const e of redeclarations) {
      assert.ok(duplicates.some((d) => e.starts.includes(d.start)), `${e.message} at ${e.starts}`);
    }
    for (const d of duplicates) {
      assert.ok(redeclarations.some((e) => e.starts.includes(d.start)), `TS${d.code} at ${d.start}`);
    }
    // No other error of ours goes unchecked.
    assert.deepEqual(ours.filter((e) => e.code === null && !e.message.startsWith('Identifier')), []);
  });
}
