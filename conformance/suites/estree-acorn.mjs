// The js-flavour ESTree of every compared source equals acorn's tree.
import { compare, estreeCases, KNOWN } from "../estree.mjs";

export const title = "ESTree (js flavour) against acorn and acorn-jsx";
export const label = "ESTree = acorn";
export const snapshot = "estree-acorn.txt";
export const groups = { test262: "equal", babel: "equal", npm: "equal" };
export const known = KNOWN;
export const cases = ({ filter }) => estreeCases("estree-acorn", "acorn", filter);
export const check = compare;
