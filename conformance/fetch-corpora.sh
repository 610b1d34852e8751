#!/usr/bin/env bash
# Fetches the real-package corpora of the semantic no-false-positive run:
# typescript's lib.*.d.ts and every .d.ts of @types/node, from pinned npm
# packages. `npm pack` only downloads the tarball; nothing is installed or run.
set -euo pipefail
dest=${1:-build/corpora}
mkdir -p "$dest"
dest=$(cd "$dest" && pwd)
cd "$dest"
fetch() {  # package@version  folder-inside-package  output-folder
  local spec=$1 inside=$2 out=$dest/$3
  [ -e "$out/.fetched" ] && return
  local tarball top
  tarball=$(npm pack --silent "$spec" | tail -n 1)
  # The tarball's one top folder ("package", or the package's own name).
  top=$(tar -tzf "$tarball" | awk -F/ 'NR == 1 { print $1 }')
  rm -rf "$dest/unpacked" "$out"
  mkdir -p "$dest/unpacked" "$out"
  tar -xzf "$tarball" -C "$dest/unpacked"
  (cd "$dest/unpacked/$top/$inside" && find . -name '*.d.ts' -exec cp --parents {} "$out/" \;)
  rm -rf "$dest/unpacked" "$tarball"
  touch "$out/.fetched"
}
fetch typescript@6.0.3 lib typescript
fetch @types/node@26.6.12 . types-node
