// A module: strict throughout, with lexical top-level functions.
var x;
function x() {}
export { y };
label: {
  () => { break label; };
}
let value = 017 + "\8";
delete value;
