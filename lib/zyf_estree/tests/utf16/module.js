import ü, { é as ë } from "módulé€";
export { ë as "😀" };
export const 𝑎 = "€";
export default function ƒ() { return ü; }
