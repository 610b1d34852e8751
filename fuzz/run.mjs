// The fuzzing session of `make fuzz`: runs each fuzz target for a number of
// seconds with parallel jobs, then classifies what it found, keeps the
// smallest input of each new kind of fault, minimised, in fuzz/pending/, and
// fails when anything was found. `--promote` replays the pending inputs and
// moves those that pass now to fuzz/regressions/, where `make test` runs them.
//
//   node fuzz/run.mjs [--build DIR] [--out DIR] [--seconds N] [--jobs N]
//                     [--max-len BYTES] [TARGET...]
//   node fuzz/run.mjs --promote [--build DIR] [TARGET...]
//
// DIR of --build holds the fuzzers (bin/zyf-fuzz-TARGET, default build-fuzz);
// --out is the working folder (default build/fuzz): seeds/, the corpus of
// each target, the logs and the raw findings. The targets are parse, lex,
// pipeline and roads (libFuzzer), and reader (reader_fuzzer.mjs, in Node
// over the addon that --addon names, default build/lib/zyf.node).
import { spawn, spawnSync } from "node:child_process";
import { createHash } from "node:crypto";
import {
  appendFileSync, existsSync, mkdirSync, readFileSync, readdirSync, renameSync, statSync,
  writeFileSync, createWriteStream,
} from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { fuzzReader, inputFiles, replayOne } from "./reader_fuzzer.mjs";
import { writeSeeds } from "./seeds.mjs";

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const PENDING = path.join(ROOT, "fuzz/pending");
const REGRESSIONS = path.join(ROOT, "fuzz/regressions");
const NOTES = path.join(PENDING, "README.md");
const DICTIONARY = path.join(ROOT, "fuzz/syntax.dict");
const TARGETS = ["parse", "lex", "pipeline", "roads", "reader"];

// The seconds each input has, per target. Under the sanitizers our code
// runs about ten times slower than optimised. The parser and the lexer get
// one second. The targets that also draw code frames get ten: an input
// whose errors fill the frame budget (FrameBudget, 64 MiB a parse) makes
// them write up to three such sets of frames and check each, 1 to 3 s
// under the sanitizers, though 0.05 to 0.15 s optimised, which the
// regressions' replay still holds to one second of processor time. The
// arena of one parse stops at 100 MiB inside the targets (pipeline.h); the
// RSS limit catches the heap growing besides it, above what a fuzzer takes
// by itself with its corpus and the sanitizers' quarantine (300 to 400 MB).
const TIMEOUT_SECONDS = { parse: 1, lex: 1, pipeline: 10, roads: 10 };
const RSS_LIMIT_MB = 1024;

// The seconds of the fuzzer binary `bin` (zyf-fuzz-TARGET).
const timeoutOf = (bin) => TIMEOUT_SECONDS[path.basename(bin).replace(/^zyf-fuzz-/, "")] ?? 1;

function parseArgs(argv) {
  const args = { build: "build-fuzz", out: "build/fuzz", addon: "build/lib/zyf.node", seconds: 600, jobs: 2,
                 maxLen: 65536, promote: false, targets: [] };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    if (a === "--build") args.build = argv[++i];
    else if (a === "--out") args.out = argv[++i];
    else if (a === "--addon") args.addon = path.resolve(argv[++i]);
    else if (a === "--seconds") args.seconds = Number(argv[++i]);
    else if (a === "--jobs") args.jobs = Number(argv[++i]);
    else if (a === "--max-len") args.maxLen = Number(argv[++i]);
    else if (a === "--promote") args.promote = true;
    else if (TARGETS.includes(a)) args.targets.push(a);
    else throw new Error(`unknown argument ${a}`);
  }
  if (args.targets.length === 0) args.targets = TARGETS;
  args.addon = path.resolve(args.addon);
  if (!(args.seconds > 0) || !(args.jobs >= 1)) throw new Error("--seconds and --jobs must be positive");
  return args;
}

// The limits of every run; a run over given files takes them whole.
function limits(args, bin, { whole = false } = {}) {
  const flags = [`-timeout=${timeoutOf(bin)}`, `-rss_limit_mb=${RSS_LIMIT_MB}`];
  if (!whole) flags.push(`-max_len=${args.maxLen}`);
  return flags;
}

