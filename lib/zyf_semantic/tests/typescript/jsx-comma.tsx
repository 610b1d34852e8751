// A JSX expression holds one expression: a bare sequence is reported, in a
// child and in an attribute value; a parenthesized one is one expression,
// whatever stands around its parentheses.
const a = <div>{1, 2}</div>;
const b = <div title={x, y} />;
const c = <div>{(1), 2}{/* ( */ 3, 4}{(5, 6)}{ /* c */ ( /* d */ 7, 8)}{((9, 10))}</div>;
const d = <div>{
  // (
  11, 12}</div>;
