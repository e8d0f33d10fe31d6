#!/bin/sh
# Runs formulasearch three cells at a time, each into <out-dir>/<v>_<k>_<t>.txt:
#   tools/formulasearch-all.sh <formulasearch> <out-dir> [seed [<v>_<k>_<t>...]]
# Without cells it runs all 70 shipped ones. tools/formulatable.sh then assembles data/formulas.txt from
# one or more output folders. The shipped table came from a run of every cell with the default seed
# (about 32 CPU-minutes, at most 3 per cell), then seeds 1 to 8 for the four cells that missed the size
# reached before (12_4_4 12_6_4 15_6_4 17_4_4):
#   tools/formulasearch-all.sh build/tools/formulasearch out/run
#   for s in 1 2 3 4 5 6 7 8; do tools/formulasearch-all.sh build/tools/formulasearch out/seed$s $s 12_4_4 ...; done
#   tools/formulatable.sh out/run out/seed1 ... out/seed8 > data/formulas.txt
set -eu
search=$1
out=$2
seed=${3:-20260101}
[ $# -ge 3 ] && shift 3 || shift $#
# Move budgets (whole cell, one shortening step) of 1 to 2.5 CPU-minutes for the largest cells: a move of
# (6,4) touches some 800 subsets, the others up to 130.
budget() {
    case $1 in
    *_6_4) echo 60000000 20000000 ;;
    *) echo 200000000 60000000 ;;
    esac
}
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
    echo "$(echo "$cell" | tr '_' ' ') $(budget "$cell")"
done | xargs -P 3 -L 1 sh -c \
    '"$0" "$2" "$3" "$4" "$5" "$6" '"$seed"' "$1/$2_$3_$4.txt" 2>"$1/$2_$3_$4.log"' \
    "$search" "$out"
