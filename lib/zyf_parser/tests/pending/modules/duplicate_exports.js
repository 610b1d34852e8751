export { a };
export { a };
export { b as a };
export { x as default };
export default 1;
export * as c from 'm';
export { c };
