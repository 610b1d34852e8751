// What the generated walks of the syntax tree share: the records, sums and
// inline unions a walk from Program reaches, and the C++ statement that
// visits one child field. tools/gen_ast_visit.mjs builds the span walk of
// the UTF-16 converter and the semantic and counting walks with them.

import { SchemaError, snakeCase } from './ast_schema.mjs';

function fail(message) {
  throw new SchemaError(message);
}

// Every record, sum and union that a walk of Program reaches when a record
// walks the fields `fieldsOf(record)` and a sum or union every variant, in
// the schema's order.
export function reachedFromProgram(schema, fieldsOf) {
  const { defs } = schema;
  const walked = (name) => ['node', 'sum', 'union'].includes(defs.get(name).form);
  const reached = new Set();
  const pending = ['Program'];
  while (pending.length) {
    const name = pending.pop();
    if (reached.has(name)) continue;
    reached.add(name);
    const d = defs.get(name);
    if (d.form === 'node') {
      for (const f of fieldsOf(d)) {
        const t = f.type;
        if (t.kind === 'named' && walked(t.name)) pending.push(t.name);
        if ((t.kind === 'vec' || t.kind === 'box') && walked(t.elem)) pending.push(t.elem);
      }
    } else {
      for (const v of d.variants) if (!v.inlineSpan) pending.push(v.record);
    }
  }
  const inOrder = (list) => list.filter((d) => reached.has(d.name));
  return { records: inOrder(schema.records), sums: inOrder(schema.sums), unions: inOrder(schema.unions) };
}

// The statement that walks the child field `f` of `node`, with `call(type,
// value)` the call that walks one value of a record, sum or union type, and
// `sumRef` the type of a list item of a sum (`const S&` or `S&`).
export function walkField(schema, f, call, sumRef = (name) => `const ${name}&`) {
  const def = (name) => schema.defs.get(name);
  const x = `node.${f.cname}`;
  const t = f.type;
  switch (t.kind) {
    case 'named':
      return t.optional ? `if (!${x}.is_absent()) ${call(t.name, x)}` : call(t.name, x);
    case 'box':
      return t.optional ? `if (${x}.get() != nullptr) ${call(t.elem, `*${x}`)}` : call(t.elem, `*${x}`);
    case 'vec': {
      const e = def(t.elem);
      const ref = e.form === 'sum' ? sumRef(t.elem) : `${t.elem}&`;
      // Holes (absent items) are skipped; an absent list has no items.
      const body = t.elemOptional ? `if (!item.is_absent()) ${call(t.elem, 'item')}` : call(t.elem, 'item');
      return `for (${ref} item : ${x}) ${body}`;
    }
    default:
      return fail(`${f.key}: cannot walk a ${t.kind}`);
  }
}

// The records of sum `s` that chain through their spine to another cell of
// `s` (the schema's `spine` option), in tag order.
export function chainLinks(schema, s) {
  return s.variants.filter((v) => !v.inlineSpan && schema.defs.get(v.record).spineSum === s);
}

