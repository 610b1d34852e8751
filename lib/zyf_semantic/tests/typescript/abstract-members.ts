// Abstract members belong to abstract classes; a constructor is never
// abstract.
class A {
  abstract m(): void;
  abstract p: number;
  abstract accessor q: number;
}
abstract class B {
  abstract m(): void;
  abstract p: number;
}
abstract class C {
  abstract constructor() {}
}
