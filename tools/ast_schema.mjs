// Reads the syntax-tree schema (lib/zyf_ast/schema/ast.mjs), checks it and
// computes the layout of every record from its field widths and natural
// alignment. Every generator that needs the tree imports loadSchema() from
// here; a schema that disagrees with itself stops generation with a message.

import * as raw from '../lib/zyf_ast/schema/ast.mjs';
import * as rawScopes from '../lib/zyf_ast/schema/scopes.mjs';
import { loadScopes } from './scope_schema.mjs';

export class SchemaError extends Error {}

function fail(where, message) {
  throw new SchemaError(`${where}: ${message}`);
}

// Names that cannot be C++ data members; such fields get a trailing
// underscore in C++ and keep their real key in JSON. `in` and `out` are
// included so that the names stay clear of the common IN/OUT macros.
const CPP_RESERVED = new Set(`alignas alignof and and_eq asm auto bitand bitor bool break case
  catch char char8_t char16_t char32_t class compl concept const consteval constexpr constinit
  const_cast continue co_await co_return co_yield decltype default delete do double dynamic_cast
  else enum explicit export extern false float for friend goto if inline int long mutable
  namespace new noexcept not not_eq nullptr operator or or_eq private protected public register
  reinterpret_cast requires return short signed sizeof static static_assert static_cast struct
  switch template this thread_local throw true try typedef typeid typename union unsigned using
  virtual void volatile wchar_t while xor xor_eq in out`.split(/\s+/));

export function cppFieldName(key) {
  return CPP_RESERVED.has(key) ? `${key}_` : key;
}

// BinaryExpression -> binary_expression, TSAsExpression -> ts_as_expression,
// JSXElement -> jsx_element, V8IntrinsicExpression -> v8_intrinsic_expression;
// BigInt, RegExp and JSDoc count as one word each (bigint_literal).
export function snakeCase(name) {
  name = name.replaceAll('BigInt', 'Bigint').replaceAll('RegExp', 'Regexp').replaceAll('JSDoc', 'Jsdoc');
  let out = '';
  for (let i = 0; i < name.length; i++) {
    const c = name[i];
    const prev = name[i - 1];
    const next = name[i + 1];
    const upper = c >= 'A' && c <= 'Z';
    if (upper && i > 0) {
      const prevLowerOrDigit = (prev >= 'a' && prev <= 'z') || (prev >= '0' && prev <= '9');
      const prevUpper = prev >= 'A' && prev <= 'Z';
      const nextLower = next !== undefined && next >= 'a' && next <= 'z';
      if (prevLowerOrDigit || (prevUpper && nextLower)) out += '_';
    }
    out += c.toLowerCase();
  }
  return out;
}

// Lines of a table: comments (`#` to the end) removed, blank lines skipped.
function tableLines(text) {
  const lines = [];
  for (const line of (text ?? '').split('\n')) {
    const hash = line.indexOf('#');
    const body = (hash >= 0 ? line.slice(0, hash) : line).trim();
    const comment = hash >= 0 ? line.slice(hash + 1).trim() : '';
    if (body) lines.push({ tokens: body.split(/\s+/), comment });
  }
  return lines;
}

const SCALARS = {
  Span: { size: 8, align: 4 },
  bool: { size: 1, align: 1 },
  u8: { size: 1, align: 1 },
  u32: { size: 4, align: 4 },
  id: { size: 4, align: 4 },
  f64: { size: 8, align: 8 },
};

// The words of a container: a pointer is an address of 8 bytes.
const CONTAINER_WORDS = {
  pointer: { size: 8, align: 8 },
  u64: { size: 8, align: 8 },
  u32: { size: 4, align: 4 },
  u8: { size: 1, align: 1 },
};

// The containers (strings, lists, boxes, sum cells): their words, checked
// against their sizes, the way records are.
function loadContainers(text) {
  const containers = {};
  for (const name of ['str', 'vec', 'box', 'cell']) {
    const c = text?.[name] ?? fail('containers', `no layout for ${name}`);
    const fields = [];
    let cursor = 0;
    for (const { tokens, comment } of tableLines(c.fields)) {
      const where = `container ${name}.${tokens[1] ?? '?'}`;
      if (tokens.length !== 3) fail(where, 'a word line is "<offset> <name> <type>"');
      const [offsetText, key, type] = tokens;
      const word = CONTAINER_WORDS[type] ?? fail(where, `no word type ${type}`);
      const offset = Number(offsetText);
      if (offset < cursor) fail(where, 'overlaps the word before it');
      if (offset % word.align !== 0) fail(where, `offset ${offset} is not ${word.align}-aligned`);
      fields.push({ key, type, offset, size: word.size, comment });
      cursor = offset + word.size;
    }
    if (alignUp(cursor, c.align) !== c.size) fail(`container ${name}`, `written as ${c.size} bytes, its words take ${cursor}`);
    containers[name] = { ...c, name, fields, word: (key) => fields.find((f) => f.key === key) ?? fail(`container ${name}`, `no word ${key}`) };
  }
  SCALARS.str = { size: containers.str.size, align: containers.str.align };
  return containers;
}

