// The program of a JSON document with the values JSON cannot carry put back
// at the paths the document lists. Loads nothing, so that tools outside the
// tests (the reader fuzzer) can use it with an addon of their own.
export function applyFixes(document) {
  const { node, fixes } = JSON.parse(document);
  for (const fixPath of fixes) {
    const literal = fixPath.reduce((value, key) => value[key], node);
    if (literal.bigint !== undefined) literal.value = BigInt(literal.bigint);
    else if (literal.regex) {
      try {
        literal.value = new RegExp(literal.regex.pattern, literal.regex.flags);
      } catch {
        literal.value = null;
      }
    }
  }
  return node;
}

// A parseSync result as the raw road's reader gives it: the program as an
// object with its fixes put back, the other fields as they are.
export function jsonRoadResult(result) {
  return { program: applyFixes(result.program), comments: result.comments, module: result.module, errors: result.errors };
}
