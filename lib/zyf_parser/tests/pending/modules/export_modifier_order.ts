declare export function f(): void;
abstract export class C {}
