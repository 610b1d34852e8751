// Every offset of `zyf-dump --utf16` (tree spans, comments, module record,
// error labels) against the UTF-16 offset that Node itself gives the same
// place in the source text, found from the byte offsets of the plain dump.
// The fixtures together must reach every record, every child field and
// every variant of the syntax-tree schema, so a walk that skips one fails.
//
// Run by ctest with ZYF_DUMP set; by hand:
//   ZYF_DUMP=build/bin/zyf-dump node --test lib/zyf_ast_visit/tests/utf16_offsets.test.mjs

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { loadSchema } from '../../../tools/ast_schema.mjs';

const HERE = dirname(fileURLToPath(import.meta.url));
const ROOT = join(HERE, '../../..');
const DUMP = process.env.ZYF_DUMP ?? join(ROOT, 'build/bin/zyf-dump');
const FIXTURES = join(HERE, 'fixtures');

// Spans the conversion leaves in UTF-8 bytes: a parameter list's own, its
// rest wrapper's, and the `this` keyword of a this parameter. The attached
// offset of a comment record stays in bytes too.
const BYTE_SPAN_NODES = new Set(['FormalParameters', 'FormalParameterRest']);
const BYTE_SPAN_FIELDS = new Set(['this_span']);

// Byte offset -> UTF-16 offset at every character boundary of `text`, as
// Node counts it; undefined inside a character.
function utf16Offsets(text) {
  const map = new Map([[0, 0]]);
  let bytes = 0;
  let units = 0;
  for (const ch of text) {
    bytes += Buffer.byteLength(ch);
    units += ch.length;
    map.set(bytes, units);
  }
  return map;
}

function runDump(file, args) {
  const r = spawnSync(DUMP, [...args, file], { encoding: 'utf8', maxBuffer: 1 << 28 });
  assert.ok(r.status === 0 || r.status === 1, `zyf-dump ${args.join(' ')} ${file}: ${r.stderr}`);
  return r.stdout;
}

// Splits a line into quoted strings (kept as they are) and the text between.
function pieces(line) {
  const out = [];
  const re = /"(?:[^"\\]|\\.)*"/g;
  let last = 0;
  for (const m of line.matchAll(re)) {
    out.push({ text: line.slice(last, m.index), quoted: false });
    out.push({ text: m[0], quoted: true });
    last = m.index + m[0].length;
  }
  out.push({ text: line.slice(last), quoted: false });
  return out;
}

// The UTF-16 form that each line of the plain dump must take: every span
// mapped, save the ones that stay in bytes.
function expectedLines(byteDump, toUtf16, where) {
  const map = (b) => {
    const u = toUtf16.get(Number(b));
    assert.notEqual(u, undefined, `${where}: offset ${b} is inside a character`);
    return String(u);
  };
  const mapSpans = (text, sep, keep = () => false) => {
    const re = sep === '..' ? /(\b[A-Za-z_]+=)?\b(\d+)\.\.(\d+)\b/g : /(\b)(\d+)-(\d+)\b/g;
    return text.replace(re, (all, prefix = '', a, b) => {
      if (keep(prefix, all)) return all;
      return `${prefix}${map(a)}${sep}${map(b)}`;
    });
  };
  let section = 'errors';
  return byteDump.split('\n').map((line) => {
    if (line === '') return line;
    if (!line.startsWith(' ')) {
      if (line.startsWith('Program ')) section = 'tree';
      else if (line.startsWith('comment ')) section = 'comment';
      else if (line.startsWith('module record')) section = 'module';
      else if (line.startsWith('error')) section = 'errors';
    }
    const ps = pieces(line);
    switch (section) {
      case 'tree': {
        const node = /^\s*([A-Za-z0-9]+)/.exec(line)?.[1];
        let first = true;
        return ps.map((p) => {
          if (p.quoted) return p.text;
          return mapSpans(p.text, '..', (prefix) => {
            const own = first && prefix === '';
            if (own) first = false;
            if (own) return BYTE_SPAN_NODES.has(node);
            return BYTE_SPAN_FIELDS.has(prefix.slice(0, -1));
          });
        }).join('');
      }
      case 'comment': {
        // comment KIND start-end leading|trailing ATTACHED ...
        const m = /^(comment \S+ )(\d+)-(\d+)( .*)$/.exec(line);
        assert.ok(m, `${where}: cannot read "${line}"`);
        return `${m[1]}${map(m[2])}-${map(m[3])}${m[4]}`;
      }
      case 'module':
        return ps.map((p) => (p.quoted ? p.text : mapSpans(p.text, '-'))).join('');
      default:
        return line.startsWith('  label ') ? mapSpans(line, '-') : line;
    }
  });
}

