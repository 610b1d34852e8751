// The reader fuzzer: a mutation loop in Node over the JavaScript reader of
// the raw-transfer buffer. Each input (option byte and source, as for the
// libFuzzer targets) goes through parseSync and through parseRawSync with
// the reader, in both flavours (reader_case.mjs); a difference between the
// two results, a throw, a crash or a hang is a finding, shrunk while it
// still shows the same fault.
//
//   node fuzz/reader_fuzzer.mjs --replay ADDON PATH...
//
// replays the inputs at PATH (files, or every file under a folder) and
// exits with 1 when one of them shows a finding. fuzz/run.mjs runs the
// session (`fuzzReader`) as the target `reader` of `make fuzz`: worker
// processes (`--worker`), each mutating the corpus it loads.
import { fork, spawnSync } from "node:child_process";
import { createHash } from "node:crypto";
import {
  closeSync, existsSync, mkdirSync, openSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync, writeSync,
} from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { addShapes, describeOptions, Roads } from "./reader_case.mjs";

const require = createRequire(import.meta.url);
const SELF = fileURLToPath(import.meta.url);
const ROOT = path.resolve(path.dirname(SELF), "..");
const DICTIONARY = path.join(ROOT, "fuzz/syntax.dict");

// A worker that has neither said anything nor started an input for this
// long runs one input that long: no input takes a second alone, but a
// machine short of memory stalls whole processes for tens of seconds.
// Loading the corpus comes before any input and may take longer still.
const HANG_SECONDS = 120;
const LOAD_SECONDS = 300;
// Shrinking one finding stops after this long, in a worker and outside it.
const SHRINK_MS = 30_000;
const SHRINK_CRASH_MS = 90_000;

export function inputFiles(dir) {
  if (!existsSync(dir)) return [];
  if (statSync(dir).isFile()) return [dir];
  const out = [];
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) out.push(...inputFiles(full));
    else if (entry.isFile() && !entry.name.startsWith(".") && entry.name !== "README.md") out.push(full);
  }
  return out.sort();
}

// ---- Shrinking ----------------------------------------------------------------

// The smallest input found in `budgetMs` that still `fails`: chunks of
// lines deleted, then chunks of bytes, halving the chunk each round; the
// option byte stays.
export function shrink(bytes, fails, budgetMs) {
  const deadline = Date.now() + budgetMs;
  let best = Buffer.from(bytes);
  const attempt = (candidate) => {
    if (Date.now() > deadline || candidate.length >= best.length) return false;
    if (!fails(candidate)) return false;
    best = candidate;
    return true;
  };
  // Deletes runs of `units` (line or byte boundaries in the source) of
  // every size down to one.
  const pass = (boundaries) => {
    let units = boundaries(best);
    for (let size = Math.max(1, units.length >> 1); size >= 1 && Date.now() <= deadline; size >>= 1) {
      for (let i = 0; i + size <= units.length - 1 && Date.now() <= deadline;) {
        const from = units[i];
        const to = units[i + size];
        if (attempt(Buffer.concat([best.subarray(0, from), best.subarray(to)]))) units = boundaries(best);
        else i += size;
      }
    }
  };
  const lines = (b) => {
    const at = [1];
    for (let i = 1; i < b.length; i++) if (b[i] === 0x0A) at.push(i + 1);
    if (at.at(-1) !== b.length) at.push(b.length);
    return at;
  };
  const byteBounds = (b) => Array.from({ length: b.length }, (_, i) => i + 1);
  pass(lines);
  if (best.length <= 4096) pass(byteBounds);
  return best;
}

// ---- Mutations ------------------------------------------------------------------

// The tokens of syntax.dict ("..." lines, with \xNN, \" and \\ escapes).
export function readDictionary(file = DICTIONARY) {
  const tokens = [];
  for (const line of readFileSync(file, "utf8").split("\n")) {
    const m = /^\s*(?:\w+\s*=\s*)?"((?:[^"\\]|\\.)*)"\s*$/.exec(line);
    if (!m) continue;
    tokens.push(Buffer.from(m[1].replace(/\\x([0-9a-fA-F]{2})|\\(.)/g,
      (_, hex, ch) => (hex ? String.fromCharCode(parseInt(hex, 16)) : ch)), "latin1"));
  }
  return tokens;
}

