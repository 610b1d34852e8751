// The built-in type names cannot name a declaration.
class string {}
enum number { A }
interface boolean {}
type any = 1;
function f<never>() {}
type Number = 1;
