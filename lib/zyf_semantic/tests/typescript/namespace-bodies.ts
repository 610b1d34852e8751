// A namespace body imports no module and exports only its own declarations;
// the body of an ambient module is a module's.
declare const x: number;
namespace N {
  import "a";
  import * as ns from "b";
  import y = require("c");
  import z = M.z;
  export * from "d";
  export { x } from "e";
  export type { T } from "f";
  export { x as w };
  export /* c */ default interface I {}
  export as namespace G;
  export const v = 1;
}
namespace M {
  export = x;
  export declare const z: number;
}
declare module "m" {
  import "a";
  export * from "d";
  namespace O {
    import q = require("c");
  }
}
export as namespace Top;
declare namespace D {
  export { x };
  export { x as u } from "g";
  namespace E {
    export { x };
  }
}