const random = (n) => Math.floor(Math.random() * n);

// `piece` put into `b` at `at`, never before the option byte.
const insertAt = (b, at, piece) => {
  const i = Math.max(1, at);
  return Buffer.concat([b.subarray(0, i), piece, b.subarray(i)]);
};

// A piece of `source` after its option byte, 1 to `most` bytes long.
const pieceOf = (source, most) => {
  const i = 1 + random(source.length - 1);
  return source.subarray(i, i + 1 + random(Math.min(most, source.length - i)));
};

// Characters outside ASCII: where UTF-8 and UTF-16 offsets part, and the
// reader leaves its ASCII path. Line and paragraph separators, the BOM and
// no-break space are whitespace or line ends to the lexer.
const NON_ASCII = ["é", "€", "ℵ", "😀", "𝒜", "\u2028", "\u2029", "\uFEFF", "\u00A0", "\uFFFD"]
  .map((c) => Buffer.from(c));

// One input made of `base`: one to four mutations (byte flips, bytes set,
// dictionary tokens or characters outside ASCII inserted, ranges deleted
// or repeated, a piece of another input inserted, a splice of two
// inputs), at most `maxLen` bytes.
export function mutate(base, corpus, dictionary, maxLen) {
  let b = Buffer.from(base.length === 0 ? [0] : base);
  for (let n = 1 + random(4); n > 0; n--) {
    const at = random(b.length + 1);
    switch (random(9)) {
      case 0: {  // a bit flipped, the option byte included
        if (b.length === 0) break;
        const i = random(b.length);
        b[i] ^= 1 << random(8);
        break;
      }
      case 1: {  // a byte set, mostly printable
        if (b.length < 2) break;
        const i = 1 + random(b.length - 1);
        b[i] = random(4) === 0 ? random(256) : 0x20 + random(0x5F);
        break;
      }
      case 2:
      case 3: {  // a dictionary token inserted
        b = insertAt(b, at, dictionary[random(dictionary.length)]);
        break;
      }
      case 4: {  // a range deleted
        if (b.length < 2) break;
        const i = 1 + random(b.length - 1);
        const length = 1 + random(Math.min(32, b.length - i));
        b = Buffer.concat([b.subarray(0, i), b.subarray(i + length)]);
        break;
      }
      case 5: {  // a range repeated elsewhere
        if (b.length < 2) break;
        b = insertAt(b, at, pieceOf(b, 64));
        break;
      }
      case 6: {  // a piece of another input inserted
        const other = corpus[random(corpus.length)];
        if (other.length < 2) break;
        b = insertAt(b, at, pieceOf(other, 256));
        break;
      }
      case 7: {  // a character outside ASCII inserted
        b = insertAt(b, at, NON_ASCII[random(NON_ASCII.length)]);
        break;
      }
      default: {  // this input's head and another's tail
        const other = corpus[random(corpus.length)];
        const head = Math.max(1, at);
        const tail = 1 + random(Math.max(1, other.length - 1));
        b = Buffer.concat([b.subarray(0, head), other.subarray(tail)]);
      }
    }
  }
  return b.length > maxLen ? b.subarray(0, maxLen) : b;
}

// ---- A worker ---------------------------------------------------------------------

