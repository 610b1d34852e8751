// A JSX expression holds one expression; a parenthesized sequence is one.
// (The parser itself rejects a bare `{1, 2}`, where the compiler reports
// TS18007.)
const b = <div>{(1, 2)}</div>;
