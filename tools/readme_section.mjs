// Writes a generated section of README.md: the lines between
// `<!-- NAME:begin -->` and `<!-- NAME:end -->`, headed by the date and the
// machine's core count. With `onlyWhenChanged` the section keeps its old
// date while its body is the same, so a rerun with equal results leaves the
// file as it was.
import { readFileSync, writeFileSync } from "node:fs";
import { availableParallelism } from "node:os";

export function writeSection(file, name, body, { heading, onlyWhenChanged = false } = {}) {
  const text = readFileSync(file, "utf8");
  const begin = `<!-- ${name}:begin -->`;
  const end = `<!-- ${name}:end -->`;
  const from = text.indexOf(begin);
  const to = text.indexOf(end);
  if (from < 0 || to < from) throw new Error(`${file} has no ${begin} ... ${end} section`);
  const old = text.slice(from + begin.length, to).split("\n").slice(3, -1);
  if (onlyWhenChanged && old.join("\n") === body.join("\n")) return false;
  const date = new Date().toISOString().slice(0, 10);
  const stamp = `${heading ? `${heading}, ` : ""}${date}, ${availableParallelism()} cores:`;
  const section = [begin, stamp, "", ...body, end].join("\n");
  writeFileSync(file, text.slice(0, from) + section + text.slice(to + end.length));
  return true;
}
