#!/bin/sh
# Runs formulasearch for every shipped cell, three at a time, each into <out-dir>/<v>_<k>_<t>.txt:
#   tools/formulasearch-all.sh <formulasearch> <out-dir> [jobs]
# then tools/formulatable.sh <out-dir> > data/formulas.txt assembles the table.
set -eu
search=$1
out=$2
jobs=${3:-3}
moves=60000000
stepMoves=20000000
seed=20260101
mkdir -p "$out"
# Largest cells first, so the long runs start early.
for v in 20 19 18 17 16 15 14 13 12 11 10 9 8 7; do
    for kt in "5 5" "6 4" "6 5" "5 4" "4 4"; do
        echo "$v $kt"
    done
done | xargs -P "$jobs" -L 1 sh -c \
    '"$0" "$2" "$3" "$4" '"$moves $stepMoves $seed"' "$1/$2_$3_$4.txt" 2>"$1/$2_$3_$4.log"' \
    "$search" "$out"
