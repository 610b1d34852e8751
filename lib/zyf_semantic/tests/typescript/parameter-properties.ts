// Parameter properties belong to a constructor's implementation.
class A {
  constructor(private x: number, readonly y: string);
  constructor(x: number, y: string) {}
}
class B {
  constructor(public x: number) {}
}
