// An overload is followed by the next overload or by the implementation.
class A {
  m(): void;
  m(x: number): void;
  m(x?: number) {}
  n(): void;
  o() {}
  constructor();
  p?(): void;
}
declare class B {
  m(): void;
}
class C {
  q(): void;
}