function files(dir) {
  if (!existsSync(dir)) return [];
  return readdirSync(dir).filter((n) => !n.startsWith(".") && n !== "README.md")
    .map((n) => path.join(dir, n)).filter((f) => statSync(f).isFile());
}

// ---- What a finding is ------------------------------------------------------

// The zyf functions of the stack traces in `log`, innermost first, without
// the helpers that every abort or allocation passes through.
function zyfFrames(log) {
  const frames = [];
  for (const line of log.split("\n")) {
    const m = /^\s+#\d+ 0x[0-9a-f]+ in (.*)$/.exec(line);
    if (!m) continue;
    const name = m[1].replaceAll("(anonymous namespace)::", "").split("(")[0].trim();
    if (!name.startsWith("zyf::") || /^zyf::(zyf_abort|abort_allocation_failed|fuzz::|Allocator::|ArenaVec|ArenaBox|StringBuilder)/.test(name)) continue;
    frames.push(name);
  }
  return frames;
}

// The function that recurs most often in `frames` (a recursion or a
// speculation that repeats), the innermost one on a tie.
function mostRepeated(frames) {
  const counts = new Map();
  for (const f of frames) counts.set(f, (counts.get(f) ?? 0) + 1);
  let best = null;
  for (const f of frames) if (best === null || counts.get(f) > counts.get(best)) best = f;
  return best;
}

// The parser's speculation: where slow inputs spend their time redoing work.
const SPECULATION = /try_parse|lookahead|speculat|rewind|checkpoint|is_start_of|_maybe/;

// For a slow input: the speculating function that recurs most often in the
// stack sampled while it ran, else the most recurring function.
function slowestPlace(frames) {
  return mostRepeated(frames.filter((f) => SPECULATION.test(f))) ?? mostRepeated(frames);
}

// What the output of a run over one input shows: { kind, summary }, or
// null when the run passed. The summary names the fault and the function
// it is in; inputs with the same summary are one finding.
function classify(status, log, seconds) {
  const frames = zyfFrames(log);
  const where = (name) => (name ? ` in ${name}` : "");
  let m;
  if (/ERROR: AddressSanitizer: stack-overflow/.test(log)) {
    return { kind: "stack-overflow", summary: `stack overflow${where(mostRepeated(frames))}` };
  }
  if ((m = /ERROR: AddressSanitizer: ([\w-]+)/.exec(log))) {
    return { kind: "asan", summary: `${m[1]}${where(frames[0])}` };
  }
  if ((m = /runtime error: (.*)/.exec(log))) {
    return { kind: "ub", summary: `undefined behaviour: ${m[1].replace(/0x[0-9a-f]+/g, "ADDR")}${where(frames[0])}` };
  }
  if (/ERROR: LeakSanitizer/.test(log)) return { kind: "leak", summary: `leak${where(frames[0])}` };
  if (/ERROR: libFuzzer: timeout/.test(log)) {
    const slow = log.split("zyf-fuzz: the input has run for")[1] ?? "";
    return { kind: "timeout", summary: `over ${seconds} s${where(slowestPlace(zyfFrames(slow)))}` };
  }
  if ((m = /ERROR: libFuzzer: out-of-memory \(malloc\((\d+)\)\)/.exec(log))) {
    return { kind: "oom", summary: `one allocation past ${RSS_LIMIT_MB} MB${where(frames[0])}` };
  }
  if (/ERROR: libFuzzer: out-of-memory/.test(log)) {
    return { kind: "oom", summary: `over ${RSS_LIMIT_MB} MB of memory` };
  }
  if (/^out of memory$/m.test(log)) {
    return { kind: "arena-limit", summary: `arena past 100 MiB${where(slowestPlace(frames))}` };
  }
  if ((m = /^(assertion failed: .*)$/m.exec(log))) return { kind: "assert", summary: `${m[1]}${where(frames[0])}` };
  if ((m = /^fault: (.*?)(?: at \[\d+, \d+\))?$/m.exec(log))) {
    return { kind: "fault", summary: `${m[1]}${where(frames[0])}` };
  }
  if (status !== 0) return { kind: "crash", summary: `crash${where(frames[0])}` };
  return null;
}

// What replaying the one input `file` under `target` shows: { kind,
// summary } or null when it passes.
function replayKept(target, bin, args, file) {
  if (target === "reader") return replayOne(args.addon, file);
  const run = runOne(bin, args, file);
  return classify(run.status, run.log, timeoutOf(bin));
}

