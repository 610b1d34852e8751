// A sloppy script: the checks that strictness, labels and classes call for.
function f(a = 1) {
  "use strict";
  var interface;
}
outer: {
  for (;;) {
    continue outer;
  }
}
class Point {
  constructor() { super(); }
  #x;
  #x;
}
import { g } from "g";
