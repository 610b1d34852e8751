#!/usr/bin/env bash
# Fetches the TypeScript corpora of conformance/estree-ts.mjs: the .ts and
# .tsx sources that pinned npm packages ship, and the .d.ts files of
# @types/node, each package under DEST/<name>/. `npm pack` only downloads the
# tarball; nothing is installed or run.
set -euo pipefail
dest=${1:-build/ts-corpus}
mkdir -p "$dest"
cd "$dest"
fetch() {  # package@version  folder  pattern of the files kept
  local spec=$1 out=$2 pattern=$3
  [ -e "$out/.fetched" ] && return
  rm -rf "$out" unpacked
  local tarball
  tarball=$(npm pack --silent "$spec" | tail -n 1)
  # The tarball holds one folder (package/, or node/ for @types/node).
  mkdir unpacked
  tar -xzf "$tarball" -C unpacked
  mkdir -p "$out"
  (cd unpacked/* && find . -type f | grep -E "$pattern" | while read -r f; do
    mkdir -p "../../$out/$(dirname "$f")" && mv "$f" "../../$out/$f"; done)
  rm -rf unpacked "$tarball"
  touch "$out/.fetched"
}
sources='\.(ts|tsx|mts|cts)$'
fetch rxjs@7.8.2 rxjs "$sources"
fetch effect@4.2.1 effect "$sources"
fetch zod@4.6.7 zod "$sources"
fetch @tanstack/query-core@5.108.9 query-core "$sources"
fetch @types/node@26.6.12 types-node '\.d\.ts$'