function parseType(text, where) {
  let optional = false;
  if (text.startsWith('?')) {
    optional = true;
    text = text.slice(1);
  }
  const generic = /^(Vec|Box)<(\??)([A-Za-z0-9_]+)>$/.exec(text);
  if (generic) {
    const [, form, elemOptional, elem] = generic;
    if (form === 'Box' && elemOptional) fail(where, 'a box of an optional value is not a thing');
    return { kind: form.toLowerCase(), elem, elemOptional: elemOptional === '?', optional };
  }
  if (!/^[A-Za-z0-9_]+$/.test(text)) fail(where, `cannot read the type "${text}"`);
  if (SCALARS[text]) return { kind: text, optional };
  return { kind: 'named', name: text, optional };
}

const FLAGS = new Set(['nojson', 'selects-type', 'unescaped']);

function parseFields(name, text, { implicitSpan = true } = {}) {
  const fields = implicitSpan ? [{ offset: 0, key: 'span', type: { kind: 'Span', optional: false },
                                   flags: new Set(), comment: '', implicit: true }] : [];
  for (const { tokens, comment } of tableLines(text)) {
    const where = `${name}.${tokens[1] ?? '?'}`;
    if (tokens.length < 3) fail(where, 'a field line is "<offset> <key> <type> [flags]"');
    const offset = Number(tokens[0]);
    if (!Number.isInteger(offset)) fail(where, `"${tokens[0]}" is not an offset`);
    const key = tokens[1];
    if (!/^[A-Za-z_][A-Za-z0-9_]*$/.test(key)) fail(where, `"${key}" is not a field name`);
    if (fields.some((f) => f.key === key)) fail(where, 'listed twice');
    const flags = new Set(tokens.slice(3));
    for (const flag of flags) if (!FLAGS.has(flag)) fail(where, `unknown flag "${flag}"`);
    const type = parseType(tokens[2], where);
    // Id cells never reach JSON.
    if (type.kind === 'id') flags.add('nojson');
    fields.push({ offset, key, type, flags, comment });
  }
  return fields;
}

function parseVariants(name, text) {
  const variants = [];
  for (const { tokens, comment } of tableLines(text)) {
    const where = `${name} tag ${tokens[0]}`;
    const tag = Number(tokens[0]);
    if (!Number.isInteger(tag) || tag < 0 || tag > 255) fail(where, 'a tag is a number 0-255');
    let rest = tokens.slice(1);
    // `as=Type`, `as=Type(k=<json>,...)` or `as=null`: how the variant is
    // written when that is not as its own record.
    let as = null;
    const asToken = rest.find((t) => t.startsWith('as='));
    if (asToken) {
      rest = rest.filter((t) => t !== asToken);
      const m = /^as=([A-Za-z0-9_]+)(?:\((.*)\))?$/.exec(asToken);
      if (!m) fail(where, `cannot read "${asToken}"`);
      const constants = [];
      for (const entry of m[2] ? m[2].split(',') : []) {
        const c = /^([A-Za-z_][A-Za-z0-9_]*)=(.+)$/.exec(entry);
        if (!c) fail(where, `cannot read the constant "${entry}"`);
        try {
          JSON.parse(c[2]);
        } catch {
          fail(where, `the constant ${c[1]} is no JSON`);
        }
        constants.push({ key: c[1], json: c[2] });
      }
      as = m[1] === 'null' ? { null: true } : { type: m[1], constants };
    }
    const inlineSpan = rest[rest.length - 1] === 'span';
    if (inlineSpan) rest.pop();
    if (rest.length < 1 || rest.length > 2) fail(where, 'a variant line is "<tag> <Variant> [<Record>] [span]"');
    const [variant, record = rest[0]] = rest;
    variants.push({ tag, name: variant, record, inlineSpan, as, comment });
  }
  return variants;
}

