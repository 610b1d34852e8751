// The regular-expression conformance report. Three parts:
//
// 1. Every regular-expression literal of test262's language and annexB tests
//    and of the benchmark files, and a generated corpus of random patterns
//    over the pieces of the pattern grammar (each in several flag sets),
//    validated by zyf (zyf-dump --patterns), by @eslint-community/regexpp
//    (ECMAScript 2025) and by Node's own RegExp; accept/reject is compared
//    and every difference is either explained by a listed reason or shown.
// 2. test262's tests under literals/regexp parsed with
//    `zyf-dump --regular-expressions`: every parse-phase negative must give
//    an error and every positive none.
// 3. Every test262 file that holds a regular-expression literal, parsed with
//    and without --regular-expressions: a file that only the option makes
//    fail is listed.
//
//   node conformance/regexp.mjs [--count N] [--seed S]
//
// N is the number of random patterns (default 100000), each checked without
// flags, with `u` and with `v`. The differences are listed in
// build/conformance/regexp-differences.txt. Like the other reports it
// never fails.
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";

import { parse as babelParse } from "@babel/parser";
import { RegExpValidator } from "@eslint-community/regexpp";

import { runBatch } from "./batch.mjs";
import { DATA, OUT, ROOT, dumpIsBuilt, run, unpack } from "./report.mjs";

const DUMP = path.join(ROOT, "build/bin/zyf-dump");
const SUITE = path.join(OUT, "test262");
const BENCH = path.join(ROOT, "build/bench-data");

// ---------------------------------------------------------------- arguments

function parseArgs(argv) {
  const args = { count: 100000, seed: 20250 };
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === "--count") args.count = Number(argv[++i]) || args.count;
    else if (argv[i] === "--seed") args.seed = Number(argv[++i]) || args.seed;
  }
  return args;
}

// -------------------------------------------------------------- the oracles

// zyf: one `zyf-dump --patterns` run over all cases, `FLAGS<TAB>BODY` a line.
function zyfResults(cases) {
  mkdirSync(OUT, { recursive: true });
  const list = path.join(OUT, "regexp-patterns.txt");
  writeFileSync(list, cases.map((c) => `${c.flags}\t${c.body}\n`).join(""));
  const output = execFileSync(DUMP, ["--patterns", list], { maxBuffer: 1 << 30, encoding: "utf8" });
  const lines = output.split("\n");
  return cases.map((_, i) => {
    const [status, message, span] = (lines[i] ?? "crash").split("\t");
    return { ok: status === "ok", message: status === "ok" ? "" : `${message} ${span ?? ""}` };
  });
}

const validator = new RegExpValidator({ ecmaVersion: 2025 });
function regexppAccepts({ body, flags }) {
  try {
    validator.validateFlags(flags);
    validator.validatePattern(body, 0, body.length, {
      unicode: flags.includes("u"),
      unicodeSets: flags.includes("v"),
    });
    return true;
  } catch {
    return false;
  }
}

function nodeAccepts({ body, flags }) {
  try {
    new RegExp(body, flags);
    return true;
  } catch {
    return false;
  }
}

// --------------------------------------------------- reasons for differences

// Scripts that Unicode 17, which the property sets follow, does not have
// and regexpp knows.
const SCRIPTS_PAST_UNICODE_17 = ["Jurchen", "Jurc", "Proto_Cuneiform", "Pcun", "Seal"];
const mentionsProperty = (body, names) =>
  names.some((n) => new RegExp(`\\\\[pP]\\{(?:[A-Za-z_]+=)?${n}\\}`).test(body));

// Each reason: a name and a test of (case, zyf accepts, reference accepts).
const REGEXPP_REASONS = [
  {
    name: "regexpp misses the strings of a negated v-mode class whose union starts with a range ([^a-z\\q{ab}]); Node rejects it too",
    test: (c, zyf, ref, result) =>
      !zyf && ref && !nodeAccepts(c) && /class with strings|class operands/.test(result.message),
  },
  {
    name: "regexpp knows scripts past Unicode 17; the sets here are Unicode 17's",
    test: (c, zyf, ref) => !zyf && ref && mentionsProperty(c.body, SCRIPTS_PAST_UNICODE_17),
  },
];

// Bounds past 2^53 that are out of order but equal as doubles: ECMA-262
// compares the mathematical values, both references the doubles.
const BOUNDS_REASON = {
  name: "bounds past 2^53 out of order but equal as doubles ({9007199254740993,9007199254740992}): ECMA-262 compares the exact values, the reference doubles",
  test: (c, zyf, ref) =>
    !zyf && ref &&
    [...c.body.matchAll(/\{(\d+),(\d+)\}/g)].some(([, a, b]) => BigInt(a) > BigInt(b) && Number(a) <= Number(b)),
};
REGEXPP_REASONS.push(BOUNDS_REASON);

