// A namespace stands at the top level of a module or another namespace.
export namespace A {}
namespace B { namespace C {} }
namespace D.E {}
function f() { namespace G {} }
{ namespace H {} }
if (true) { namespace I { namespace J {} } }
