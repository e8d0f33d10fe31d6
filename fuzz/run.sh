#!/usr/bin/env bash
# Runs the fuzz targets of a build (all of them, or those named), two at a time, each from its seeds
# (fuzz/corpus/<target>/) and with its dictionary (fuzz/dict/<target>.dict) when it has one. Fails when any
# target finds a crash, a sanitizer report, a broken property, a leak, an input past the memory limit or one
# slower than the time-out; the input is kept as <build>/fuzz-work/<target>/crash-… (leak-…, oom-…, timeout-…)
# and the end of the target's log is shown.
#
#   fuzz/run.sh <build folder> [target …]
#     The check (CI, `make fuzz`): each target tries a fixed number of inputs (RUNS below) with a fixed seed,
#     starting from its seeds in name order, in one process, with Qt's hashing unseeded, a bare environment,
#     no address randomisation, edge coverage only, and from a copy outside the clone. The same build gets the
#     same inputs, and so the same verdict, on every run wherever the clone stands and however busy the machine:
#     no time limit decides anything but a fault (TIMEOUT below).
#     A target fails, too, when libFuzzer reports reading fewer or more seeds than its folder holds (empty
#     files aside), so that no seed drops out of the check unseen.
#   Either way, no seed may be longer than its target's limit (MAX_LEN below) nor have a comma in its name: the
#   run stops first, naming it.
#   fuzz/run.sh --search SECONDS [--seed N] <build folder> [target …]
#     A search for people (`make fuzz-search`): each target for SECONDS with libFuzzer's random seed, or N. It
#     tries other inputs on every run, so it may meet an old fault; keep what it finds as a seed once mended.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

# The fixed check: inputs per target, set from each target's speed in the sanitizer build on a busy machine, so
# that none takes more than about 20 s there and the 41 targets, two at a time, take 2 to 3 minutes (the 15 s
# each that they had took 5). Targets are far apart in speed (a whole bet list or filter per input against a
# date), so each slow one has its own count; every count is well past its seeds. Inputs get slower as the
# search goes on (libFuzzer lets them grow longer), so a count scales worse than linearly in time.
DEFAULT_RUNS=3000
declare -A RUNS=(
    [fuzz_areaFile]=800
    [fuzz_batchFilterFile]=600
    [fuzz_betList]=150
    [fuzz_conditionFile]=250
    [fuzz_dataSet]=800
    [fuzz_drawStore]=500
    [fuzz_drawText]=500
    [fuzz_expression]=650
    [fuzz_fileFunctions]=2000
    [fuzz_gbk]=1400
    [fuzz_ini]=600
    [fuzz_linkageSearch]=2000
    [fuzz_mainSettings]=1800
    [fuzz_matrixFile]=1200
    [fuzz_masterStore]=2000
    [fuzz_oldStores]=600
    [fuzz_paramFile]=2000
    [fuzz_profileLookup]=2000
    [fuzz_saveRefusal]=2000
    [fuzz_schemes]=1500
    [fuzz_userLib]=2000
)
SEED=1
# The longest input a target gets (libFuzzer's -max_len), in the check and the search alike. libFuzzer cuts a
# longer seed to it without a word, so a seed past it never reaches the target whole: the run stops before it
# starts when one is. A target whose seeds are longer gets its own limit here, just above its longest seed, and
# only it: longer inputs make every input of a target slower.
DEFAULT_MAX_LEN=8192
declare -A MAX_LEN=(
    [fuzz_batchFilterFile]=12288
    [fuzz_conditionFile]=24576
    [fuzz_verification]=24576
)
# A fixed input may take at most this long. The slowest one of every target takes well under a second in the
# sanitizer build (see `slowest_unit_time_sec` in a target's log), so only a fault, never a slow machine, hits it.
TIMEOUT=60

seconds=""
seed=""
while [ $# -gt 0 ]; do
    case "$1" in
    --search) seconds="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    *) break ;;
    esac
