#!/usr/bin/env bash
# Runs every fuzz target of a build for a fixed time, two at a time, each from its seed corpus
# (fuzz/corpus/<target>/) and with its dictionary (fuzz/dict/<target>.dict) when it has one. Fails when any
# target finds a crash, a sanitizer report, a broken property, a leak or an input slower than the time-out;
# the input is kept as <build>/fuzz-work/<target>/crash-… and the end of the target's log is shown.
#   fuzz/run.sh <build folder> [seconds per target] [target …]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"
seconds="${2:-20}"
shift $(( $# >= 2 ? 2 : 1 ))
work="$build/fuzz-work"
mkdir -p "$work"

if [ $# -gt 0 ]; then
    targets=("$@")
else
    targets=()
    for binary in "$build"/fuzz/fuzz_*; do
        [ -f "$binary" ] && [ -x "$binary" ] && targets+=("$(basename "$binary")")
    done
fi
[ ${#targets[@]} -gt 0 ] || { echo "fuzz: no targets in $build/fuzz" >&2; exit 1; }

run_one() {
    local target="$1" seconds="$2" build="$3" here="$4" work="$5"
    local dir="$work/$target"
    rm -rf "$dir"
    mkdir -p "$dir/corpus"
    local args=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -max_len=8192 -print_final_stats=1
                -artifact_prefix="$dir/")
    [ -f "$here/dict/$target.dict" ] && args+=(-dict="$here/dict/$target.dict")
    # New inputs go to the scratch corpus, never into the seeds of the source tree.
    if ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "$build/fuzz/$target" "${args[@]}" "$dir/corpus" "$here/corpus/$target" >"$dir/log" 2>&1; then
        echo "fuzz: $target passed ($(grep -m1 -o 'stat::number_of_executed_units: [0-9]*' "$dir/log" |
            grep -o '[0-9]*$') inputs)"
    else
        echo "fuzz: $target FAILED (log $dir/log)"
        tail -n 40 "$dir/log" | sed "s/^/  $target: /"
        return 1
    fi
}
export -f run_one

failed=0
printf '%s\n' "${targets[@]}" |
    xargs -P 2 -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$build" "$here" "$work" || failed=1
if [ "$failed" -ne 0 ]; then
    echo "fuzz: at least one target failed" >&2
    exit 1
fi
echo "fuzz: ${#targets[@]} targets passed"
