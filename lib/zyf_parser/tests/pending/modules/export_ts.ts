export type { A, B as C } from 'types';
export type { D };
export { type E, F };
export type { type G };
export type * from 'all-types';
export type * as T from 'ns-types';
export declare const x: number;
export type Alias = 1;
export interface I {}
export enum En {}
export declare function f(): void;
export namespace N {}
export declare module M {}
export import H = N;
declare module 'ambient' {
  import y from 'y';
  export { y };
}