function parseValues(name, text, bits) {
  const values = [];
  for (const { tokens, comment } of tableLines(text)) {
    const where = `${name}.${tokens[1] ?? '?'}`;
    if (tokens.length < 3) fail(where, 'a value line is "<value> <Name> <json>"');
    const value = Number(tokens[0]);
    const json = tokens.slice(2).join(' ');
    if (!Number.isInteger(value) || value < 0 || value > 255) fail(where, 'a value is a number 0-255');
    if (bits && (value & (value - 1)) !== 0) fail(where, 'a bit set value has exactly one bit');
    let kind = 'json';
    if (json === '-') kind = 'none';
    else if (json === 'absent') kind = 'absent';
    else {
      try {
        JSON.parse(json);
      } catch {
        fail(where, `the JSON text ${json} is not a JSON literal`);
      }
    }
    values.push({ value, name: tokens[1], json: kind === 'json' ? json : null, kind, comment });
  }
  return values;
}

const alignUp = (n, a) => Math.ceil(n / a) * a;

// The walk of a record (option `walk`): the steps between its start and its
// end, each a child field, or two lists interleaved item by item (`a~b`: a
// template's quasis around its expressions). `-field` leaves a Span field as
// it is, `-span` the record's own span; `hook` hands the record
// to a visit written by hand, which may call the generated one. Once any
// child is named, every child is named exactly once; otherwise they follow
// in memory order. `order` lists every child in walk order, the left-alone
// ones included, for consumers that print rather than convert.
function parseWalk(d, children) {
  const tokens = (d.walk ?? '').trim().split(/\s+/).filter(Boolean);
  const child = (key) => children.find((f) => f.key === key) ?? fail(d.name, `walk names no child field ${key}`);
  const walk = { steps: [], order: [], keepSpan: false, hook: false };
  const named = new Set();
  const name = (f) => {
    if (named.has(f.key)) fail(d.name, `walk names ${f.key} twice`);
    named.add(f.key);
    walk.order.push(f);
  };
  for (const token of tokens) {
    if (token === 'hook') {
      if (walk.hook) fail(d.name, 'walk says hook twice');
      walk.hook = true;
    } else if (token === '-span') {
      if (walk.keepSpan) fail(d.name, 'walk says -span twice');
      walk.keepSpan = true;
    } else if (token.startsWith('-')) {
      const f = child(token.slice(1));
      if (f.type.kind !== 'Span') fail(d.name, `walk can leave alone a Span field, not ${f.key}`);
      name(f);
      walk.steps.push({ kind: 'keep', field: f });
    } else if (token.includes('~')) {
      const parts = token.split('~');
      if (parts.length !== 2) fail(d.name, `walk interleaves two lists, not "${token}"`);
      const [first, second] = parts.map(child);
      for (const f of [first, second]) {
        if (f.type.kind !== 'vec' || f.type.optional || f.type.elemOptional) {
          fail(d.name, `walk interleaves ${f.key}, which is no list of present items`);
        }
        name(f);
      }
      walk.steps.push({ kind: 'interleave', first, second });
    } else {
      const f = child(token);
      name(f);
      walk.steps.push({ kind: 'visit', field: f });
    }
  }
  if (named.size === 0) {
    for (const f of children) {
      walk.order.push(f);
      walk.steps.push({ kind: 'visit', field: f });
    }
  } else {
    const missing = children.filter((f) => !named.has(f.key)).map((f) => f.key);
    if (missing.length) fail(d.name, `walk leaves out ${missing.join(', ')} (name them, or -name to leave them alone)`);
  }
  return walk;
}

