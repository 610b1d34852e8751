// `export =` stands alone among a module's exports.
export = a;
export const b = 1;
export default c;
declare const a: number;
declare const c: number;