done
[ $# -ge 1 ] || { echo "usage: fuzz/run.sh [--search SECONDS [--seed N]] <build folder> [target …]" >&2; exit 2; }
build="$(cd "$1" && pwd)"
shift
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

max_len_of() { echo "${MAX_LEN[$1]:-$DEFAULT_MAX_LEN}"; }

# The figures of a target's log: a final statistic, or the coverage line libFuzzer ends with.
stat_of() { grep -a -m1 "stat::$2:" "$1" | grep -o '[0-9]*$' || true; }
done_of() { grep -a -m1 -o 'DONE .*cov: [0-9]* ft: [0-9]* corp: [0-9]*' "$1" | grep -o 'cov.*' || true; }

run_one() {
    local target="$1" runs="$2" max_len="$3"
    local dir="$work/$target"
    local seeds="$here/corpus/$target"
    # A fresh scratch corpus each time: new inputs go there, never into the seeds of the source tree, and
    # nothing a run found carries over to the next.
    rm -rf "$dir"
    local args=(-rss_limit_mb=2560 -max_len="$max_len" -print_final_stats=1 -reload=0)
    local start=$SECONDS status=0
    if [ -n "$seconds" ]; then
        mkdir -p "$dir/corpus"
        [ -f "$here/dict/$target.dict" ] && args+=(-dict="$here/dict/$target.dict")
        args+=(-max_total_time="$seconds" -timeout=20 -seed="${seed:-0}" -artifact_prefix="$dir/"
               "$dir/corpus" "$seeds")
        QT_HASH_SEED=0 ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
            "$build/fuzz/$target" "${args[@]}" >"$dir/log" 2>&1 || status=$?
    else
        # What the target sees is the same on every run: its seeds copied and listed in name order (libFuzzer
        # reads a folder in the order the file system gives, and runs seeds of one size in the order it got
        # them), short paths within its folder, a bare environment, and no address randomisation (libFuzzer
        # learns from the values the code compares, addresses among them, and picks its next inputs by them).
        # Nor does it see where the clone stands: it runs from a copy in a folder outside it whose path has the
        # same length on every run, and the folder moves to <build>/fuzz-work/ afterwards. Qt allocates the
        # program's path when it first loads a plugin, so a clone path of another length moved every later
        # allocation, and with them the engine's objects, whose addresses its table of live objects hashes.
        local place="$fixed/$target"
        mkdir -p "$place/corpus" "$place/seeds"
        find "$seeds" -maxdepth 1 -type f -exec cp {} "$place/seeds/" \;
        # libFuzzer splits the list at commas only: the list must not end in a line break, which would stay on
        # the last name and make it name no file (libFuzzer passes over such a name without a word).
        (cd "$place" && find seeds -type f | LC_ALL=C sort | paste -sd, - | tr -d '\n' >seed-list)
        cp "$build/fuzz/$target" "$place/target"
        [ -f "$here/dict/$target.dict" ] && cp "$here/dict/$target.dict" "$place/dict" && args+=(-dict=dict)
        # Edges only, not how often each ran: the engine's loops look at the clock, and how many times a loop
        # went round before a look can differ by a little from run to run, which libFuzzer would count as new
        # inputs worth keeping and so steer the rest of the run elsewhere.
        args+=(-runs="$runs" -seed="$SEED" -timeout="$TIMEOUT" -use_counters=0 -artifact_prefix=./)
        [ -s "$place/seed-list" ] && args+=(-seed_inputs=@seed-list)
        local same=()
        setarch "$(uname -m)" -R true 2>/dev/null && same=(setarch "$(uname -m)" -R)
        (cd "$place" && "${same[@]}" env -i PATH=/usr/bin:/bin HOME=/tmp LC_ALL=C.UTF-8 QT_HASH_SEED=0 \
            ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
            ./target "${args[@]}" corpus) >"$place/log" 2>&1 || status=$?
        rm "$place/target"
        mv "$place" "$dir"
        ln -s "$build/fuzz/$target" "$dir/target"
    fi
    # Every seed must reach the target: libFuzzer counts the seeds it read (empty files it passes over), and a
    # seed it could not read would otherwise drop out of the check unseen.
    if [ "$status" -eq 0 ] && [ -z "$seconds" ]; then
        local expected read
        expected=$(find "$seeds" -maxdepth 1 -type f -size +0c | wc -l)
        read=$(grep -a -m1 -o 'INFO: seed corpus: files: [0-9]*' "$dir/log" | grep -o '[0-9]*$' || true)
        if [ "${read:-0}" -ne "$expected" ]; then
            echo "fuzz: $target FAILED: it read ${read:-0} of the $expected seeds in fuzz/corpus/$target (log $dir/log)"
            return 1
        fi
    fi
    if [ "$status" -eq 0 ]; then
        local done
        done="$(done_of "$dir/log")"
        echo "fuzz: $target passed ($(stat_of "$dir/log" number_of_executed_units) inputs, ${done:-no coverage line}," \
            "$(stat_of "$dir/log" new_units_added) new, slowest $(stat_of "$dir/log" slowest_unit_time_sec) s;" \
            "$((SECONDS - start)) s)"
    else
        echo "fuzz: $target FAILED (log $dir/log)"
        tail -n 40 "$dir/log" | sed "s/^/  $target: /"
        return 1
    fi
}

bad_seed=0
for target in "${targets[@]}"; do
    [ -x "$build/fuzz/$target" ] || { echo "fuzz: no target $target in $build/fuzz" >&2; exit 1; }
    [ -d "$here/corpus/$target" ] || { echo "fuzz: no seeds for $target (fuzz/corpus/$target/)" >&2; exit 1; }
    # The fixed check hands the seeds to libFuzzer as a list separated by commas.
    while IFS= read -r file; do
        echo "fuzz: seed fuzz/corpus/$target/${file##*/} has a comma in its name, which the list of seeds cannot" \
            "carry; rename it" >&2
        bad_seed=1
    done < <(find "$here/corpus/$target" -maxdepth 1 -type f -name '*,*' | LC_ALL=C sort)
    limit=$(max_len_of "$target")
    while IFS= read -r file; do
        echo "fuzz: seed fuzz/corpus/$target/${file##*/} is $(stat -c %s "$file") bytes, longer than the $limit" \
            "bytes $target takes (-max_len); give it a larger limit in MAX_LEN of fuzz/run.sh" >&2
        bad_seed=1
    done < <(find "$here/corpus/$target" -maxdepth 1 -type f -size +"$limit"c | LC_ALL=C sort)
done
[ "$bad_seed" -eq 0 ] || exit 1
# The fixed check's runs take place in here (see run_one); the letters of its name are random, its length is not.
fixed=""
if [ -z "$seconds" ]; then
    fixed=$(mktemp -d /tmp/tavrin-fuzz.XXXXXXXX)
    trap 'rm -rf "$fixed"' EXIT
fi
export -f run_one stat_of done_of
export here build work seconds seed SEED TIMEOUT fixed

failed=0
for target in "${targets[@]}"; do
    echo "$target ${RUNS[$target]:-$DEFAULT_RUNS} $(max_len_of "$target")"
done | xargs -P 2 -L 1 bash -c 'run_one "$@"' _ || failed=1
if [ "$failed" -ne 0 ]; then
    echo "fuzz: at least one target failed" >&2
    exit 1
fi
echo "fuzz: ${#targets[@]} targets passed"
