// A type-only import alias names a module, not a namespace member.
import type A = B.C;
import type D = require("d");
import E = B.C;
declare namespace B { const C: number; }