// Runs the fuzzer over the one input `file`.
function runOne(bin, args, file) {
  const r = spawnSync(bin, [...limits(args, bin, { whole: true }), file],
    { encoding: "utf8", timeout: 120_000, maxBuffer: 64 << 20 });
  return { status: r.status ?? 1, log: `${r.stdout ?? ""}${r.stderr ?? ""}` };
}

// The options the first byte of `file` chooses and the source's size.
function describe(bin, file) {
  const replay = path.join(path.dirname(bin), "zyf-fuzz-replay");
  const r = spawnSync(replay, ["--options", file], { encoding: "utf8", timeout: 60_000 });
  const m = /: (.*)\n/.exec(r.stdout ?? "");
  return m ? m[1] : "options unknown";
}

// ---- A session ----------------------------------------------------------------

function ensureSeeds(args) {
  const seeds = path.join(args.out, "seeds");
  const stamp = path.join(args.out, "seeds.stamp");
  if (!existsSync(stamp)) {
    const n = writeSeeds(seeds, args.maxLen);
    writeFileSync(stamp, `${n}\n`);
    console.log(`fuzz: ${n} seed inputs in ${seeds}`);
  }
  return seeds;
}

// The first run of a target merges the seeds into its corpus, keeping the
// inputs that add coverage; later runs start from that corpus.
function ensureCorpus(args, target, bin, seeds) {
  const corpus = path.join(args.out, "corpus", target);
  const stamp = path.join(args.out, "corpus", `${target}.merged`);
  mkdirSync(corpus, { recursive: true });
  if (existsSync(stamp)) return corpus;
  console.log(`fuzz ${target}: merging the seeds into ${corpus} (once)`);
  mkdirSync(path.join(args.out, "merge-artifacts"), { recursive: true });
  const log = path.join(args.out, "logs", `${target}-merge.log`);
  const inputs = [corpus, seeds];
  if (existsSync(path.join(REGRESSIONS, target))) inputs.push(path.join(REGRESSIONS, target));
  // Seeds that crash are left out of the corpus; their artifacts go apart.
  const r = spawnSync(bin, ["-merge=1", ...limits(args, bin),
    `-artifact_prefix=${path.join(args.out, "merge-artifacts")}/`, ...inputs],
  { stdio: ["ignore", "ignore", "pipe"], maxBuffer: 1 << 30 });
  writeFileSync(log, r.stderr ?? "");
  if (r.status !== 0) throw new Error(`merging the seeds failed; see ${log}`);
  writeFileSync(stamp, "");
  return corpus;
}

