// Fails when an include runs up the component graph: a file under lib/ or
// napi/ that includes "zyf_X/..." must belong to a target that links zyf_X
// (directly or through its dependencies), and inside a component with
// layers (zyf_layers in CMake) a file may include only its own layer or a
// lower one. The graph is the one CMake links, written at configure time
// by zyf_write_link_graph (cmake/zyf.cmake).
//
//   node tools/check_includes.mjs BUILD_DIR/link_graph.json [ROOT]
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import { dirname, join, relative, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const SCANNED = ['lib', 'napi'];
const SOURCE = /\.(h|cpp|inc|def)$/;
// Our headers are included in quotes, but the include path finds them in
// angle brackets too.
const INCLUDE = /^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)/;

// The sources below `dir`, as paths relative to it.
function sources(dir) {
  if (!existsSync(dir)) return [];
  return readdirSync(dir, { recursive: true })
    .filter((path) => SOURCE.test(path) && !path.split(sep).some((part) => part === 'node_modules' || part.startsWith('.')));
}

// Every target reachable from `name`, itself included.
function closure(byName, name, seen = new Set()) {
  if (seen.has(name)) return seen;
  seen.add(name);
  for (const dep of byName.get(name)?.deps ?? []) closure(byName, dep, seen);
  return seen;
}

// The layer index of `path` (relative to its component) in `layers`, lowest
// first; files of no layer sit above every layer.
function layerOf(layers, path) {
  for (let i = 0; i < layers.length; i++) {
    for (const prefix of layers[i]) {
      if (prefix.endsWith('/') ? path.startsWith(prefix) : path === prefix) return i;
    }
  }
  return layers.length;
}

// The includes of the tree at `root` that the graph does not allow, as
// { file, line, include, reason }.
export function findBackEdges(graph, root) {
  const byName = new Map(graph.targets.map((t) => [t.name, t]));
  // One component per folder: its library, and the test targets declared
  // beside it, which may use what their own links bring.
  const components = new Map();
  for (const target of graph.targets) {
    const component = components.get(target.dir) ?? { dir: target.dir, library: null, tests: [] };
    if (target.test) component.tests.push(target.name);
    else component.library = target.name;
    components.set(target.dir, component);
  }
  // An include "zyf_X/..." names the component of folder lib/zyf_X.
  const byInclude = new Map();
  for (const component of components.values()) {
    const [top, name] = component.dir.split('/');
    if (top === 'lib' && component.library) byInclude.set(name, component);
  }
  const ordered = [...components.values()].sort((a, b) => b.dir.length - a.dir.length);

  const faults = [];
  for (const top of SCANNED) {
    for (const rel of sources(join(root, top))) {
      const path = join(root, top, rel);
      const file = relative(root, path).split(sep).join('/');
      const owner = ordered.find((c) => file.startsWith(c.dir + '/'));
      if (!owner || !owner.library) continue;
      const inOwner = file.slice(owner.dir.length + 1);
      const isTest = /(^|\/)tests?\//.test(inOwner);
      const allowed = closure(byName, owner.library);
      if (isTest) for (const test of owner.tests) closure(byName, test, allowed);
      const layers = (byName.get(owner.library).layers ?? []).map((l) => l.split(/\s+/).filter(Boolean));
      const fileLayer = isTest ? layers.length : layerOf(layers, inOwner);

      const lines = readFileSync(path, 'utf8').split('\n');
      lines.forEach((text, index) => {
        const match = INCLUDE.exec(text);
        if (!match) return;
        const include = match[1] ?? match[2];
        const slash = include.indexOf('/');
        const target = slash > 0 ? byInclude.get(include.slice(0, slash)) : undefined;
        if (!target) return;
        const at = { file, line: index + 1, include };
        if (target === owner) {
          const includedLayer = layerOf(layers, include.slice(slash + 1));
          if (includedLayer > fileLayer) {
            const name = (i) => (i < layers.length ? `"${layers[i].join(' ')}"` : 'the files above every layer');
            faults.push({ ...at, reason: `in ${owner.library}, ${name(fileLayer)} sits below ${name(includedLayer)}` });
          }
        } else if (!allowed.has(target.library)) {
          const up = closure(byName, target.library).has(owner.library);
          faults.push({
            ...at,
            reason: up
              ? `${owner.library} sits below ${target.library}, which links it`
              : `${isTest ? 'its tests do' : owner.library + ' does'} not link ${target.library}`,
          });
        }
      });
    }
  }
  return faults;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [graphFile, root = join(dirname(fileURLToPath(import.meta.url)), '..')] = process.argv.slice(2);
  if (!graphFile) {
    console.error('usage: node tools/check_includes.mjs BUILD_DIR/link_graph.json [ROOT]');
    process.exit(2);
  }
  const faults = findBackEdges(JSON.parse(readFileSync(graphFile, 'utf8')), root);
  for (const f of faults) console.error(`${f.file}:${f.line}: includes "${f.include}": ${f.reason}`);
  if (faults.length) process.exit(1);
  console.log('includes run down the link graph');
}
