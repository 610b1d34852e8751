// The typescript package's diagnostics of one source as a program of its own
// (no lib, no types), syntactic and semantic: what the conformance reports
// and the TypeScript-diagnostics test compare semantic analysis with.
import { createRequire } from "node:module";

const ts = createRequire(import.meta.url)("typescript");

// `name` is the file name the compiler sees (its extension picks .ts, .tsx
// or .d.ts); gives the source file and its diagnostics.
export function oneFileProgram(name, text) {
  const source = ts.createSourceFile(name, text, ts.ScriptTarget.ESNext, true);
  const host = ts.createCompilerHost({});
  host.getSourceFile = (n) => (n === name ? source : undefined);
  host.fileExists = (n) => n === name;
  host.readFile = (n) => (n === name ? text : undefined);
  const options = { noLib: true, types: [], noEmit: true, jsx: ts.JsxEmit.Preserve };
  const program = ts.createProgram([name], options, host);
  return { source, diagnostics: [...program.getSyntacticDiagnostics(source), ...program.getSemanticDiagnostics(source)] };
}