// The worker's loop: every input it loads once (its share of them), then
// mutations until its time is up. Tells the parent its progress (`status`,
// several times a second), each new finding, shrunk (`finding`), and keeps
// the input it is running in `current` (its length, then its bytes), so
// that a crash leaves it behind. Inputs that give the tree a new shape
// (a node type under a key of a parent type) join the corpus.
async function worker(config) {
  const zyf = require(config.addon);
  const roads = new Roads(zyf);
  const dictionary = readDictionary();
  const corpus = [];
  const seen = new Set();
  for (const dir of config.inputs) {
    for (const file of inputFiles(dir)) {
      const bytes = readFileSync(file);
      if (bytes.length === 0 || bytes.length > config.maxLen) continue;
      const key = createHash("sha1").update(bytes).digest("hex");
      if (seen.has(key)) continue;
      seen.add(key);
      corpus.push(bytes);
    }
  }
  if (corpus.length === 0) corpus.push(Buffer.from([0, 0x3B]));
  mkdirSync(config.corpusOut, { recursive: true });
  const current = openSync(config.current, "w");
  const scratch = Buffer.alloc(config.maxLen + 4);
  const shapes = new Set();
  const findings = new Map();
  let execs = 0;
  const end = Date.now() + config.seconds * 1000;
  let told = 0;
  const tell = (force = false) => {
    if (!force && Date.now() - told < 200) return;
    told = Date.now();
    process.send({ status: { execs, corpus: corpus.length, shapes: shapes.size } });
  };
  const exec = (bytes) => {
    scratch.writeUInt32LE(bytes.length, 0);
    bytes.copy(scratch, 4);
    writeSync(current, scratch, 0, bytes.length + 4, 0);
    execs++;
    const result = roads.run(bytes);
    tell();
    return result;
  };
  const found = (bytes, finding) => {
    const known = findings.get(finding.summary);
    if (known) {
      known.count++;
      return;
    }
    const entry = { count: 1 };
    findings.set(finding.summary, entry);
    const small = shrink(bytes, (candidate) => exec(candidate).finding?.summary === finding.summary, SHRINK_MS);
    const again = roads.run(small).finding ?? finding;
    process.send({ finding: { summary: finding.summary, detail: again.detail, kind: kindOf(finding.summary),
                              bytes: small.toString("base64") } });
  };
  const turn = () => new Promise((resolve) => setImmediate(resolve));

  // The loaded inputs first, this worker's share of them.
  for (let i = config.job; i < corpus.length && Date.now() < end; i += config.jobs) {
    const { finding, programs } = exec(corpus[i]);
    if (finding) found(corpus[i], finding);
    for (const program of programs) addShapes(program, shapes);
    if (i % 256 === config.job) await turn();
  }
  while (Date.now() < end) {
    const batchEnd = Math.min(end, Date.now() + 100);
    while (Date.now() < batchEnd) {
      const bytes = mutate(corpus[random(corpus.length)], corpus, dictionary, config.maxLen);
      const { finding, programs } = exec(bytes);
      if (finding) {
        found(bytes, finding);
        continue;
      }
      let added = 0;
      for (const program of programs) added += addShapes(program, shapes);
      if (added > 0) {
        corpus.push(bytes);
        const name = createHash("sha1").update(bytes).digest("hex");
        writeFileSync(path.join(config.corpusOut, name), bytes);
      }
    }
    await turn();
  }
  tell(true);
  process.send({ done: { counts: Object.fromEntries([...findings].map(([s, e]) => [s, e.count])) } });
  closeSync(current);
  process.disconnect();
}

function kindOf(summary) {
  if (/ differs at /.test(summary)) return "difference";
  if (/ threw: /.test(summary)) return "throw";
  return "crash";
}

// ---- Replaying ------------------------------------------------------------------

// Replays `files` in this process; prints one line each, and the finding's
// detail under it. Returns the number of findings.
function replay(addon, paths) {
  const roads = new Roads(require(addon));
  let failed = 0;
  for (const file of paths.flatMap((p) => inputFiles(p))) {
    const bytes = readFileSync(file);
    const { finding } = roads.run(bytes);
    const name = path.relative(process.cwd(), file);
    if (!finding) {
      console.log(`${name}: ${describeOptions(bytes)}: ok`);
      continue;
    }
    failed++;
    console.log(`${name}: ${describeOptions(bytes)}: finding: ${finding.summary}\n  ${finding.detail}`);
  }
  return failed;
}

