// The js-flavour document of sources with two-, three- and four-byte
// characters in strings, identifiers, comments, templates, regexes and JSX,
// against acorn's tree of the same text: every offset must be the UTF-16
// offset that acorn (counting in JavaScript strings) gives.
//
// Run by ctest with ZYF_DUMP set; by hand:
//   ZYF_DUMP=build/bin/zyf-dump node --test lib/zyf_estree/tests/estree_acorn.test.mjs

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

import * as acorn from 'acorn';
import jsx from 'acorn-jsx';

import {
  applyFixes, firstDifference, markJsxAttributes, normaliseAcorn, normaliseOurs,
} from '../../../conformance/estree.mjs';

const HERE = dirname(fileURLToPath(import.meta.url));
const DUMP = process.env.ZYF_DUMP ?? join(HERE, '../../../build/bin/zyf-dump');
const DIR = join(HERE, 'utf16');

for (const name of readdirSync(DIR).sort()) {
  test(`${name} equals acorn's tree, offsets in UTF-16 units`, () => {
    const file = join(DIR, name);
    const isJsx = name.endsWith('.jsx');
    const text = readFileSync(file, 'utf8');
    const r = spawnSync(DUMP, ['--estree', '--ast-type', 'js', '--no-preserve-parens', '--source-type', 'module', file],
      { encoding: 'utf8' });
    assert.equal(r.status, 0, r.stderr);
    const doc = JSON.parse(r.stdout);
    assert.deepEqual(applyFixes(doc), []);
    const Parser = isJsx ? acorn.Parser.extend(jsx()) : acorn.Parser;
    const theirs = Parser.parse(text, { ecmaVersion: 'latest', sourceType: 'module' });
    markJsxAttributes(doc.node);
    markJsxAttributes(theirs);
    normaliseOurs(doc.node);
    normaliseAcorn(theirs);
    assert.equal(firstDifference(doc.node, theirs), null);
    // The file really holds characters of every length.
    for (const bytes of [2, 3, 4]) assert.ok([...text].some((c) => Buffer.byteLength(c) === bytes), `${bytes}-byte`);
  });
}
