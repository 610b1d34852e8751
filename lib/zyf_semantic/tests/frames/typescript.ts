// The TypeScript rules, each with the compiler's code.
class Shape {
  abstract area(): number;
  constructor(private side: number);
}
enum Mode { On = "on", Off }
function pick(first?: string, second: string) {}
namespace Outer.Inner {
  export = value;
  export const other = 1;
}
let maybe: ?string;
