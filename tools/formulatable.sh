#!/bin/sh
# Assembles the formula table from the cells formulasearch wrote into one or more output folders, taking
# the shortest design of each cell:
#   tools/formulatable.sh <out-dir>... > data/formulas.txt
# A design for (4,4) also serves (5,4) (a 5-subset holds a 4-subset inside a line), so the (5,4) cell
# takes the shorter of its own design and the (4,4) one.
# Each header names the seed and the moves after which the design was found:
# formulasearch <v> <k> <t> <moves> <moves> <seed> <file> makes it again.
set -eu
size() { head -n 1 "$1" | cut -d ' ' -f 5; }
best() {
    found=
    for dir in "$@"; do
        file=$dir/$cell.txt
        [ -f "$file" ] || continue
        if [ -z "$found" ] || [ "$(size "$file")" -lt "$(size "$found")" ]; then
            found=$file
        fi
    done
    [ -n "$found" ] || { echo "no design for $cell" >&2; exit 1; }
    echo "$found"
}
echo "# Matrix formulas: a header \"cell <选择> <选中> <保中> <lines> ...\", then one line of six positions per bet."
echo "# Made by tools/formulasearch (tools/formulasearch-all.sh, tools/formulatable.sh)."
for v in 7 8 9 10 11 12 13 14 15 16 17 18 19 20; do
    for kt in "6 5" "6 4" "5 5" "5 4" "4 4"; do
        k=${kt% *}
        t=${kt#* }
        cell=${v}_${k}_$t
        file=$(best "$@")
        if [ "$kt" = "5 4" ]; then
            cell=${v}_4_4
            other=$(best "$@")
            if [ "$(size "$other")" -lt "$(size "$file")" ]; then
                head -n 1 "$other" | sed "s/^cell $v 4 4 /cell $v 5 4 /; s/\$/ as 4 4/"
                tail -n +2 "$other"
                continue
            fi
        fi
        cat "$file"
    done
done