export function loadSchema(schema = raw, scopes = rawScopes) {
  const containers = loadContainers(schema.containers);
  const defs = new Map();
  for (const [name, def] of Object.entries(schema.types)) {
    if (!/^[A-Z][A-Za-z0-9]*$/.test(name)) fail(name, 'type names are CapitalWords');
    const d = { name, ...def };
    if (def.form === 'node') d.fields = parseFields(name, def.fields);
    if (def.form === 'plain') {
      d.fields = parseFields(name, def.fields, { implicitSpan: false });
      if (!def.header) fail(name, 'a plain record names the header that declares it');
    }
    if (def.form === 'sum' || def.form === 'union') {
      d.ownVariants = parseVariants(name, def.variants);
      delete d.variants;
    }
    if (def.form === 'enum') d.values = parseValues(name, def.values, false);
    if (def.form === 'bitset') d.bits = parseValues(name, def.bits, true);
    d.aliases = def.aliases ?? [];
    defs.set(name, d);
  }
  const aliasNames = new Set();
  for (const d of defs.values()) {
    for (const alias of d.aliases) {
      if (defs.has(alias) || aliasNames.has(alias)) fail(d.name, `alias ${alias} names another type`);
      aliasNames.add(alias);
    }
  }

  const get = (name, where) => defs.get(name) ?? fail(where, `no type named ${name}`);

  // Sums: a sum that extends another holds all of its variants with the
  // same tags and records; resolve bases first.
  const resolving = new Set();
  function resolveSum(d) {
    if (d.variants) return d;
    if (resolving.has(d.name)) fail(d.name, 'extends itself');
    resolving.add(d.name);
    let inherited = [];
    d.ancestors = [];
    if (d.extends) {
      const base = get(d.extends, d.name);
      if (base.form !== d.form) fail(d.name, `extends ${d.extends}, which is no ${d.form}`);
      resolveSum(base);
      inherited = base.variants.map((v) => ({ ...v, from: v.from ?? base.name }));
      d.ancestors = [base.name, ...base.ancestors];
    }
    d.variants = [...inherited, ...d.ownVariants].sort((a, b) => a.tag - b.tag);
    const tags = new Set();
    const names = new Set();
    for (const v of d.variants) {
      if (tags.has(v.tag)) fail(d.name, `tag ${v.tag} is used twice`);
      if (names.has(v.name)) fail(d.name, `variant ${v.name} is listed twice`);
      tags.add(v.tag);
      names.add(v.name);
      if (v.inlineSpan) {
        if (d.form === 'union') fail(d.name, 'an inline union holds records, not spans');
        if (defs.has(v.record) && get(v.record).form !== 'node') fail(d.name, `${v.record} is no record`);
      } else {
        const r = get(v.record, `${d.name}.${v.name}`);
        if (r.form !== 'node') fail(`${d.name}.${v.name}`, `${v.record} is no record`);
      }
    }
    if (d.absent !== undefined && tags.has(d.absent)) fail(d.name, `absent tag ${d.absent} belongs to a variant`);
    resolving.delete(d.name);
    return d;
  }
  for (const d of defs.values()) if (d.form === 'sum' || d.form === 'union') resolveSum(d);

  // Enumerations: values 0..n-1 in order (their texts are tables).
  for (const d of defs.values()) {
    if (d.form === 'enum') {
      d.values.forEach((v, i) => {
        if (v.value !== i) fail(`${d.name}.${v.name}`, `values run from 0 without gaps; expected ${i}`);
      });
      const absent = d.values.filter((v) => v.kind === 'absent');
      if (absent.length > 1) fail(d.name, 'more than one absent value');
      d.absent = absent.length ? absent[0].value : undefined;
      if (d.absent !== undefined && d.absent !== d.values.length - 1) {
        fail(d.name, 'the absent value is one past the highest value');
      }
    }
  }

  // Sizes of values held inline.
  function layoutOf(type, where) {
    if (SCALARS[type.kind]) return SCALARS[type.kind];
    if (type.kind === 'vec' || type.kind === 'box') {
      const c = containers[type.kind];
      return { size: c.size, align: c.align };
    }
    const d = get(type.name, where);
    switch (d.form) {
      case 'node':
      case 'union':
        return { size: d.size, align: 8 };
      case 'sum':
        return { size: containers.cell.size, align: containers.cell.align };
      case 'enum':
      case 'bitset':
        return { size: 1, align: 1 };
      case 'plain':
        return { size: d.size, align: d.align };
      default:
        return fail(where, `${type.name} is only ever held by a box`);
    }
  }

  function checkOptional(type, where) {
    if (!type.optional) return;
    if (type.kind === 'str' || type.kind === 'box' || type.kind === 'vec') return;
    if (type.kind !== 'named') fail(where, `a ${type.kind} has no absent value`);
    const d = get(type.name, where);
    if (d.form === 'node' && !d.absent) fail(where, `${d.name} has no absent encoding (option absent)`);
    if ((d.form === 'sum' || d.form === 'union' || d.form === 'enum') && d.absent === undefined) {
      fail(where, `${d.name} has no absent tag`);
    }
    if (d.form === 'bitset' || d.form === 'plain') fail(where, `${d.name} has no absent value`);
  }

  // Plain records: the same offset check, at their own alignment; their
  // fields are scalars, enumerations and other plain records.
  for (const d of defs.values()) {
    if (d.form !== 'plain') continue;
    if (![1, 2, 4, 8].includes(d.align)) fail(d.name, `alignment ${d.align} is no power of two up to 8`);
    let cursor = 0;
    d.pads = [];
    for (const f of d.fields) {
      const where = `${d.name}.${f.key}`;
      if (f.type.optional) fail(where, 'a plain record holds no optional value');
      if (!SCALARS[f.type.kind] && f.type.kind !== 'named') fail(where, `a plain record holds no ${f.type.kind}`);
      if (f.type.kind === 'named' && !['enum', 'plain'].includes(get(f.type.name, where).form)) {
        fail(where, 'a plain record holds scalars, enumerations and plain records');
      }
      const { size, align } = layoutOf(f.type, where);
      if (align > d.align) fail(where, `aligned to ${align}, more than the record's ${d.align}`);
      const at = alignUp(cursor, align);
      if (at !== f.offset) fail(where, `written at offset ${f.offset}, but its width and alignment put it at ${at}`);
      if (at > cursor) d.pads.push({ offset: cursor, size: at - cursor });
      Object.assign(f, { size, align, cname: cppFieldName(f.key) });
      cursor = at + size;
    }
    if (alignUp(cursor, d.align) !== d.size) fail(d.name, `written as ${d.size} bytes, but its fields take ${cursor}`);
    if (d.size > cursor) d.pads.push({ offset: cursor, size: d.size - cursor });
  }

  // Records: compute each offset and compare it with the written one.
  for (const d of defs.values()) {
    if (d.form !== 'node') continue;
    if (!Number.isInteger(d.size) || d.size % 8 !== 0 || d.size < 8) {
      fail(d.name, `size ${d.size} is not a multiple of 8`);
    }
    let cursor = 0;
    d.pads = [];
    for (const f of d.fields) {
      const where = `${d.name}.${f.key}`;
      checkOptional(f.type, where);
      if (f.type.kind === 'vec' || f.type.kind === 'box') {
        const e = get(f.type.elem, where);
        const allowed = f.type.kind === 'vec' ? ['node', 'sum', 'plain'] : ['node', 'sum', 'opaque'];
        if (!allowed.includes(e.form)) fail(where, `${f.type.kind} of a ${e.form}`);
        if (f.type.elemOptional) checkOptional({ kind: 'named', name: f.type.elem, optional: true }, where);
      }
      const { size, align } = layoutOf(f.type, where);
      const at = alignUp(cursor, align);
      if (at !== f.offset) {
        fail(where, `written at offset ${f.offset}, but its width and alignment put it at ${at}`);
      }
      if (at > cursor) d.pads.push({ offset: cursor, size: at - cursor });
      f.size = size;
      f.align = align;
      f.cname = cppFieldName(f.key);
      cursor = at + size;
    }
    const size = alignUp(cursor, 8);
    if (size !== d.size) fail(d.name, `written as ${d.size} bytes, but its fields take ${size}`);
    if (size > cursor) d.pads.push({ offset: cursor, size: size - cursor });

    // The absent encoding of an optional inline record.
    if (d.absent) {
      const m = /^([A-Za-z_]+)(?:\s*=\s*(\d+))?$/.exec(d.absent);
      if (!m) fail(d.name, `cannot read absent "${d.absent}"`);
      const f = d.fields.find((x) => x.key === m[1]) ?? fail(d.name, `absent names no field ${m[1]}`);
      if (m[2] !== undefined) {
        if (f.type.kind !== 'u8') fail(d.name, 'an absent byte value needs a u8 field');
        d.absentRule = { field: f, byte: Number(m[2]) };
      } else if (['str', 'vec', 'box'].includes(f.type.kind)) {
        d.absentRule = { field: f, address: true };
      } else if (f.type.kind === 'named' && get(f.type.name).form === 'sum' && get(f.type.name).absent !== undefined) {
        d.absentRule = { field: f, tag: true };
      } else fail(d.name, `${f.key} cannot mark the record absent`);
    }

    if (d.estree === undefined) d.estree = d.name;
    if (typeof d.estree === 'string' && d.estree.startsWith('@')) {
      const f = d.fields.find((x) => x.key === d.estree.slice(1));
      if (!f || !f.flags.has('selects-type')) fail(d.name, `estree ${d.estree} names no selects-type field`);
      const e = get(f.type.name, d.name);
      if (e.form !== 'enum' || e.values.some((v) => v.kind !== 'json')) {
        fail(d.name, `${e.name} must give a JSON text (the type name) for every value`);
      }
      d.estreeField = f;
      d.estreeTypes = e.values.map((v) => JSON.parse(v.json));
    }
    // Children: the fields that hold nodes (inline, boxed, in lists or in
    // cells) or a span of their own; scalars, strings, ids, plain records
    // and the opaque pattern are not walked.
    const holdsNode = (name) => ['node', 'sum', 'union'].includes(get(name, d.name).form);
    const children = d.fields.filter((f) => {
      if (f.implicit) return false;
      if (f.type.kind === 'Span') return true;
      if (f.type.kind === 'vec' || f.type.kind === 'box') return holdsNode(f.type.elem);
      return f.type.kind === 'named' && holdsNode(f.type.name);
    });
    d.children = children;
    d.walkPlan = parseWalk(d, children);
    d.walkOrder = d.walkPlan.order;
  }

  // Inline unions: the tag at 0, the record at 8.
  for (const d of defs.values()) {
    if (d.form !== 'union') continue;
    const largest = Math.max(...d.variants.map((v) => get(v.record).size));
    if (alignUp(8 + largest, 8) !== d.size) {
      fail(d.name, `written as ${d.size} bytes, but a tag and its largest record take ${8 + largest}`);
    }
    d.payloadSize = d.size - 8;
  }

  // Definition order for C++: a record after every record it holds by value
  // (inline, or as list elements, whose type must be complete).
  const order = [];
  const state = new Map();
  function visit(d, path) {
    if (state.get(d.name) === 'done') return;
    if (state.get(d.name) === 'open') fail(d.name, `holds itself by value (${path.join(' -> ')})`);
    state.set(d.name, 'open');
    const deps = [];
    if (d.form === 'node') {
      for (const f of d.fields) {
        if (f.type.kind === 'named') deps.push(f.type.name);
        if (f.type.kind === 'vec') deps.push(f.type.elem);
      }
    } else {
      for (const v of d.variants) deps.push(v.record);
    }
    for (const dep of deps) {
      const x = defs.get(dep);
      if (x && (x.form === 'node' || x.form === 'union')) visit(x, [...path, dep]);
    }
    state.set(d.name, 'done');
    order.push(d);
  }
  for (const d of defs.values()) if (d.form === 'node' || d.form === 'union') visit(d, [d.name]);

  // Placeholders.
  const placeholders = (schema.placeholders ?? []).map(([type, variant, choices = {}]) => {
    const where = `placeholder ${type}`;
    const d = get(type, where);
    const { name = 'placeholder', ...fields } = choices;
    let record = d;
    let v = null;
    if (d.form === 'sum') {
      v = d.variants.find((x) => x.name === variant) ?? fail(where, `${type} has no variant ${variant}`);
      record = v.inlineSpan ? null : get(v.record);
    } else if (d.form !== 'node') fail(where, 'a placeholder is a record or a sum');
    for (const key of Object.keys(fields)) {
      if (!record?.fields.some((f) => f.key === key)) fail(where, `no field ${key} to choose for`);
    }
    return { type: d, variant: v, record, name, choices: fields };
  });

  // Spines: the child through which a record chains to one more of its kind
  // (`left` of `a + b + c`, `alternate` of `else if`). It holds a cell of a
  // sum that has the record among its variants; the walks, the writers and
  // the reader follow it in a loop, with no stack frame per link.
  for (const d of defs.values()) {
    if (d.form !== 'node' || d.spine === undefined) continue;
    const f = d.children.find((c) => c.key === d.spine) ?? fail(d.name, `spine names no child field ${d.spine}`);
    if (f.type.kind !== 'named' || get(f.type.name, d.name).form !== 'sum') fail(d.name, `spine ${d.spine} holds no sum's cell`);
    const s = get(f.type.name, d.name);
    const variants = s.variants.filter((v) => v.record === d.name && !v.inlineSpan);
    if (variants.length !== 1) fail(d.name, `spine ${d.spine}: ${s.name} holds ${d.name} as ${variants.length} variants, not one`);
    d.spineField = f;
    d.spineSum = s;
    d.spineVariant = variants[0];
  }

  const all = [...defs.values()];
  const estree = loadProjection(schema, defs, get);
  // The semantic walk's kinds, scopes and hooks (scopes.mjs).
  const semantic = loadScopes(scopes, defs, get);
  return {
    estree,
    containers,
    defs,
    get: (name) => get(name, 'lookup'),
    records: all.filter((d) => d.form === 'node'),
    sums: all.filter((d) => d.form === 'sum'),
    unions: all.filter((d) => d.form === 'union'),
    enums: all.filter((d) => d.form === 'enum'),
    bitsets: all.filter((d) => d.form === 'bitset'),
    plains: all.filter((d) => d.form === 'plain'),
    opaques: all.filter((d) => d.form === 'opaque'),
    order,
    placeholders,
    semantic,
  };
}

