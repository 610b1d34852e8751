import x from 'x';
export var a = 1, { b, c: [d, , ...e] = [] } = o;
export let g;
export const { h: { i = 1 }, ...j } = o;
export function k() {}
export class L {}
export { x };
