// A class names each member once, a static and an instance one apart.
class A {
  x: number;
  x: string;
  static y: number;
  y: number;
  get z() { return 1; }
  set z(v) {}
}
