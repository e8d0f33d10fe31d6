#!/bin/sh
# Runs formulasearch three cells at a time, each into <out-dir>/<v>_<k>_<t>.txt:
#   tools/formulasearch-all.sh <formulasearch> <out-dir> [seed [<v>_<k>_<t>...]]
# Without cells it runs all 70 shipped ones. tools/formulatable.sh then assembles data/formulas.txt from
# one or more output folders. The shipped table came from a run of every cell with the default seed and
# reruns of the cells that missed their goal with other seeds; each cell's header names its seed.
set -eu
search=$1
out=$2
seed=${3:-20260101}
[ $# -ge 3 ] && shift 3 || shift $#
moves=60000000
stepMoves=20000000
mkdir -p "$out"
if [ $# -eq 0 ]; then
    # Largest cells first, so the long runs start early.
    for v in 20 19 18 17 16 15 14 13 12 11 10 9 8 7; do
        for kt in 5_5 6_4 6_5 5_4 4_4; do
            set -- "$@" "${v}_$kt"
        done
    done
fi
for cell in "$@"; do
    echo "$cell" | tr '_' ' '
done | xargs -P 3 -L 1 sh -c \
    '"$0" "$2" "$3" "$4" '"$moves $stepMoves $seed"' "$1/$2_$3_$4.txt" 2>"$1/$2_$3_$4.log"' \
    "$search" "$out"