// ------------------------------------------------------------ ESTree projection
//
// Reads every record's `keys` (the JSON shape of its node in each flavour),
// the sums' `as=` variants and the hook table, and checks them against the
// records: every key names a field, a path, a constant or a known hook;
// every field that reaches JSON is written by some key of some flavour;
// every record reached from Program has a key list or a hook.

export const FLAVOURS = ['js', 'ts'];

function parseSource(text, record, defs, where) {
  // One path `f.g.h`, or `^f` for the parent record's field.
  const parts = text.split('+');
  return parts.map((part) => {
    let owner = record;
    let parent = false;
    if (part.startsWith('^')) {
      if (!record.parent) fail(where, `${part} needs the record option parent`);
      owner = defs.get(record.parent) ?? fail(where, `no parent record ${record.parent}`);
      parent = true;
      part = part.slice(1);
    }
    const steps = [];
    let optional = false;
    let current = owner;
    for (const name of part.split('.')) {
      if (!current || current.form !== 'node') fail(where, `${part}: ${name} is not inside a record`);
      const f = current.fields.find((x) => x.key === name);
      if (!f || f.implicit) fail(where, `${part}: ${current.name} has no field ${name}`);
      steps.push(f);
      if (f.type.optional) optional = true;
      if (f.type.kind === 'box') current = defs.get(f.type.elem);
      else if (f.type.kind === 'named') current = defs.get(f.type.name);
      else current = null;
    }
    return { text: part, parent, steps, field: steps[steps.length - 1], optional };
  });
}

