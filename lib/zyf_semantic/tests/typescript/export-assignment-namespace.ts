// In a namespace the compiler forbids `export =` altogether (TS1063); we
// report it beside the namespace's other exports.
declare namespace N {
  export = a;
  export const b: number;
}
declare namespace M.O {
  export = a;
  export const b: number;
}
declare const a: number;