// The last status line of a fork-mode run: executions, coverage, corpus.
function lastStatus(log) {
  const lines = log.split("\n").filter((l) => /^#\d+: cov: /.test(l));
  return lines.at(-1) ?? "";
}

function fuzzTarget(args, target, bin, corpus, artifacts, logFile) {
  const flags = [`-fork=${args.jobs}`, "-ignore_crashes=1", "-ignore_timeouts=1", "-ignore_ooms=1",
    `-max_total_time=${args.seconds}`, ...limits(args, bin), `-dict=${DICTIONARY}`,
    `-artifact_prefix=${artifacts}/`, corpus];
  if (existsSync(path.join(REGRESSIONS, target))) flags.push(path.join(REGRESSIONS, target));
  console.log(`fuzz ${target}: ${args.seconds} s with ${args.jobs} jobs; log in ${logFile}`);
  return new Promise((resolve) => {
    const out = createWriteStream(logFile);
    const child = spawn(bin, flags, { stdio: ["ignore", "pipe", "pipe"] });
    let text = "";
    let shown = Date.now();
    const take = (chunk) => {
      out.write(chunk);
      text += chunk.toString("utf8");
      if (text.length > 1 << 24) text = text.slice(-(1 << 23));
      if (Date.now() - shown > 60_000) {
        shown = Date.now();
        const s = lastStatus(text);
        if (s) console.log(`fuzz ${target}: ${s}`);
      }
    };
    child.stdout.on("data", take);
    child.stderr.on("data", take);
    child.on("close", (code) => {
      out.end();
      resolve({ code, status: lastStatus(text) });
    });
  });
}

function readNotes() {
  return existsSync(NOTES) ? readFileSync(NOTES, "utf8") : "";
}

// Classifies the raw findings of a run, minimises one input per new kind
// of fault and keeps it in pending/. Returns the findings.
function collect(args, target, bin, artifacts) {
  const groups = new Map();
  for (const file of files(artifacts)) {
    const run = runOne(bin, args, file);
    const found = classify(run.status, run.log, timeoutOf(bin)) ??
      { kind: "flaky", summary: `${path.basename(file).split("-")[0]} that did not recur` };
    const size = statSync(file).size;
    const group = groups.get(found.summary);
    if (!group) groups.set(found.summary, { ...found, file, size, count: 1 });
    else {
      group.count++;
      if (size < group.size) Object.assign(group, { file, size });
    }
  }
  const findings = [];
  for (const g of groups.values()) {
    const known = readNotes().includes(g.summary);
    let input = g.file;
    if (!known && g.kind !== "flaky") {
      const minimised = path.join(artifacts, `minimised-${path.basename(g.file)}`);
      spawnSync(bin, ["-minimize_crash=1", "-max_total_time=60", ...limits(args, bin, { whole: true }),
        `-exact_artifact_path=${minimised}`, g.file], { stdio: "ignore", timeout: 600_000 });
      // Minimising may wander to another fault; the input kept shows this one.
      if (existsSync(minimised)) {
        const again = runOne(bin, args, minimised);
        if (classify(again.status, again.log, timeoutOf(bin))?.summary === g.summary) input = minimised;
      }
      g.kept = keepPending(target, g.kind, readFileSync(input), g.summary,
        (file) => describe(bin, file));
    }
    findings.push({ ...g, known });
  }
  return findings;
}

// Keeps `bytes` in pending/TARGET/ with a line in the notes; `describe`
// gives the options of the kept file. Returns its path in the repository.
function keepPending(target, kind, bytes, summary, describeFile) {
  const name = `${kind}-${createHash("sha1").update(bytes).digest("hex").slice(0, 16)}`;
  const file = path.join(PENDING, target, name);
  mkdirSync(path.join(PENDING, target), { recursive: true });
  writeFileSync(file, bytes);
  if (!existsSync(NOTES)) writeFileSync(NOTES, NOTES_HEADER);
  appendFileSync(NOTES, `- \`${target}/${name}\`: ${summary} (${describeFile(file)})\n`);
  return `fuzz/pending/${target}/${name}`;
}

const NOTES_HEADER = `# Open findings of the fuzzers

Inputs that still fail, one line each on what they show; \`make test\` does
not run them. Once a fault is fixed, \`make fuzz-promote\` moves the inputs
that pass to ../regressions/, where \`make test\` runs them from then on.

`;

// The committed inputs under the fuzzer itself: a regression input that
// fails again is a finding (the corpus merge would drop it silently), and
// a pending one that passes is ready for --promote.
function checkKept(args, target, bin) {
  const regressed = [];
  const fixed = [];
  for (const file of files(path.join(REGRESSIONS, target))) {
    const found = replayKept(target, bin, args, file);
    if (found) regressed.push({ ...found, file, count: 1, known: false, regressed: true });
  }
  for (const file of files(path.join(PENDING, target))) {
    if (!replayKept(target, bin, args, file)) fixed.push(path.relative(ROOT, file));
  }
  return { regressed, fixed };
}

// The reader target: its own corpus, the corpus of the road targets (or
// the seeds when they have none yet) and its regressions, mutated by
// reader_fuzzer.mjs's workers.
async function readerSession(args, seeds, stamp) {
  if (!existsSync(args.addon)) throw new Error(`${args.addon} is missing; build it with make build`);
  const kept = checkKept(args, "reader", null);
  const corpus = path.join(args.out, "corpus", "reader");
  const inputs = [corpus, path.join(REGRESSIONS, "reader")];
  const others = ["roads", "pipeline"].map((t) => path.join(args.out, "corpus", t)).filter((d) => files(d).length > 0);
  inputs.push(...(others.length > 0 ? others : [seeds]));
  console.log(`fuzz reader: ${args.seconds} s with ${args.jobs} jobs over ${args.addon}`);
  const run = await fuzzReader({
    addon: args.addon, inputs, corpus, work: path.join(args.out, "reader", stamp), seconds: args.seconds,
    jobs: args.jobs, maxLen: args.maxLen, log: (line) => console.log(line),
    keep: (kind, bytes, summary, description) => (readNotes().includes(summary) ? null
      : keepPending("reader", kind, bytes, summary, () => description)),
  });
  return { run, findings: [...kept.regressed, ...run.findings], fixed: kept.fixed, corpus: inputFiles(corpus).length };
}

async function session(args) {
  const seeds = ensureSeeds(args);
  mkdirSync(path.join(args.out, "logs"), { recursive: true });
  const stamp = new Date().toISOString().replace(/[:.]/g, "-");
  let failed = false;
  const summary = [];
  for (const target of args.targets) {
    if (target === "reader") {
      const { run, findings, fixed, corpus } = await readerSession(args, seeds, stamp);
      if (findings.length > 0) failed = true;
      summary.push({ target, run, findings, fixed, corpus });
      continue;
    }
    const bin = path.resolve(args.build, "bin", `zyf-fuzz-${target}`);
    if (!existsSync(bin)) throw new Error(`${bin} is missing; build it with make fuzz`);
    const kept = checkKept(args, target, bin);
    const corpus = ensureCorpus(args, target, bin, seeds);
    const artifacts = path.join(args.out, "artifacts", target, stamp);
    mkdirSync(artifacts, { recursive: true });
    const logFile = path.join(args.out, "logs", `${target}-${stamp}.log`);
    const run = await fuzzTarget(args, target, bin, corpus, artifacts, logFile);
    const findings = [...kept.regressed, ...collect(args, target, bin, artifacts)];
    if (findings.length > 0 || run.code !== 0) failed = true;
    summary.push({ target, run, findings, fixed: kept.fixed, corpus: files(corpus).length });
  }
  console.log("\nfuzz: summary");
  for (const { target, run, findings, fixed, corpus } of summary) {
    console.log(`  ${target}: ${run.status || "no status line"} (corpus ${corpus} inputs, exit ${run.code})`);
    for (const f of findings) {
      const where = f.regressed ? `a regression input fails again: ${path.relative(ROOT, f.file)}`
        : f.kept ? `kept as ${f.kept}` : f.known ? "known, in fuzz/pending/README.md" : `raw input ${f.file}`;
      console.log(`    ${f.summary}: ${f.count} input(s), ${where}`);
    }
    if (findings.length === 0) console.log("    no findings");
    for (const f of fixed) console.log(`    passes now (make fuzz-promote): ${f}`);
  }
  return failed ? 1 : 0;
}

const REGRESSION_NOTES = path.join(REGRESSIONS, "README.md");
const REGRESSION_NOTES_HEADER = `# Fuzz regressions

Inputs that once failed under the fuzzers and pass now, one line each on
what they showed. Each file under a target's folder is a test of
\`make test\` (fuzz_regression.TARGET.NAME), and \`make fuzz\` replays them
under the fuzzers before it fuzzes.

`;

// Moves every pending input that passes now to regressions/, with its note.
function promote(args) {
  let notes = readNotes();
  let moved = 0;
  for (const target of args.targets) {
    const bin = path.resolve(args.build, "bin", `zyf-fuzz-${target}`);
    if (target !== "reader" && !existsSync(bin)) throw new Error(`${bin} is missing; build it with make fuzz-build`);
    for (const file of files(path.join(PENDING, target))) {
      const name = path.basename(file);
      if (replayKept(target, bin, args, file)) {
        console.log(`still fails: ${target}/${name}`);
        continue;
      }
      mkdirSync(path.join(REGRESSIONS, target), { recursive: true });
      renameSync(file, path.join(REGRESSIONS, target, name));
      const key = `\`${target}/${name}\``;
      const note = notes.split("\n").find((l) => l.includes(key));
      notes = notes.split("\n").filter((l) => !l.includes(key)).join("\n");
      if (!existsSync(REGRESSION_NOTES)) writeFileSync(REGRESSION_NOTES, REGRESSION_NOTES_HEADER);
      appendFileSync(REGRESSION_NOTES, `${note ?? `- ${key}: no note.`}\n`);
      console.log(`fixed: ${target}/${name} -> fuzz/regressions/${target}/`);
      moved++;
    }
  }
  if (existsSync(NOTES)) writeFileSync(NOTES, notes);
  console.log(`${moved} input(s) moved to fuzz/regressions/`);
  return 0;
}

const args = parseArgs(process.argv.slice(2));
process.exitCode = args.promote ? promote(args) : await session(args);
