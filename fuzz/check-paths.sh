#!/usr/bin/env bash
# Checks how the fuzz targets of a sanitizer build name their files (`make fuzz` runs it before the targets):
#   - no target keeps a whole path into the clone: any such name stands ahead of the code and moves every
#     function with the clone's folder, and with them the inputs the fixed check tries;
#   - the line tables name a target's own source from the clone's root ("fuzz/fuzz_gbk.cpp"), as the
#     sanitizers' reports then do and as llvm-symbolizer finds it when run in the root.
#
#   fuzz/check-paths.sh <build folder>
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
[ $# -eq 1 ] || { echo "usage: fuzz/check-paths.sh <build folder>" >&2; exit 2; }
build="$(cd "$1" && pwd)"
status=0

for binary in "$build"/fuzz/fuzz_*; do
    [ -f "$binary" ] && [ -x "$binary" ] || continue
    if grep -q -a -F -e "$root/fuzz/" -e "$root/platform/" -e "$build/" "$binary"; then
        echo "fuzz paths: $(basename "$binary") keeps a whole path into $root" >&2
        status=1
    fi
done

target="$build/fuzz/fuzz_gbk"
address=$(nm "$target" | awk '$3 == "LLVMFuzzerTestOneInput" { print "0x" $1 }')
where=$(cd "$root" && llvm-symbolizer --obj="$target" "$address" | sed -n 2p)
case "$where" in
fuzz/fuzz_gbk.cpp:*) ;;
*)
    echo "fuzz paths: the line tables name fuzz_gbk's source \"$where\", not fuzz/fuzz_gbk.cpp" >&2
    status=1
    ;;
esac
exit $status