// What replaying one input in a process of its own shows: { kind, summary }
// or null when it passes.
export function replayOne(addon, file) {
  const r = spawnSync(process.execPath, [SELF, "--replay", addon, file],
    { encoding: "utf8", timeout: HANG_SECONDS * 1000, maxBuffer: 64 << 20 });
  return classifyReplay(r);
}

function classifyReplay(r) {
  const out = `${r.stdout ?? ""}`;
  const m = /: finding: (.*)$/m.exec(out);
  if (m) return { kind: kindOf(m[1]), summary: m[1], log: out };
  if (r.error?.code === "ETIMEDOUT" || r.signal === "SIGTERM") {
    return { kind: "timeout", summary: `an input running over ${HANG_SECONDS} s`, log: out };
  }
  if (r.status === 0) return null;
  const said = `${r.stderr ?? ""}`.split("\n").map((l) => l.trim())
    .find((l) => l && !/^(at |node:|\^|Node\.js v)/.test(l) && !l.startsWith(SELF)) ?? "";
  const why = r.signal ?? `exit ${r.status}`;
  return { kind: "crash", summary: `crash (${why})${said ? `: ${said.replace(/0x[0-9a-f]+|\d+/g, "N")}` : ""}`,
           log: `${out}${r.stderr ?? ""}` };
}

// ---- A session --------------------------------------------------------------------

