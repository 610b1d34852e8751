// Runs conformance cases in a few worker processes (one per core), in
// batches. A process that dies or stops answering takes only its batch
// with it: the batch runs again one case at a time in fresh processes, and
// the case that kills or stalls one is reported as a crash or a hang.
import { fork } from "node:child_process";
import { availableParallelism } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const WORKER = path.join(path.dirname(fileURLToPath(import.meta.url)), "worker.mjs");
const BATCH = 64;
// Generous: a batch of the largest real files with the slowest reference
// takes seconds, not minutes.
const BATCH_TIMEOUT_MS = 300_000;
const CASE_TIMEOUT_MS = 120_000;

// cases: plain objects, each with `suite` (the module under suites/ whose
// check runs it). Returns one result per case, in order.
export async function runCases(cases, { workers = availableParallelism(), onBatch } = {}) {
  const results = new Array(cases.length);
  const queue = [];
  for (let i = 0; i < cases.length; i += BATCH) {
    queue.push({ indices: Array.from({ length: Math.min(BATCH, cases.length - i) }, (_, k) => i + k), alone: false });
  }
  let done = 0;

  function spawnWorker() {
    const proc = fork(WORKER, [], { stdio: ["ignore", "ignore", "pipe", "ipc"], serialization: "advanced" });
    proc.stderr.setEncoding("utf8");
    proc.stderrText = "";
    proc.stderr.on("data", (text) => {
      proc.stderrText = (proc.stderrText + text).slice(-2000);
    });
    return proc;
  }

  // One batch on one process: resolves with the results, or with null when
  // the process died or stalled (then it is gone).
  function send(proc, batch) {
    return new Promise((resolve) => {
      const timeout = setTimeout(() => {
        proc.kill("SIGKILL");
      }, batch.alone ? CASE_TIMEOUT_MS : BATCH_TIMEOUT_MS);
      const onMessage = (message) => {
        clearTimeout(timeout);
        proc.off("exit", onExit);
        proc.off("message", onMessage);
        resolve(message.results);
      };
      const onExit = (code, signal) => {
        clearTimeout(timeout);
        proc.off("message", onMessage);
        resolve({ died: true, code, signal, timedOut: signal === "SIGKILL" });
      };
      proc.on("message", onMessage);
      proc.once("exit", onExit);
      proc.send({ cases: batch.indices.map((i) => cases[i]) });
    });
  }

  async function lane() {
    let proc = spawnWorker();
    while (queue.length > 0) {
      const batch = queue.shift();
      const answer = await send(proc, batch);
      if (Array.isArray(answer)) {
        batch.indices.forEach((index, k) => (results[index] = answer[k]));
        done += batch.indices.length;
        onBatch?.(done, cases.length);
        continue;
      }
      if (batch.alone) {
        const c = cases[batch.indices[0]];
        const how = answer.timedOut ? "hang" : "crash";
        const detail = answer.timedOut ? `no answer in ${CASE_TIMEOUT_MS / 1000} s`
          : `worker exited (${answer.signal ?? `code ${answer.code}`}) ${lastLine(proc.stderrText)}`.trim();
        results[batch.indices[0]] = { group: c.group ?? "cases", status: "fail", cause: how, detail };
        done++;
      } else {
        // Find the case that did it: each of the batch on its own.
        queue.unshift(...batch.indices.map((index) => ({ indices: [index], alone: true })));
      }
      proc = spawnWorker();
    }
    proc.kill();
  }

  const lanes = Math.max(1, Math.min(workers, queue.length));
  await Promise.all(Array.from({ length: lanes }, lane));
  return results;
}

function lastLine(text) {
  const lines = text.trim().split("\n");
  return lines[lines.length - 1]?.slice(0, 200) ?? "";
}