function fixtures() {
  return readdirSync(FIXTURES)
    .filter((f) => !f.endsWith('.args'))
    .sort()
    .map((name) => {
      const path = join(FIXTURES, name);
      const argsPath = `${path}.args`;
      const args = existsSync(argsPath) ? readFileSync(argsPath, 'utf8').trim().split(/\s+/).filter(Boolean) : [];
      return { name, path, args };
    });
}

const MODES = ['--tree', '--comments', '--module-record'];

test('every offset of the UTF-16 dump is the one Node counts', () => {
  for (const { name, path, args } of fixtures()) {
    const text = readFileSync(path, 'utf8');
    const bytes = runDump(path, [...args, ...MODES]);
    const units = runDump(path, [...args, ...MODES, '--utf16']);
    const expected = expectedLines(bytes, utf16Offsets(text), name);
    const actual = units.split('\n');
    assert.equal(actual.length, expected.length, `${name}: line count`);
    for (let i = 0; i < expected.length; i++) {
      assert.equal(actual[i], expected[i], `${name}, line ${i + 1}`);
    }
  }
});

test('an ASCII source prints the same offsets either way', () => {
  for (const { name, path, args } of fixtures()) {
    if (/[^\x00-\x7f]/.test(readFileSync(path, 'utf8'))) continue;
    assert.equal(runDump(path, [...args, ...MODES, '--utf16']), runDump(path, [...args, ...MODES]), name);
  }
});

// ---- Coverage of the schema ---------------------------------------------

// What the plain dumps of all fixtures reach: records, child fields of each
// record (`Record.key`) and variants of each sum or union (`Sum.Variant`).
function reached(schema) {
  const seen = new Set();
  const ownerOf = (typeName, variant) => {
    let d = schema.defs.get(typeName);
    while (d) {
      if ((d.ownVariants ?? []).some((v) => v.name === variant)) return d.name;
      d = d.extends ? schema.defs.get(d.extends) : null;
    }
    return typeName;
  };
  for (const { path, args } of fixtures()) {
    // A node's field is the key line one level up (two spaces less).
    const keyAt = new Map();  // indentation -> { record, field }
    const recordAt = new Map();  // indentation -> record of the node there
    for (const line of runDump(path, [...args, '--tree']).split('\n')) {
      if (!line.startsWith(' ') && !line.startsWith('Program ')) continue;
      const depth = line.length - line.trimStart().length;
      const body = line.trimStart();
      const key = /^([A-Za-z_]+):( \[\d+\])?$/.exec(body);
      if (key) {
        const record = recordAt.get(depth - 2);
        seen.add(`${record}.${key[1]}`);
        keyAt.set(depth, { record, field: key[1] });
        continue;
      }
      const m = /^([A-Za-z0-9]+)(?:\(([A-Za-z0-9]+)\))? \d+\.\.\d+/.exec(body);
      if (!m) continue;  // <absent>, <null>
      const [, variant, record = variant] = m;
      // Span fields print on the node's line as key=start..end.
      for (const f of body.matchAll(/ ([A-Za-z_]+)=\d+\.\.\d+/g)) seen.add(`${record}.${f[1]}`);
      const parent = depth > 0 ? keyAt.get(depth - 2) : null;
      if (parent) {
        const t = schema.defs.get(parent.record)?.fields.find((f) => f.key === parent.field)?.type;
        const typeName = t && (t.kind === 'named' ? t.name : t.elem);
        const d = typeName && schema.defs.get(typeName);
        if (d && (d.form === 'sum' || d.form === 'union')) seen.add(`${ownerOf(typeName, variant)}.${variant}`);
      }
      seen.add(record);
      recordAt.set(depth, record);
    }
  }
  return seen;
}

test('the fixtures reach every record, child field and variant', () => {
  const schema = loadSchema();
  const seen = reached(schema);
  const missing = [];
  const reachable = new Set(['Program']);
  const pending = ['Program'];
  while (pending.length) {
    const d = schema.defs.get(pending.pop());
    const next = [];
    if (d.form === 'node') {
      for (const f of d.walkOrder) next.push(f.type.kind === 'named' ? f.type.name : f.type.elem);
    } else if (d.form === 'sum' || d.form === 'union') {
      for (const v of d.variants) if (!v.inlineSpan) next.push(v.record);
    }
    for (const n of next) {
      if (n && !reachable.has(n) && schema.defs.has(n)) {
        reachable.add(n);
        pending.push(n);
      }
    }
  }
  for (const name of reachable) {
    const d = schema.defs.get(name);
    if (d.form === 'node') {
      if (!seen.has(name)) missing.push(name);
      for (const f of d.walkOrder) if (!seen.has(`${name}.${f.key}`)) missing.push(`${name}.${f.key}`);
    } else if (d.form === 'sum' || d.form === 'union') {
      for (const v of d.ownVariants) if (!seen.has(`${name}.${v.name}`)) missing.push(`${name}.${v.name}`);
    }
  }
  assert.deepEqual(missing, [], `reached by no fixture: ${missing.join(', ')}`);
});
