#!/bin/sh
# Assembles the formula table from the cells formulasearch wrote into <out-dir>:
#   tools/formulatable.sh <out-dir> > data/formulas.txt
# A design for (4,4) also serves (5,4) (a 5-subset holds a 4-subset inside a line), so the (5,4) cell
# takes the shorter of its own design and the (4,4) one.
set -eu
out=$1
size() { head -n 1 "$1" | cut -d ' ' -f 5; }
echo "# Matrix formulas: a header \"cell <选择> <选中> <保中> <lines> ...\", then one line of six positions per bet."
echo "# Made by tools/formulasearch (see tools/formulasearch-all.sh); checked by tests/betting/tst_formulaTable."
for v in 7 8 9 10 11 12 13 14 15 16 17 18 19 20; do
    for kt in "6 5" "6 4" "5 5" "5 4" "4 4"; do
        set -- $kt
        file=$out/${v}_$1_$2.txt
        if [ "$kt" = "5 4" ] && [ "$(size "$out/${v}_4_4.txt")" -lt "$(size "$file")" ]; then
            head -n 1 "$out/${v}_4_4.txt" | sed "s/^cell $v 4 4 \([0-9]*\)/cell $v 5 4 \1 from 4 4/"
            tail -n +2 "$out/${v}_4_4.txt"
        else
            cat "$file"
        fi
    done
done
