// The schema's `walk` option: what the loader accepts and what it refuses.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import * as raw from '../../zyf_ast/schema/ast.mjs';
import { loadSchema, SchemaError } from '../../../tools/ast_schema.mjs';

// The real schema with one record's walk replaced.
function withWalk(name, walk) {
  return { ...raw, types: { ...raw.types, [name]: { ...raw.types[name], walk } } };
}

test('walk options name every child once, in their roles', () => {
  const cases = [
    ['TemplateLiteral', 'quasis', /walk leaves out expressions/],
    ['TemplateLiteral', 'quasis~expressions quasis', /walk names quasis twice/],
    ['TemplateLiteral', 'quasis~cooked', /walk names no child field cooked/],
    ['TemplateLiteral', 'quasis~expressions~quasis', /interleaves two lists/],
    ['ArrayPattern', 'elements~rest', /interleaves elements, which is no list of present items/],
    ['ConditionalExpression', '-test consequent alternate', /can leave alone a Span field, not test/],
    ['FormalParameters', '-span -span', /-span twice/],
    ['ObjectProperty', 'hook hook', /hook twice/],
  ];
  for (const [name, walk, message] of cases) {
    assert.throws(() => loadSchema(withWalk(name, walk)), (e) => e instanceof SchemaError && message.test(e.message),
                  `${name} walk "${walk}"`);
  }
});

test('a walk in another order keeps every child for the printers', () => {
  const schema = loadSchema(withWalk('IfStatement', 'alternate test consequent'));
  const d = schema.defs.get('IfStatement');
  assert.deepEqual(d.walkOrder.map((f) => f.key), ['alternate', 'test', 'consequent']);
  const kept = loadSchema().defs.get('TSThisParameter');
  assert.deepEqual(kept.walkOrder.map((f) => f.key), ['this_span', 'typeAnnotation']);
  assert.deepEqual(kept.walkPlan.steps.map((s) => s.kind), ['keep', 'visit']);
});
