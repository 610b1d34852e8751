// A required parameter may not follow an optional one; one with a default
// value may.
function f(a?: number, b: number) {}
function g(a?: number, b = 1, c: number) {}
function h(a: number, b?: number) {}
type F = (a?: string, b: string) => void;
