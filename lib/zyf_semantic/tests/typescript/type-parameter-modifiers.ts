// `in` and `out` are variance marks of classes, interfaces and type aliases.
class A<in out T> {}
interface B<in T> {}
type C<out T> = T;
function f<in T>() {}
function g<in out T>() {}
const h = <out T,>() => {};