function parseKeyList(text, record, defs, hookDefs, where) {
  const entries = [];
  const tokens = text.trim().split(/\s+/).filter(Boolean);
  tokens.forEach((token, i) => {
    const w = `${where} key "${token}"`;
    const m = /^([A-Za-z_][A-Za-z0-9_]*)(?:(=)(.+)|(:)(.+)|(@)([a-z_]+)(?:\((.*)\))?)?$/.exec(token);
    if (!m) fail(w, 'an entry is k, k:src, k=<json> or k@hook(args)');
    const key = m[1];
    if (entries.some((e) => e.key === key)) fail(w, 'the key is listed twice');
    if (key === 'type') fail(w, '"type" is always first and never listed');
    if (key === 'span' && !(m[6] && i === tokens.length - 1)) fail(w, 'span is only ever a hook, last');
    if (['start', 'end', 'range'].includes(key)) fail(w, 'the span keys come from the span');
    if (m[2]) {
      try {
        JSON.parse(m[3]);
      } catch {
        fail(w, 'the constant is no JSON');
      }
      entries.push({ key, kind: 'const', json: m[3] });
    } else if (m[4]) {
      const sources = parseSource(m[5], record, defs, w);
      entries.push({ key, kind: sources.length > 1 ? 'concat' : 'path', sources });
    } else if (m[6]) {
      const hook = m[7];
      const args = m[8] === undefined ? null : m[8] === '' ? [] : m[8].split(',').map((a) => {
        const src = parseSource(a, record, defs, w);
        if (src.length !== 1) fail(w, 'a hook argument is one path');
        return src[0];
      });
      if (hook === 'absent') {
        if (!args || args.length !== 1) fail(w, '@absent takes one path');
        if (!args[0].optional) fail(w, `${args[0].text} is never absent`);
      } else if (!hookDefs[hook]) fail(w, `no hook named ${hook} in the hook table`);
      entries.push({ key, kind: 'hook', hook, args });
    } else {
      const [source] = parseSource(key, record, defs, w);
      entries.push({ key, kind: 'path', sources: [source] });
    }
  });
  const span = entries.length && entries[entries.length - 1].key === 'span' ? entries.pop() : null;
  return { entries, span };
}

