// What the generated walks of the syntax tree share: the records, sums and
// inline unions a walk from Program reaches, and the C++ statement that
// visits one child field. tools/gen_ast_visit.mjs builds the span walk of
// the UTF-16 converter and the semantic and counting walks with them.

import { SchemaError } from './ast_schema.mjs';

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
