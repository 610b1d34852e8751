// The semantic metadata beside the schema (scopes.mjs): what its loader
// accepts and what it refuses.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import * as scopes from '../../zyf_ast/schema/scopes.mjs';
import { loadSchema, SchemaError } from '../../../tools/ast_schema.mjs';

const refuses = (changed, message) =>
  assert.throws(() => loadSchema(undefined, { ...scopes, ...changed }),
                (e) => e instanceof SchemaError && message.test(e.message), String(message));

test('the real metadata loads: 188 kinds, a scope for every scope cell', () => {
  const { semantic } = loadSchema();
  assert.equal(semantic.kinds.length, 188);
  assert.equal(semantic.kinds[187].name, 'JSDocUnknownType');
  assert.equal(semantic.kindOfRecord.get('PrivateMemberExpression').name, 'PrivateFieldExpression');
  assert.deepEqual(semantic.scopes.get('SwitchStatement').inside.map((f) => f.key), ['cases']);
  assert.deepEqual(semantic.scopes.get('TSConditionalType').inside.map((f) => f.key), ['extendsType', 'trueType']);
});

test('kinds name records and span variants that exist, without gaps', () => {
  refuses({ kinds: scopes.kinds.replace('  1 IdentifierName', '  2 IdentifierName') }, /without gaps/);
  refuses({ kinds: scopes.kinds.replace('7 Elision                       ArrayElement.Elision', '7 Elision Nothing') }, /no type named Nothing/);
  refuses({ kinds: scopes.kinds.replace('ArrayElement.Elision', 'ArrayElement.SpreadElement') }, /boxed record/);
  refuses({ kinds: scopes.kinds.replace('  5 ThisExpression', '  5 Super') }, /named twice/);
});

test('scopes name records with a scope cell and consecutive inside fields', () => {
  const without = { ...scopes.scopes };
  delete without.WithStatement;
  refuses({ scopes: without }, /WithStatement: has a scope_id cell but opens no scope/);
  refuses({ scopes: { ...scopes.scopes, IfStatement: { kind: 'block', inside: '*' } } }, /IfStatement has no scope_id cell/);
  refuses({ scopes: { ...scopes.scopes, TSConditionalType: { kind: 'conditional-type', inside: 'extendsType falseType' } } },
          /consecutive children/);
  refuses({ scopes: { ...scopes.scopes, SwitchStatement: { kind: 'block', inside: 'cases scope_id' } } },
          /scope_id is no child field/);
  refuses({ scopes: { ...scopes.scopes, SwitchStatement: { kind: 'loop', inside: 'cases' } } }, /no scope kind loop/);
  refuses({ scopeKinds: { ...scopes.scopeKinds, block: 'Blocky' } }, /no scope flag Blocky/);
});

test('hooks name records with a kind, sums, and scoped records for scope hooks', () => {
  refuses({ hooks: { ...scopes.hooks, enter: 'Nothing' } }, /no type named Nothing/);
  refuses({ hooks: { ...scopes.hooks, sum: 'IfStatement' } }, /IfStatement is no sum/);
  refuses({ hooks: { ...scopes.hooks, scope: 'IfStatement' } }, /IfStatement opens no scope/);
  refuses({ hooks: { ...scopes.hooks, enter: 'Function' } }, /whole visit is hand-written/);
  refuses({ hooks: { ...scopes.hooks, during: 'Function' } }, /no such place/);
});
