// The include check over small trees: what it lets through and each kind of
// include it refuses.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { test } from 'node:test';

import { findBackEdges } from '../check_includes.mjs';

// zyf_low <- zyf_mid <- zyf_high; zyf_side links only zyf_low. zyf_high has
// two layers, base/ then kinds.h; its other files sit above both.
const GRAPH = {
  targets: [
    { name: 'zyf_low', dir: 'lib/zyf_low', test: false, deps: [] },
    { name: 'zyf_low_test', dir: 'lib/zyf_low', test: true, deps: ['zyf_low', 'zyf_high'] },
    { name: 'zyf_mid', dir: 'lib/zyf_mid', test: false, deps: ['zyf_low'] },
    { name: 'zyf_side', dir: 'lib/zyf_side', test: false, deps: ['zyf_low'] },
    { name: 'zyf_high', dir: 'lib/zyf_high', test: false, deps: ['zyf_mid'], layers: ['base/', 'kinds.h'] },
    { name: 'zyf_addon', dir: 'napi/addon', test: false, deps: ['zyf_high'] },
  ],
};

function check(files) {
  const root = mkdtempSync(join(tmpdir(), 'zyf-includes-'));
  try {
    for (const [path, text] of Object.entries(files)) {
      mkdirSync(dirname(join(root, path)), { recursive: true });
      writeFileSync(join(root, path), text);
    }
    return findBackEdges(GRAPH, root).map((f) => `${f.file}:${f.line} ${f.include}: ${f.reason}`);
  } finally {
    rmSync(root, { recursive: true, force: true });
  }
}

test('includes down the graph, transitively, and within a layer pass', () => {
  assert.deepEqual(
    check({
      'lib/zyf_low/low.h': '#pragma once\n#include <vector>\n',
      'lib/zyf_mid/mid.cpp': '#include "zyf_low/low.h"\n#include "zyf_mid/mid.h"\n',
      'lib/zyf_high/high.cpp': '#include "zyf_low/low.h"\n#include "zyf_high/base/a.h"\n#include "zyf_high/kinds.h"\n',
      'lib/zyf_high/kinds.h': '#include "zyf_high/base/a.h"\n',
      'lib/zyf_high/base/b.cpp': '#include "zyf_high/base/a.h"\n',
      'lib/zyf_low/tests/low_test.cpp': '#include "zyf_high/high.h"\n',
      'napi/addon/src/entry.cpp': '#include "zyf_high/high.h"\n#include "layer/local.h"\n',
      'lib/zyf_low/notes.txt': '#include "zyf_high/high.h"\n',
    }),
    [],
  );
});

test('each include that runs up or sideways is named with its line', () => {
  assert.deepEqual(
    check({
      'lib/zyf_low/pattern.cpp': '// tables\n#include "zyf_mid/unicode.h"\n',
      'lib/zyf_mid/tests/mid_test.cpp': '#include "zyf_high/high.h"\n',
      'lib/zyf_side/side.h': '#include "zyf_mid/mid.h"\n',
      'lib/zyf_high/base/reader.cpp': '#include "zyf_high/parser.h"\n',
      'lib/zyf_high/base/flags.h': '# include "zyf_high/kinds.h"\n',
      'lib/zyf_side/side.cpp': '#include <vector>\n#include <zyf_high/high.h>\n',
      'lib/zyf_mid/generated/table.inc': '#include "zyf_high/high.h"\n',
    }).sort(),
    [
      'lib/zyf_high/base/flags.h:1 zyf_high/kinds.h: in zyf_high, "base/" sits below "kinds.h"',
      'lib/zyf_high/base/reader.cpp:1 zyf_high/parser.h: in zyf_high, "base/" sits below the files above every layer',
      'lib/zyf_low/pattern.cpp:2 zyf_mid/unicode.h: zyf_low sits below zyf_mid, which links it',
      'lib/zyf_mid/generated/table.inc:1 zyf_high/high.h: zyf_mid sits below zyf_high, which links it',
      'lib/zyf_mid/tests/mid_test.cpp:1 zyf_high/high.h: zyf_mid sits below zyf_high, which links it',
      'lib/zyf_side/side.cpp:2 zyf_high/high.h: zyf_side does not link zyf_high',
      'lib/zyf_side/side.h:1 zyf_mid/mid.h: zyf_side does not link zyf_mid',
    ],
  );
});
