// The variable of a for-in or for-of head takes its type from the loop.
for (const k: string in {}) {}
for (const v: number of []) {}
for (let w of []) {}
