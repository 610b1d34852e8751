// Reads the semantic walk's metadata (lib/zyf_ast/schema/scopes.mjs) against
// the tree's schema and checks it: every kind, scope and hook names records,
// variants and fields that exist; every record with a scope cell opens a
// scope; the fields inside a scope are consecutive children. ast_schema.mjs
// calls loadScopes() and returns its result as `semantic`.

import { SchemaError } from './ast_schema.mjs';

function fail(where, message) {
  throw new SchemaError(`scopes.mjs: ${where}: ${message}`);
}

const words = (text) => (text ?? '').trim().split(/\s+/).filter(Boolean);

function tableLines(text) {
  const lines = [];
  for (const line of (text ?? '').split('\n')) {
    const hash = line.indexOf('#');
    const body = (hash >= 0 ? line.slice(0, hash) : line).trim();
    if (body) lines.push(body.split(/\s+/));
  }
  return lines;
}

// The child fields the semantic walk visits, in memory order: the fields
// that hold nodes (a Span child is a keyword's span, no node).
export function nodeChildren(record) {
  return record.children.filter((f) => f.type.kind !== 'Span');
}

export function loadScopes(raw, defs, get) {
  const record = (name, where) => {
    const d = defs.get(name) ?? fail(where, `no type named ${name}`);
    if (d.form !== 'node') fail(where, `${name} is no record`);
    return d;
  };

  // Node kinds.
  const kinds = [];
  const kindOfRecord = new Map();
  const kindOfVariant = new Map();
  for (const tokens of tableLines(raw.kinds)) {
    const value = Number(tokens[0]);
    const name = tokens[1];
    const where = `kind ${tokens[0]} ${name ?? ''}`;
    if (value !== kinds.length) fail(where, `kinds run from 0 without gaps; expected ${kinds.length}`);
    if (!/^[A-Z][A-Za-z0-9]*$/.test(name ?? '')) fail(where, 'a kind is named in CapitalWords');
    if (kinds.some((k) => k.name === name)) fail(where, 'named twice');
    const whats = tokens.length > 2 ? tokens.slice(2) : [name];
    const kind = { value, name, records: [], variants: [] };
    for (const what of whats) {
      if (what.includes('.')) {
        const [sumName, variantName] = what.split('.');
        const sum = defs.get(sumName) ?? fail(where, `no type named ${sumName}`);
        if (sum.form !== 'sum') fail(where, `${sumName} is no sum`);
        const v = sum.variants.find((x) => x.name === variantName) ?? fail(where, `${sumName} has no variant ${variantName}`);
        if (!v.inlineSpan) fail(where, `${what} is a boxed record; name the record`);
        if (kindOfVariant.has(what)) fail(where, `${what} has the kind ${kindOfVariant.get(what).name} already`);
        kindOfVariant.set(what, kind);
        kind.variants.push({ sum: sumName, variant: variantName });
      } else {
        record(what, where);
        if (kindOfRecord.has(what)) fail(where, `${what} has the kind ${kindOfRecord.get(what).name} already`);
        kindOfRecord.set(what, kind);
        kind.records.push(what);
      }
    }
    kinds.push(kind);
  }

  // Scope flags and kinds.
  const flags = [];
  for (const tokens of tableLines(raw.scopeFlags)) {
    const bit = Number(tokens[0]);
    const where = `scope flag ${tokens[1] ?? tokens[0]}`;
    if (!Number.isInteger(bit) || bit <= 0 || bit > 0xFFFF || (bit & (bit - 1)) !== 0) {
      fail(where, 'a flag is one bit of 16');
    }
    if (flags.some((f) => f.name === tokens[1] || f.bit === bit)) fail(where, 'listed twice');
    flags.push({ bit, name: tokens[1] });
  }
  const flagNames = new Set(flags.map((f) => f.name));
  const scopeKinds = new Map();
  for (const [name, text] of Object.entries(raw.scopeKinds ?? {})) {
    const list = words(text);
    for (const f of list) if (!flagNames.has(f)) fail(`scope kind ${name}`, `no scope flag ${f}`);
    scopeKinds.set(name, list);
  }

  // Scopes.
  const scopes = new Map();
  for (const [name, entry] of Object.entries(raw.scopes ?? {})) {
    const where = `scope of ${name}`;
    const d = record(name, where);
    const cell = d.fields.find((f) => f.key === 'scope_id');
    if (!cell || cell.type.kind !== 'id') fail(where, `${name} has no scope_id cell`);
    const flagList = scopeKinds.get(entry.kind) ?? fail(where, `no scope kind ${entry.kind}`);
    const children = nodeChildren(d);
    let inside;
    if (entry.inside === '*') {
      inside = children;
    } else {
      inside = words(entry.inside).map((key) => children.find((f) => f.key === key) ?? fail(where, `${key} is no child field of ${name}`));
      const at = inside.map((f) => children.indexOf(f));
      at.forEach((i, n) => {
        if (n > 0 && i !== at[n - 1] + 1) fail(where, 'the fields inside a scope are consecutive children, in memory order');
      });
    }
    if (entry.directive && !['Program', 'Function', 'ArrowFunctionExpression', 'TSModuleDeclaration'].includes(name)) {
      fail(where, 'only a program, a function, an arrow or a namespace has a directive prologue');
    }
    scopes.set(name, { kind: entry.kind, flags: flagList, inside, directive: Boolean(entry.directive) });
  }
  for (const d of defs.values()) {
    if (d.form === 'node' && d.fields.some((f) => f.key === 'scope_id') && !scopes.has(d.name)) {
      fail(d.name, 'has a scope_id cell but opens no scope here');
    }
  }

  // Hooks.
  const hooks = { visit: new Set(), enter: new Set(), scope: new Set(), leave: new Set(), sum: new Set() };
  for (const [place, text] of Object.entries(raw.hooks ?? {})) {
    if (!hooks[place]) fail(`hooks.${place}`, 'no such place (visit, enter, scope, leave, sum)');
    for (const name of words(text)) {
      const where = `hooks.${place} ${name}`;
      if (place === 'sum') {
        const d = get(name, where);
        if (d.form !== 'sum') fail(where, `${name} is no sum`);
      } else {
        record(name, where);
        if (!kindOfRecord.has(name)) fail(where, `${name} has no node kind`);
      }
      if (place === 'scope' && !scopes.has(name)) fail(where, `${name} opens no scope`);
      if (hooks[place].has(name)) fail(where, 'listed twice');
      hooks[place].add(name);
    }
  }
  for (const name of hooks.visit) {
    for (const place of ['enter', 'scope', 'leave']) {
      if (hooks[place].has(name)) fail(`hooks.${place} ${name}`, 'its whole visit is hand-written already');
    }
  }

  const counts = {};
  for (const what of ['symbols', 'references']) {
    counts[what] = new Set(words(raw.counts?.[what]));
    for (const name of counts[what]) record(name, `counts.${what}`);
  }

  return { kinds, kindOfRecord, kindOfVariant, flags, scopeKinds, scopes, hooks, counts };
}
