// A suite's snapshot: its totals first, then each cause of failure with
// its count and the written reason it is left as it is, each followed by
// its failing cases, one sorted line each with the first difference or
// error; or, for a report of exceptions, its summary and each exception
// under its reason. Nothing in it depends on time or on the machine, so any
// change of conformance shows as a change of a committed file.

// results: one { group, status: "pass" | "fail" | "skip", tag, skip, cause,
// detail } per case; cases give each its `id`.
// suite: { title, groups: { group: "what a pass is" }, known: { cause: reason } }
export function summarise(suite, cases, results) {
  const groups = new Map();
  for (const name of Object.keys(suite.groups ?? {})) groups.set(name, newCounts());
  const causes = new Map();
  cases.forEach((c, i) => {
    const r = results[i];
    if (!groups.has(r.group)) groups.set(r.group, newCounts());
    const counts = groups.get(r.group);
    if (r.status === "skip") {
      counts.skipped.set(r.skip, (counts.skipped.get(r.skip) ?? 0) + 1);
      return;
    }
    counts.total++;
    if (r.status === "pass") {
      counts.pass++;
      if (r.tag) counts.tags.set(r.tag, (counts.tags.get(r.tag) ?? 0) + 1);
      return;
    }
    if (!causes.has(r.cause)) causes.set(r.cause, []);
    causes.get(r.cause).push(r.detail ? `${c.id}  ${r.detail}` : c.id);
  });

  const totals = [];
  for (const [name, counts] of groups) {
    if (counts.total === 0 && counts.skipped.size === 0) continue;
    const pct = counts.total ? ((100 * counts.pass) / counts.total).toFixed(2) : "-";
    let line = `${name}: ${counts.pass} of ${counts.total} ${suite.groups?.[name] ?? "pass"} (${pct}%)`;
    if (counts.tags.size) line += `: ${listed(counts.tags)}`;
    if (counts.skipped.size) line += `; not compared: ${listed(counts.skipped)}`;
    totals.push({ name, line, pass: counts.pass, total: counts.total });
  }
  const lines = [suite.title, ...totals.map((t) => t.line)];
  const failures = [...causes.values()].reduce((n, list) => n + list.length, 0);
  lines.push(`${failures} failing in ${causes.size} cause${causes.size === 1 ? "" : "s"}`, "");
  for (const cause of [...causes.keys()].sort()) {
    const list = causes.get(cause).sort();
    lines.push(`## ${cause} (${list.length})`);
    lines.push(`   ${explain(suite.known ?? {}, cause) ?? "NEW: not yet explained"}`);
    for (const entry of list) lines.push(`  ${entry}`);
    lines.push("");
  }
  return { text: lines.join("\n"), totals, failures, causes: causes.size };
}

function newCounts() {
  return { pass: 0, total: 0, tags: new Map(), skipped: new Map() };
}

function listed(map) {
  return [...map].sort((a, b) => b[1] - a[1] || a[0].localeCompare(b[0])).map(([k, n]) => `${n} ${k}`).join(", ");
}

// A cause is explained by its own entry, or by the entry of the text before
// its first colon (the node type and key of an ESTree difference).
export function explain(known, cause) {
  return known[cause] ?? known[cause.split(":")[0]] ?? null;
}

// The lines that one text has and the other has not, as a short listing:
// what a changed snapshot prints.
export function changedLines(before, after, limit = 40) {
  const lines = (text) => (text === "" ? [] : text.split("\n"));
  const only = (from, other) => {
    const left = new Map();
    for (const line of lines(other)) left.set(line, (left.get(line) ?? 0) + 1);
    const out = [];
    for (const line of lines(from)) {
      if ((left.get(line) ?? 0) > 0) left.set(line, left.get(line) - 1);
      else out.push(line);
    }
    return out;
  };
  const out = [...only(before, after).map((l) => `- ${l}`), ...only(after, before).map((l) => `+ ${l}`)];
  const shown = out.slice(0, limit);
  if (out.length > limit) shown.push(`... and ${out.length - limit} more changed lines`);
  return shown;
}

// The snapshot of a report of exceptions: the summary lines, then the
// exceptions (pairs of case and reason, listed by case) grouped under their
// reasons, the reasons in the order they first appear or, with
// `sortReasons`, sorted.
export function reasonSnapshot(summary, exceptions, { sortReasons = false } = {}) {
  exceptions.sort((a, b) => a[0].localeCompare(b[0]));
  const byReason = new Map();
  for (const [name, reason] of exceptions) {
    if (!byReason.has(reason)) byReason.set(reason, []);
    byReason.get(reason).push(name);
  }
  const groups = [...byReason];
  if (sortReasons) groups.sort((a, b) => a[0].localeCompare(b[0]));
  const text = [...summary, "", `${exceptions.length} exceptions, by reason:`, ""];
  for (const [reason, names] of groups) {
    text.push(`## ${reason} (${names.length})`);
    for (const name of names) text.push(`  ${name}`);
    text.push("");
  }
  return text.join("\n");
}
