// Runs zyf-dump --batch over many files in parallel processes and returns one
// result per file. A process that dies part-way (a crash) marks the file it
// was on as "crash" and the rest of its list runs in a fresh process.
import { spawn } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { cpus } from "node:os";
import path from "node:path";

// jobs: [{ path, args: ["--source-type", "module", ...] }]
// Returns a Map from path to { status: "ok" | "error" | "crash" | "unreadable" | "usage",
// message, span }.
export async function runBatch(dump, jobs, tmpDir) {
  mkdirSync(tmpDir, { recursive: true });
  const workers = Math.max(1, cpus().length);
  const chunkCount = Math.min(jobs.length, workers * 4);
  const chunks = Array.from({ length: chunkCount }, () => []);
  jobs.forEach((job, i) => chunks[i % chunkCount].push(job));
  const results = new Map();
  let next = 0;
  let listId = 0;
  async function worker() {
    while (next < chunks.length) {
      let pending = chunks[next++];
      while (pending.length > 0) {
        const listFile = path.join(tmpDir, `list-${listId++}.txt`);
        const done = await runList(dump, pending, listFile, results);
        if (done < pending.length) {
          const crashed = pending[done];
          results.set(crashed.path, { status: "crash", message: "zyf-dump did not finish this file" });
          pending = pending.slice(done + 1);
        } else {
          pending = [];
        }
      }
    }
  }
  await Promise.all(Array.from({ length: workers }, worker));
  return results;
}

function runList(dump, jobs, listFile, results) {
  writeFileSync(listFile, jobs.map((j) => `${j.args.join(" ")}\t${j.path}\n`).join(""));
  return new Promise((resolve) => {
    const child = spawn(dump, ["--batch", listFile], { stdio: ["ignore", "pipe", "ignore"] });
    let buffered = "";
    let done = 0;
    const take = (line) => {
      if (line === "") return;
      const [status, file, message, span] = line.split("\t");
      results.set(file, { status, message, span });
      done++;
    };
    child.stdout.setEncoding("utf8");
    child.stdout.on("data", (data) => {
      buffered += data;
      const lines = buffered.split("\n");
      buffered = lines.pop();
      lines.forEach(take);
    });
    child.on("close", () => {
      // A partial last line means the process died while writing it.
      resolve(done);
    });
    child.on("error", () => resolve(done));
  });
}
