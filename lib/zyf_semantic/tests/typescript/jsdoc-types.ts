// JSDoc's ? and ! are not TypeScript types.
let a: ?string;
let b: string?;
let c: !number;
let d: number!;
