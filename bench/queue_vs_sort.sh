#!/bin/sh
# Whole-process timing of the queue commands of `kestrune-cli` on a long queue against GNU
# sort on the same file.
#
#   bench/queue_vs_sort.sh BUILD/bin/kestrune-cli [ENTRIES [RUNS]]
#
# A private program folder holds a queue of ENTRIES (default 1000000) paths in mixed case,
# one in ten a duplicate of an earlier one. Each command runs RUNS (default 3) times on a fresh
# copy of the queue; prints per command the best and median milliseconds, the peak memory
# (maximum resident set, MB) against the queue file, and the ratio to its yardstick:
#   list, sort, reverse, upper against `sort -f`; dedupe against `sort -fu`.
set -eu
cli=$(readlink -f "$1")
entries=${2:-1000000}
runs=${3:-3}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/program/DATA" "$work/config"
cp "$cli" "$work/program/kestrune-cli"
export XDG_CONFIG_HOME="$work/config" LC_ALL=en_US.UTF-8 LANG=en_US.UTF-8
k="$work/program/kestrune-cli"
user=$(id -un)
queue="$work/program/DATA/$user-list.tmp"

awk -v n="$entries" 'BEGIN { srand(7); for (i = 0; i < n; i++) {
    j = (i % 10 == 9) ? int(rand() * i) : i
    printf "/Srv/Drawings/Project-%04d/a-%07d.DWG\r\n", int(j / 500), j } }' > "$work/queue"
bytes=$(stat -c %s "$work/queue")

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# "best_ms median_ms peak_kb" of RUNS runs, the queue put back before each one.
time_runs() {
    : > "$work/times"
    i=0
    while [ $i -lt "$runs" ]; do
        cp "$work/queue" "$queue"
        /usr/bin/time -f '%e %M' -o "$work/t" "$@" > /dev/null 2>&1
        tail -1 "$work/t" >> "$work/times"
        i=$((i + 1))
    done
    b=$(awk '{ print $1 * 1000 }' "$work/times" | sort -n | head -1)
    m=$(awk '{ print $1 * 1000 }' "$work/times" | median)
    p=$(awk '{ print $2 }' "$work/times" | sort -n | tail -1)
    echo "$b $m $p"
}

set -- $(time_runs sort -f "$work/queue")
sb=$1 sm=$2
set -- $(time_runs sort -fu "$work/queue")
ub=$1 um=$2
echo "entries=$entries queue_bytes=$bytes runs=$runs sort_f best=${sb} median=${sm} sort_fu best=${ub} median=${um}"
for op in list sort reverse upper dedupe; do
    set -- $(time_runs "$k" queue "$op")
    if [ "$op" = dedupe ]; then yb=$ub ym=$um; else yb=$sb ym=$sm; fi
    awk -v op="$op" -v b="$1" -v m="$2" -v p="$3" -v yb="$yb" -v ym="$ym" -v q="$bytes" \
        'function r(a, c) { return a / (c > 0 ? c : 1) } BEGIN {
        printf "%-8s best_ms=%.0f ratio=%.1f  median_ms=%.0f ratio=%.1f  peak_mb=%.0f peak/queue_file=%.1f\n",
            op, b, r(b, yb), m, r(m, ym), p / 1024, r(p * 1024, q) }'
done