function loadProjection(schema, defs, get) {
  const hookDefs = schema.hooks ?? {};
  const usedHooks = new Set();

  for (const d of defs.values()) {
    if (d.form !== 'node') continue;
    if (d.hook !== undefined) {
      if (!hookDefs[d.hook]) fail(d.name, `no hook named ${d.hook} in the hook table`);
      if (d.keys) fail(d.name, 'a record written by a hook has no key list');
      usedHooks.add(d.hook);
    }
    if (d.keys === undefined) continue;
    if (d.estree === null) fail(d.name, 'a record that writes no node has no key list');
    const lists = {};
    for (const flavour of Object.keys(d.keys)) {
      if (!['js', 'ts', 'both'].includes(flavour)) fail(d.name, `keys of an unknown flavour ${flavour}`);
    }
    if (d.keys.both !== undefined && (d.keys.js !== undefined || d.keys.ts !== undefined)) {
      fail(d.name, 'keys gives both, or js and ts');
    }
    for (const flavour of FLAVOURS) {
      const text = d.keys.both ?? d.keys[flavour];
      if (text === undefined) fail(d.name, `no ${flavour} keys`);
      lists[flavour] = parseKeyList(text, d, defs, hookDefs, `${d.name} (${flavour})`);
      for (const e of lists[flavour].entries) if (e.kind === 'hook' && e.hook !== 'absent') usedHooks.add(e.hook);
      if (lists[flavour].span) usedHooks.add(lists[flavour].span.hook);
    }
    d.projection = lists;
    // Every field that reaches JSON is written in some flavour.
    const used = new Set();
    for (const flavour of FLAVOURS) {
      for (const e of [...lists[flavour].entries, lists[flavour].span].filter(Boolean)) {
        for (const s of [...(e.sources ?? []), ...(e.args ?? [])]) if (!s.parent) used.add(s.steps[0].key);
        if (e.kind === 'hook' && e.args === null) for (const f of d.fields) used.add(f.key);
      }
    }
    for (const f of d.fields) {
      if (f.implicit || f.flags.has('nojson') || f.flags.has('selects-type') || used.has(f.key)) continue;
      fail(d.name, `field ${f.key} reaches JSON but no key writes it (mark it nojson)`);
    }
  }

  // Variants written as another type: the type has keys, and each key is a
  // field of the variant's record or a given constant.
  for (const d of defs.values()) {
    if (d.form !== 'sum' && d.form !== 'union') continue;
    for (const v of d.ownVariants) {
      if (!v.as || v.as.null) continue;
      const target = get(v.as.type, `${d.name}.${v.name}`);
      if (!target.projection) fail(`${d.name}.${v.name}`, `as=${v.as.type}: ${v.as.type} has no key list`);
      const record = get(v.record);
      for (const flavour of FLAVOURS) {
        for (const e of target.projection[flavour].entries) {
          if (e.kind === 'const' || v.as.constants.some((c) => c.key === e.key)) continue;
          if (e.kind !== 'path' || e.sources[0].steps.length !== 1) {
            fail(`${d.name}.${v.name}`, `as=${v.as.type}: its key ${e.key} is not a plain field`);
          }
          if (!record.fields.some((f) => f.key === e.key)) {
            fail(`${d.name}.${v.name}`, `as=${v.as.type}: ${record.name} has no field ${e.key}`);
          }
        }
      }
    }
    if (d.annotated !== undefined) {
      d.annotatedKeys = d.annotated.trim().split(/\s+/);
    }
  }

  // Every record reached from Program writes its node, is flattened into its
  // parent (estree null, reached only through paths) or has a hook; hooks of
  // the table are all used.
  const reached = new Set();
  const work = ['Program'];
  const reachType = (name) => {
    if (!reached.has(name)) work.push(name);
  };
  const reachField = (f) => {
    if (f.type.kind === 'named') reachType(f.type.name);
    if (f.type.kind === 'vec' || f.type.kind === 'box') reachType(f.type.elem);
  };
  while (work.length) {
    const name = work.pop();
    if (reached.has(name)) continue;
    reached.add(name);
    const d = get(name, 'reach');
    if (d.form === 'node') {
      if (d.projection) {
        for (const flavour of FLAVOURS) {
          for (const e of d.projection[flavour].entries) {
            for (const s of [...(e.sources ?? []), ...(e.args ?? [])]) reachField(s.field);
            if (e.kind === 'hook' && e.args === null) for (const f of d.fields) if (!f.flags.has('nojson')) reachField(f);
          }
        }
      } else if (d.hook !== undefined || d.estree === null) {
        for (const f of d.fields) if (!f.implicit && !f.flags.has('nojson')) reachField(f);
      } else {
        fail(d.name, 'writes a node but has no key list (keys) or hook');
      }
    } else if (d.form === 'sum' || d.form === 'union') {
      for (const v of d.variants) {
        if (v.as && !v.as.null) reachType(v.as.type);
        if (!v.inlineSpan) reachType(v.record);
      }
    }
  }
  for (const name of Object.keys(hookDefs)) {
    if (!usedHooks.has(name) && !Object.values(schema.types).some((t) => t.hook === name)) {
      fail(`hook ${name}`, 'is in the hook table but no key uses it');
    }
  }
  return { hooks: hookDefs, reached };
}

// What a writer or reader of the JSON projection emits code for: the records
// reached from Program that write a node, the sums and inline unions
// reached, and each distinct `as=` variant (a record written as another
// node type) once.
export function projectionTargets(schema) {
  const { reached } = schema.estree;
  const records = schema.records.filter((r) => reached.has(r.name) && r.projection);
  const sums = [...schema.sums, ...schema.unions].filter((s) => reached.has(s.name));
  const asVariants = [];
  for (const s of sums) {
    for (const v of s.ownVariants) {
      if (v.as && !v.as.null && !asVariants.some((x) => x.record === v.record && x.as.type === v.as.type)) asVariants.push(v);
    }
  }
  return { records, sums, asVariants };
}
