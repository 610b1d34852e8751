// The ts-flavour ESTree of every compared source equals
// @typescript-eslint/typescript-estree's tree.
import { compare, estreeCases, KNOWN } from "../estree.mjs";

export const title = "ESTree (ts flavour) against @typescript-eslint/typescript-estree";
export const label = "ESTree = typescript-estree";
export const snapshot = "estree-typescript-estree.txt";
export const groups = { test262: "equal", babel: "equal", npm: "equal" };
export const known = KNOWN;
export const cases = ({ filter }) => estreeCases("estree-typescript-estree", "typescript-estree", filter);
export const check = compare;