const NODE_REASONS = [
  BOUNDS_REASON,
  {
    name: "Node 20's RegExp rejects every duplicated group name (ES2025 allows them in different alternatives)",
    test: (c, zyf, ref) => zyf && !ref && hasDuplicateGroupNames(c.body),
  },
  {
    name: "Node 20's RegExp rejects modifier groups (?ims-ims:...) (ES2025)",
    test: (c, zyf, ref) => zyf && !ref && /\(\?(?:[ims]+(?:-[ims]*)?|-[ims]+):/.test(c.body),
  },
  {
    name: "Node's ICU knows `WSpace`, which ECMA-262's binary properties do not list",
    test: (c, zyf, ref) => !zyf && ref && mentionsProperty(c.body, ["WSpace"]),
  },
  {
    name: "Node's ICU does not know `Hrkt` and `Katakana_Or_Hiragana`, which ECMA-262's Script values include",
    test: (c, zyf, ref) => zyf && !ref && mentionsProperty(c.body, ["Hrkt", "Katakana_Or_Hiragana"]),
  },
];

function hasDuplicateGroupNames(body) {
  const decode = (name) =>
    name.replace(/\\u\{([0-9a-fA-F]+)\}|\\u([0-9a-fA-F]{4})/g, (_, braced, four) =>
      String.fromCodePoint(parseInt(braced ?? four, 16)),
    );
  const names = [...body.matchAll(/\(\?<([^=!>][^>]*)>/g)].map((m) => decode(m[1]));
  return new Set(names).size !== names.length;
}

function explain(reasons, c, zyf, ref, result) {
  const reason = reasons.find((r) => r.test(c, zyf, ref, result));
  return reason ? reason.name : null;
}

// ------------------------------------------------------------ literal cases

function* walk(dir) {
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) yield* walk(full);
    else if (entry.name.endsWith(".js")) yield full;
  }
}

// The regular-expression literals of one file, by @babel/parser (which does
// not validate patterns); none when it cannot read the file at all.
function literalsOf(text, module) {
  let ast;
  try {
    ast = babelParse(text, {
      sourceType: module ? "module" : "script",
      errorRecovery: true,
      allowReturnOutsideFunction: true,
      allowAwaitOutsideFunction: true,
      allowNewTargetOutsideFunction: true,
      allowSuperOutsideMethod: true,
      allowUndeclaredExports: true,
    });
  } catch {
    return null;
  }
  const found = [];
  const visit = (node) => {
    if (Array.isArray(node)) return node.forEach(visit);
    if (!node || typeof node.type !== "string") return;
    if (node.type === "RegExpLiteral") found.push({ body: node.pattern, flags: node.flags });
    for (const key of Object.keys(node)) {
      if (key === "loc" || key === "extra" || key === "leadingComments" || key === "trailingComments") continue;
      const value = node[key];
      if (value && typeof value === "object") visit(value);
    }
  };
  visit(ast.program);
  return found;
}

function test262Files() {
  const testDir = path.join(SUITE, "test");
  const files = [];
  for (const top of ["language", "annexB"]) {
    for (const file of walk(path.join(testDir, top))) {
      const rel = path.relative(testDir, file).split(path.sep).join("/");
      if (rel.includes("_FIXTURE")) continue;
      const text = readFileSync(file, "utf8");
      files.push({ rel, path: file, text, meta: frontmatter(text) });
    }
  }
  return files;
}

// The frontmatter keys read here: flags and negative.phase.
function frontmatter(text) {
  const start = text.indexOf("/*---");
  const end = text.indexOf("---*/", start);
  const meta = { flags: [], phase: null };
  if (start < 0 || end < 0) return meta;
  const yaml = text.slice(start + 5, end);
  const flags = /^flags:\s*\[(.*)\]/m.exec(yaml);
  if (flags) meta.flags = flags[1].split(",").map((s) => s.trim()).filter(Boolean);
  const phase = /^negative:\s*\n(?:\s+.*\n)*?\s+phase:\s*(\S+)/m.exec(yaml);
  if (phase) meta.phase = phase[1];
  return meta;
}

// --------------------------------------------------------- the random corpus

