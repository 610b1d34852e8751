// `export =` with no other export, beside a bare `export {}`.
export = a;
export {};
declare const a: number;
