#!/usr/bin/env bash
# bash bench/napi_valgrind.sh ADDON [CALLS]: valgrind's memcheck over node
# making CALLS (1,000 by default) parseSync calls with every field read;
# fails when a definitely lost block was allocated inside the addon. Node's
# own allocations that it never frees at exit are not the addon's, so only
# the loss records whose stack passes through the addon count.
set -euo pipefail
addon=$(realpath "${1:?usage: bench/napi_valgrind.sh ADDON [CALLS]}")
calls=${2:-1000}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
ZYF_ADDON="$addon" ZYF_CALLS="$calls" valgrind --tool=memcheck --leak-check=full \
  --show-leak-kinds=definite --errors-for-leak-kinds=definite --num-callers=40 \
  --log-file="$log" node --expose-gc -e '
    const zyf = require(process.env.ZYF_ADDON);
    const source = "#!/x\n// é\nimport a, { b } from \"m\"; export { a as c };\nlet = 1; /* 😀 */ import(\"y\");\n";
    for (let i = 0; i < Number(process.env.ZYF_CALLS); i++) {
      const r = i % 3 === 0 ? zyf.parseSync("a.ts", source) : zyf.parseSync("a.js", source + "a ?? b || c;");
      r.program; r.module; r.comments; r.errors;
      if (i % 100 === 0) globalThis.gc();
    }
    let pending = 50;
    for (let i = 0; i < 50; i++) zyf.parse("a.js", source).then((r) => { r.errors; if (--pending === 0) globalThis.gc(); });
  '
# Without the ==PID== prefixes, records are separated by blank lines; keep
# the definite losses and the memory errors whose stack names the addon.
# V8's conservative stack scan during a collection reads uninitialised
# words of node's own; those stacks do not pass through the addon.
addon_name=$(basename "$addon")
found=$(sed -E 's/^==[0-9]+== ?//' "$log" | awk -v name="$addon_name" '
  BEGIN { RS = "" }
  (/are definitely lost/ || /^(Invalid|Conditional|Use of uninitialised|Mismatched|Syscall param)/) && index($0, name) {
    print; print ""
  }')
grep -E "definitely lost:|ERROR SUMMARY" "$log" | tail -n 2
if [ -n "$found" ]; then
  echo "definite leaks or memory errors inside $addon_name:"
  echo "$found"
  exit 1
fi
echo "no definite leak and no memory error inside $addon_name over $calls calls"
