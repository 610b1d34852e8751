#!/usr/bin/env bash
# Fetches the real-package corpora of the semantic no-false-positive run and
# of the TypeScript ESTree comparison: typescript's lib.*.d.ts, every .d.ts of
# @types/node, and the .ts/.tsx sources that rxjs, effect, zod and
# @tanstack/query-core ship, from pinned npm packages. `npm pack` only
# downloads the tarball; nothing is installed or run.
set -euo pipefail
dest=${1:-build/corpora}
mkdir -p "$dest"
dest=$(cd "$dest" && pwd)
cd "$dest"
fetch() {  # package@version  folder-inside-package  output-folder  [find's name test]
  local spec=$1 inside=$2 out=$dest/$3
  local names=("${@:4}")
  [ ${#names[@]} -eq 0 ] && names=(-name '*.d.ts')
  [ -e "$out/.fetched" ] && return
  local tarball top
  tarball=$(npm pack --silent "$spec" | tail -n 1)
  # The tarball's one top folder ("package", or the package's own name).
  top=$(tar -tzf "$tarball" | awk -F/ 'NR == 1 { print $1 }')
  rm -rf "$dest/unpacked" "$out"
  mkdir -p "$dest/unpacked" "$out"
  tar -xzf "$tarball" -C "$dest/unpacked"
  (cd "$dest/unpacked/$top/$inside" && find . -type f "${names[@]}" -exec cp --parents {} "$out/" \;)
  rm -rf "$dest/unpacked" "$tarball"
  touch "$out/.fetched"
}
fetch typescript@6.0.3 lib typescript
fetch @types/node@26.6.12 . types-node
# Sources, without their declaration files.
sources=(\( -name '*.ts' -o -name '*.tsx' -o -name '*.mts' -o -name '*.cts' \) -not -name '*.d.*ts')
fetch rxjs@7.8.2 . rxjs "${sources[@]}"
fetch effect@4.2.1 . effect "${sources[@]}"
fetch zod@4.6.7 . zod "${sources[@]}"
fetch @tanstack/query-core@5.108.9 . query-core "${sources[@]}"