// The body of a walk's chain visit of sum `s`, which the plain visit of
// `s` hands every link (a record that chains through its spine to another
// cell of `s`): down the spine, each link's `head` runs and the link is
// pushed on the walk's SpineStack (`stack`); the first cell that is no link
// goes to the plain visit (`plain(cell)`); then the links are popped,
// innermost first, and each one's `tail` runs. `head`, `tail` and `absent`
// (an optional spine left empty) see the link as `node`; `each(cell)` runs
// for every link below the first, as the plain visit runs it for the cells
// it is handed. The parameter is `cell`; `mut` is '' when the walk changes
// the nodes, else 'const ' (`cellMut` the same for the cells). The plain
// visit stays a switch of tail calls, so that nesting that is no chain
// costs no frame of this loop.
export function chainLoop(schema, s, { stack, mut, cellMut = mut, head, tail, absent = () => [], plain, each = () => [] }) {
  const links = chainLinks(schema, s);
  const ind = (lines, n) => lines.map((l) => (l ? '  '.repeat(n) + l : l));
  const out = [`const std::size_t base = ${stack}.size();`, `${cellMut}${s.name}* at = &cell;`, 'for (;;) {'];
  out.push('  switch (at->tag) {');
  for (const v of links) {
    const r = schema.defs.get(v.record);
    const f = r.spineField;
    out.push(`    case ${s.name}Tag::${v.name}: {`);
    const hooks = each('*at');
    if (hooks.length) out.push('      if (at != &cell) {', ...ind(hooks, 4), '      }');
    out.push(`      ${mut}${r.name}& node = *at->as_${snakeCase(v.name)}();`);
    out.push(...ind(head(r), 3));
    out.push(`      ${stack}.push(SpineLink{const_cast<${r.name}*>(&node), static_cast<std::uint8_t>(${s.name}Tag::${v.name})});`);
    if (f.type.optional) {
      out.push(`      if (node.${f.cname}.is_absent()) {`, ...ind(absent(r), 4), '        break;', '      }');
    }
    out.push(`      at = &node.${f.cname};`, '      continue;', '    }');
  }
  out.push('    default:', ...ind(plain('*at'), 3), '      break;', '  }', '  break;', '}');
  out.push(`while (${stack}.size() > base) {`, `  const SpineLink link = ${stack}.top();`, `  ${stack}.pop();`,
    `  switch (static_cast<${s.name}Tag>(link.tag)) {`);
  for (const v of links) {
    const r = schema.defs.get(v.record);
    const lines = tail(r);
    out.push(`    case ${s.name}Tag::${v.name}: {`);
    if (lines.some((l) => /\bnode\b/.test(l))) out.push(`      ${mut}${r.name}& node = *static_cast<${r.name}*>(link.node);`);
    out.push(...ind(lines, 3), '      break;', '    }');
  }
  out.push('    default:', '      break;', '  }', '}');
  return out;
}

// A record's walk steps (or lines) split at its spine: those before it and
// those after it.
export function splitAtSpine(r, items, isSpine) {
  const i = items.findIndex(isSpine);
  if (i < 0) throw new SchemaError(`${r.name}: no step walks its spine ${r.spineField.key}`);
  return [items.slice(0, i), items.slice(i + 1)];
}

// The lines of the plain visit's case for the link `v` of sum `s`: a link
// whose spine holds no further link is visited directly (`direct`, a tail
// call: most chains are one link long, `a.b`, `f()`); so is a link of a
// longer chain while the walk has fewer than SpineStack::RECURSED_LINKS
// links open by recursion (`a.b()`, `a.b.c`: the loop costs more than a
// frame for so short a chain); past that, the chain visit (`chain`) takes
// the chain. `node` names the link's record; `stack` the walk's SpineStack.
export function chainCase(schema, s, v, { mut, stack, direct, chain }) {
  const links = chainLinks(schema, s);
  if (links.some((l) => l.tag >= 64)) throw new SchemaError(`${s.name}: a chain's link has a tag past 63`);
  const mask = links.reduce((m, l) => m | (1n << BigInt(l.tag)), 0n);
  const r = schema.defs.get(v.record);
  return [
    `case ${s.name}Tag::${v.name}: {`,
    `  ${mut}${r.name}& node = *cell.as_${snakeCase(v.name)}();`,
    `  const auto next = static_cast<std::uint8_t>(node.${r.spineField.cname}.tag);`,
    `  if (next >= 64 || ((0x${mask.toString(16).toUpperCase()}ull >> next) & 1) == 0) return ${direct};`,
    `  if (${stack}.recursed < SpineStack::RECURSED_LINKS) {`,
    `    ++${stack}.recursed;`,
    `    ${direct};`,
    `    --${stack}.recursed;`,
    '    return;',
    '  }',
    `  return ${chain};`,
    '}',
  ];
}
