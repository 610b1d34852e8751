// A namespace forbids `export =` altogether (TS1063), not only beside its
// other exports (TS2309).
declare namespace N {
  export = a;
  export const b: number;
}
declare namespace M.O {
  export = a;
  export const b: number;
}
declare const a: number;
