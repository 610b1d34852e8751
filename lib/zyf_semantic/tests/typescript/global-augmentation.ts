// Outside an ambient context, a global augmentation is declared.
export {};
declare global { var a: number; }
global { var b: number; }
declare namespace N { global { var c: number; } }
