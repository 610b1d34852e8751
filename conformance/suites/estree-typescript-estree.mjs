// The ts-flavour ESTree of every compared source equals
// @typescript-eslint/typescript-estree's tree: the sources the acorn suite
// compares, and the TypeScript corpora (typescript_corpora.mjs), which also
// check the grammar and the js flavour and have a snapshot of their own.
import { compare, estreeCases, KNOWN } from "../estree.mjs";
import { summarise } from "../snapshot.mjs";
import { compareTypescript, SNAPSHOT, typescriptCases, typescriptReport } from "../typescript_corpora.mjs";

export const title = "ESTree (ts flavour) against @typescript-eslint/typescript-estree";
export const label = "ESTree = typescript-estree";
export const snapshot = "estree-typescript-estree.txt";
export const groups = { test262: "equal", babel: "equal", npm: "equal" };
export const known = KNOWN;

export const cases = ({ filter }) => [
  ...estreeCases("estree-typescript-estree", "typescript-estree", filter),
  ...typescriptCases("estree-typescript-estree", filter),
];

export const check = (c) => (c.corpus ? compareTypescript(c) : compare(c));

export function report(cases, results) {
  const split = (corpus) => {
    const keep = cases.map((c, i) => i).filter((i) => Boolean(cases[i].corpus) === corpus);
    return [keep.map((i) => cases[i]), keep.map((i) => results[i])];
  };
  const suite = { title, label, groups, known };
  const corpora = typescriptReport(...split(true));
  return [
    { snapshot, ...summarise(suite, ...split(false)) },
    { snapshot: SNAPSHOT, label: `${label}, TypeScript corpora: equal`, ...corpora },
  ];
}