// Runs `jobs` workers for `seconds` over the inputs of `inputs` (folders),
// adding new-shaped inputs to `corpus`. `keep(kind, bytes, summary,
// description)` is called for each new finding and returns where the input
// was kept (or null when the finding is known). Returns { code, status,
// findings }.
export async function fuzzReader({ addon, inputs, corpus, work, seconds, jobs, maxLen, keep, log }) {
  mkdirSync(work, { recursive: true });
  const started = Date.now();
  const end = started + seconds * 1000;
  const totals = { execs: new Map(), corpus: new Map(), shapes: new Map() };
  const findings = new Map();
  let restarts = 0;
  const note = (summary, kind, bytes, detail) => {
    const known = findings.get(summary);
    if (known) {
      known.count++;
      return;
    }
    const entry = { summary, kind, count: 1, detail };
    findings.set(summary, entry);
    if (kind === "flaky") {
      entry.file = path.join(work, `flaky-${createHash("sha1").update(bytes).digest("hex").slice(0, 16)}`);
      writeFileSync(entry.file, bytes);
      return;
    }
    const kept = keep(kind, bytes, summary, describeOptions(bytes));
    if (kept) entry.kept = kept;
    else entry.known = true;
  };
  const statusLine = () => {
    const sum = (m) => [...m.values()].reduce((a, b) => a + b, 0);
    const execs = sum(totals.execs);
    const rate = Math.round(execs / Math.max(1, (Date.now() - started) / 1000));
    // Each worker holds the whole corpus and its own additions.
    const most = (m) => Math.max(0, ...m.values());
    return `#${execs}: ${rate} exec/s, corpus ${most(totals.corpus)}, shapes ${most(totals.shapes)}`;
  };

  // One worker in slot `job`; started again after a crash while time is left.
  const runWorker = (job) => new Promise((resolve) => {
    const current = path.join(work, `current-${job}`);
    rmSync(current, { force: true });
    const child = fork(SELF, ["--worker"], { stdio: ["ignore", "inherit", "pipe", "ipc"] });
    let stderr = "";
    child.stderr.on("data", (chunk) => {
      stderr += chunk;
      if (stderr.length > 1 << 20) stderr = stderr.slice(-(1 << 19));
    });
    let heard = Date.now();
    let done = false;
    let hung = false;
    const base = totals.execs.get(job) ?? 0;
    child.on("message", (message) => {
      heard = Date.now();
      if (message.status) {
        totals.execs.set(job, base + message.status.execs);
        totals.corpus.set(job, message.status.corpus);
        totals.shapes.set(job, message.status.shapes);
      } else if (message.finding) {
        const { summary, kind, bytes, detail } = message.finding;
        note(summary, kind, Buffer.from(bytes, "base64"), detail);
      } else if (message.done) {
        done = true;
        for (const [summary, count] of Object.entries(message.done.counts)) {
          const f = findings.get(summary);
          if (f && count > 1) f.count += count - 1;
        }
      }
    });
    // Each input the worker starts is written to `current` first, so its
    // time of change shows progress while the worker cannot send (it
    // sends between batches, and not while it shrinks a finding).
    const watch = setInterval(() => {
      let started = 0;
      try {
        started = statSync(current).mtimeMs;
      } catch {}
      const quiet = Date.now() - Math.max(heard, started);
      if (quiet > (started ? HANG_SECONDS : LOAD_SECONDS) * 1000) {
        hung = true;
        child.kill("SIGKILL");
      }
    }, 1000);
    child.on("exit", (code, signal) => {
      clearInterval(watch);
      if (done) return resolve();
      // A crash or a hang: the input it ran is in `current`.
      let bytes = null;
      try {
        const raw = readFileSync(current);
        bytes = raw.subarray(4, 4 + raw.readUInt32LE(0));
      } catch {}
      if (bytes) crashed(bytes, hung, code, signal, stderr);
      if (Date.now() < end - 1000 && restarts++ < 50) return runWorker(job).then(resolve);
      resolve();
    });
    child.send({ addon, inputs, corpusOut: corpus, current, seconds: Math.max(1, (end - Date.now()) / 1000),
                 maxLen, job, jobs });
  });

  // A worker that died or hung: the input is replayed alone, and shrunk
  // by replays while it shows the same fault.
  const crashed = (bytes, hung, code, signal, stderr) => {
    const file = path.join(work, `crash-${createHash("sha1").update(bytes).digest("hex").slice(0, 16)}`);
    writeFileSync(file, bytes);
    const again = replayOne(addon, file);
    if (!again) {
      const what = hung ? "a hang" : `a crash (${signal ?? `exit ${code}`})`;
      log(`reader: ${what} that did not recur on its own; input in ${file}; ${stderr.split("\n").slice(-5).join(" | ")}`);
      note(`${what} that did not recur`, "flaky", bytes, stderr.slice(-2000));
      return;
    }
    const scratch = `${file}.try`;
    const small = shrink(bytes, (candidate) => {
      writeFileSync(scratch, candidate);
      return replayOne(addon, scratch)?.summary === again.summary;
    }, SHRINK_CRASH_MS);
    note(again.summary, again.kind, small, again.log.slice(-2000));
  };

  const ticker = setInterval(() => log(`reader: ${statusLine()}`), 60_000);
  await Promise.all(Array.from({ length: jobs }, (_, job) => runWorker(job)));
  clearInterval(ticker);
  const list = [...findings.values()];
  return { code: 0, status: `${statusLine()} in ${Math.round((Date.now() - started) / 1000)} s`, findings: list };
}

// ---- Entry ----------------------------------------------------------------------------

const isMain = process.argv[1] && path.resolve(process.argv[1]) === SELF;
if (isMain && process.argv[2] === "--worker") {
  process.once("message", (config) => {
    worker(config).catch((error) => {
      console.error(error?.stack ?? error);
      process.exit(3);
    });
  });
} else if (isMain && process.argv[2] === "--replay") {
  const [addon, ...paths] = process.argv.slice(3);
  if (!addon || paths.length === 0) {
    console.error("usage: node fuzz/reader_fuzzer.mjs --replay ADDON PATH...");
    process.exit(2);
  }
  process.exitCode = replay(path.resolve(addon), paths) === 0 ? 0 : 1;
} else if (isMain) {
  console.error("usage: node fuzz/reader_fuzzer.mjs --replay ADDON PATH... (the session runs from fuzz/run.mjs)");
  process.exit(2);
}