// A small deterministic generator (mulberry32).
function random(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const PIECES = {
  characters: ["a", "b", "z", "Z", "0", "7", "9", "_", " ", ",", ":", "=", "!", "<", ">", "&", "~",
    "#", "%", "@", "`", ";", "'", "\"", "-", "é", "😀", "\u{10400}", "\u2029", "]", "}", "{"],
  syntax: ["^", "$", ".", "|", "*", "+", "?", "(", ")", "[", "]", "{", "}", "\\"],
  escapes: ["\\d", "\\D", "\\s", "\\S", "\\w", "\\W", "\\b", "\\B", "\\0", "\\00", "\\01", "\\08",
    "\\1", "\\2", "\\9", "\\10", "\\377", "\\400", "\\99999999999999999999", "\\x41", "\\x4", "\\xg1",
    "\\u0041", "\\u004", "\\u{41}", "\\u{1F600}", "\\u{110000}", "\\u{}", "\\u{0000000041}",
    "\\u{1000000000}", "\\uD83D", "\\uDE00", "\\uD83D\\uDE00", "\\cA", "\\cz", "\\c1", "\\c_", "\\c",
    "\\c*", "\\k", "\\k<a>", "\\k<b>", "\\k<>", "\\k<a", "\\p{L}", "\\p{gc=Lu}", "\\P{Lu}",
    "\\p{sc=Latn}", "\\p{scx=Grek}", "\\p{Script=Hrkt}", "\\p{Foo}", "\\p{alpha}", "\\p{Alpha}",
    "\\p{Any}", "\\p{ASCII}", "\\p{White_Space}", "\\p{WSpace}", "\\p{sc=Garay}", "\\p{Alpha=Yes}",
    "\\p{Script=Sidetic}", "\\p{scx=Tols}", "\\p{sc=Jurc}", "\\p{RGI_Emoji}", "\\P{RGI_Emoji}",
    "\\p{Basic_Emoji}", "\\p", "\\p{", "\\p{L", "\\p{}", "\\P",
    "\\q{a|bc}", "\\/", "\\-", "\\.", "\\*", "\\a", "\\e", "\\$", "\\]", "\\[", "\\{", "\\}", "\\|",
    "\\(", "\\)", "\\^", "\\\\", "\\&", "\\!", "\\#", "\\%", "\\,", "\\:", "\\;", "\\<", "\\=", "\\>",
    "\\@", "\\`", "\\~", "\\é", "\\😀", "\\f", "\\n", "\\r", "\\t", "\\v"],
  quantifiers: ["*", "+", "?", "*?", "+?", "??", "{2}", "{2,}", "{2,3}", "{3,2}", "{2,}?", "{,3}",
    "{", "{1", "{1,", "{01,02}", "{99999999999999999999}", "{9007199254740992}",
    "{9007199254740993,9007199254740992}", "{0}"],
  groupOpeners: ["(", "(?:", "(?=", "(?!", "(?<=", "(?<!", "(?<a>", "(?<b>", "(?<a$>", "(?<\\u0061>",
    "(?<\\u{62}>", "(?<é>", "(?<😀>", "(?<\\uD835\\uDC9C>", "(?<1a>", "(?<>", "(?<a", "(?i:",
    "(?m-s:", "(?-i:", "(?ims:", "(?ii:", "(?i-i:", "(?-:", "(?x:", "(?i", "(?", "(?i-:"],
  classItems: ["a", "z", "-", "a-z", "z-a", "0-9", "\\d", "\\w-z", "a-\\d", "\\b", "\\-", "\\c1",
    "\\c_", "\\cA", "\\c", "&", "&&", "--", "!!", "##", "a&&b", "a--b", "[a]", "[^a]", "[a-z]",
    "\\q{a|bc}", "\\q{}", "\\q{a", "\\p{L}", "\\P{L}", "\\p{RGI_Emoji}", "[\\q{ab}]", "[^\\q{ab}]",
    "]", "[", "(", ")", "{", "}", "/", "|", "^", "\\", "\\&", "\\~", "\\1", "\\0", "\\x41",
    "\\u{41}", "\\k", "&&&", "a--b--c", "a&&b&&c", "a--b&&c", "😀"],
};

function generator(seed) {
  const next = random(seed);
  const pick = (list) => list[Math.floor(next() * list.length)];
  const chance = (p) => next() < p;

  function characterClass(depth) {
    let text = chance(0.2) ? "[^" : "[";
    const n = Math.floor(next() * 4);
    for (let i = 0; i < n; i++) {
      text += depth < 2 && chance(0.1) ? characterClass(depth + 1) : pick(PIECES.classItems);
    }
    return chance(0.95) ? text + "]" : text;
  }

  function term(depth) {
    const r = next();
    let atom;
    if (r < 0.3) atom = pick(PIECES.characters);
    else if (r < 0.55) atom = pick(PIECES.escapes);
    else if (r < 0.7) atom = characterClass(0);
    else if (r < 0.78 && depth < 4) atom = pick(PIECES.groupOpeners) + disjunction(depth + 1) + (chance(0.95) ? ")" : "");
    else if (r < 0.85 && depth < 4) atom = `(?<${pick(["a", "b"])}>` + disjunction(depth + 1) + ")";
    else atom = pick(PIECES.syntax);
    return chance(0.25) ? atom + pick(PIECES.quantifiers) : atom;
  }

  function disjunction(depth) {
    let text = "";
    const alternatives = 1 + (chance(0.4) ? Math.floor(next() * 3) : 0);
    for (let a = 0; a < alternatives; a++) {
      if (a > 0) text += "|";
      const n = Math.floor(next() * (depth === 0 ? 6 : 3));
      for (let i = 0; i < n; i++) text += term(depth);
    }
    return text;
  }

  const EXTRA_FLAGS = ["", "", "g", "i", "m", "s", "y", "d", "gimsyd"];
  return () => {
    const body = disjunction(0);
    return { body, extra: pick(EXTRA_FLAGS) };
  };
}

// Flags alone: every subset of the eight letters in a random order, and
// some with a repeated or unknown letter.
function flagCases(next) {
  const letters = ["d", "g", "i", "m", "s", "u", "v", "y"];
  const cases = [];
  for (let mask = 0; mask < 256; mask++) {
    const set = letters.filter((_, i) => mask & (1 << i));
    for (let i = set.length - 1; i > 0; i--) {
      const j = Math.floor(next() * (i + 1));
      [set[i], set[j]] = [set[j], set[i]];
    }
    cases.push({ body: "a", flags: set.join(""), origin: "flags" });
    if (set.length > 0) cases.push({ body: "a", flags: set.join("") + set[0], origin: "flags" });
    cases.push({ body: "a", flags: set.join("") + "x", origin: "flags" });
  }
  return cases;
}

// ------------------------------------------------------------------- report

function compare(cases, results, differences) {
  const rows = new Map();
  for (let i = 0; i < cases.length; i++) {
    const c = cases[i];
    const zyf = results[i].ok;
    const row = rows.get(c.origin) ?? { cases: 0, regexpp: 0, node: 0, explained: new Map(), unexplained: 0 };
    rows.set(c.origin, row);
    row.cases++;
    for (const [oracle, accepts, reasons] of [
      ["regexpp", regexppAccepts(c), REGEXPP_REASONS],
      ["node", nodeAccepts(c), NODE_REASONS],
    ]) {
      if (accepts === zyf) {
        row[oracle]++;
        continue;
      }
      const reason = explain(reasons, c, zyf, accepts, results[i]);
      if (reason) {
        const key = `${oracle}: ${reason}`;
        row.explained.set(key, (row.explained.get(key) ?? 0) + 1);
        row[oracle]++;
      } else {
        row.unexplained++;
        differences.push(
          `${c.origin}\t${oracle} ${accepts ? "accepts" : "rejects"}, zyf ${zyf ? "accepts" : "rejects"}` +
            `\t/${c.body}/${c.flags}\t${results[i].message}`,
        );
      }
    }
  }
  return rows;
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  if (!dumpIsBuilt()) return;
  unpack(path.join(DATA, "test262-language.tar.xz"), SUITE);
  const started = Date.now();

  // Part 1: the literals and the corpus against the two references.
  const files = test262Files();
  const cases = [];
  let unreadable = 0;
  const unreadableFiles = [];
  for (const f of files) {
    const literals = literalsOf(f.text, f.meta.flags.includes("module"));
    if (literals === null) unreadable++, unreadableFiles.push(f.rel);
    for (const l of literals ?? []) cases.push({ ...l, origin: `test262 ${f.rel.split("/")[0]}`, file: f.rel });
  }
  const benchFiles = existsSync(BENCH) ? readdirSync(BENCH).filter((n) => n.endsWith(".js")) : [];
  for (const name of benchFiles) {
    for (const l of literalsOf(readFileSync(path.join(BENCH, name), "utf8"), name.endsWith(".module.js")) ?? []) {
      cases.push({ ...l, origin: "benchmark files" });
    }
  }
  const next = random(args.seed);
  const generate = generator(args.seed + 1);
  for (let i = 0; i < args.count; i++) {
    const { body, extra } = generate();
    for (const mode of ["", "u", "v"]) cases.push({ body, flags: extra + mode, origin: "random patterns" });
  }
  cases.push(...flagCases(next));

  const results = zyfResults(cases);
  const differences = [];
  const rows = compare(cases, results, differences);

  console.log(`regular expressions (${cases.length} literals and patterns, ${((Date.now() - started) / 1000).toFixed(1)} s)`);
  console.log(`${"source".padEnd(20)}  ${"cases".padStart(8)}  ${"same as regexpp".padStart(16)}  ${"same as Node".padStart(13)}  ${"unexplained".padStart(11)}`);
  const explained = new Map();
  for (const [origin, row] of [...rows].sort()) {
    console.log(`${origin.padEnd(20)}  ${String(row.cases).padStart(8)}  ${String(row.regexpp).padStart(16)}  ${String(row.node).padStart(13)}  ${String(row.unexplained).padStart(11)}`);
    for (const [k, n] of row.explained) explained.set(k, (explained.get(k) ?? 0) + n);
  }
  if (unreadable) console.log(`files @babel/parser could not read (no literals taken): ${unreadable}`);
  writeFileSync(path.join(OUT, "regexp-unread.txt"), unreadableFiles.join("\n") + "\n");
  if (benchFiles.length === 0) console.log("benchmark files: none (run make bench or bash bench/fetch.sh build/bench-data)");
  for (const [k, n] of [...explained].sort()) console.log(`  explained, ${n}: ${k}`);

  // Parts 2 and 3: test262 through the parser with the option on and off.
  const regexpTests = files.filter((f) => /(^|\/)literals\/regexp\//.test(f.rel));
  const withLiterals = files.filter((f) => cases.some((c) => c.file === f.rel));
  const jobs = [];
  const argsOf = (f) => {
    const module = f.meta.flags.includes("module");
    const list = ["--lang", "js", "--source-type", module ? "module" : "script"];
    if (!module && f.meta.flags.includes("onlyStrict") && !f.meta.flags.includes("raw")) list.push("--use-strict");
    return list;
  };
  const seen = new Set();
  for (const f of [...regexpTests, ...withLiterals]) {
    if (seen.has(f.rel)) continue;
    seen.add(f.rel);
    jobs.push({ path: f.path, args: [...argsOf(f), "--regular-expressions"], rel: f.rel, on: true });
    jobs.push({ path: `${f.path}`, args: argsOf(f), rel: f.rel, on: false });
  }
  // runBatch keys results by path: run the two settings apart.
  const on = await runBatch(DUMP, jobs.filter((j) => j.on), path.join(OUT, "regexp-tmp-on"));
  const off = await runBatch(DUMP, jobs.filter((j) => !j.on), path.join(OUT, "regexp-tmp-off"));

  let negatives = 0, negativesRejected = 0, positives = 0, positivesClean = 0;
  for (const f of regexpTests) {
    const r = on.get(f.path)?.status ?? "crash";
    if (f.meta.phase === "parse") {
      negatives++;
      if (r === "error") negativesRejected++;
      else differences.push(`literals/regexp\tnegative not rejected\t${f.rel}\t${r}`);
    } else {
      positives++;
      if (r === "ok") positivesClean++;
      else differences.push(`literals/regexp\tpositive not clean\t${f.rel}\t${on.get(f.path)?.message ?? r}`);
    }
  }
  console.log(`test262 literals/regexp with --regular-expressions: parse negatives rejected ${negativesRejected}/${negatives}, positives clean ${positivesClean}/${positives}`);

  let newlyFailing = 0;
  for (const f of withLiterals) {
    if (f.meta.phase === "parse") continue;
    const a = off.get(f.path)?.status;
    const b = on.get(f.path)?.status;
    if (a === "ok" && b !== "ok") {
      newlyFailing++;
      differences.push(`test262 option\tclean without --regular-expressions, not with it\t${f.rel}\t${on.get(f.path)?.message ?? b}`);
    }
  }
  const positiveFiles = withLiterals.filter((f) => f.meta.phase !== "parse").length;
  console.log(`test262 positive files with literals (${positiveFiles}): clean without the option but not with it: ${newlyFailing}`);

  const file = path.join(OUT, "regexp-differences.txt");
  writeFileSync(file, differences.join("\n") + (differences.length ? "\n" : ""));
  console.log(`${differences.length} unexplained differences listed in ${path.relative(ROOT, file)}`);
}

run(main);
