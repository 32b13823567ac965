#!/bin/sh
# Whole-process cost of filling a queue through `xargs -n 1000 kestrune-cli queue add`.
#
#   bench/queue_add_xargs.sh BUILD/bin/kestrune-cli [NAMES [RUNS [OTHER_CLI]]]
#   bench/queue_add_xargs.sh BUILD/bin/kestrune-cli 1000000 3     (the million-name case)
#
# A private program folder and settings store are set up in a temporary folder with NAMES
# (default 100000) empty drawings, 1000 to a folder. Each run starts from an empty queue and
# adds every name, 1000 per call. Prints the best and the median elapsed time of RUNS
# (default 3) runs, the number of calls, and the size of the queue file at the end; with
# OTHER_CLI (an earlier build, say) the same for it, over the same drawings.
set -eu
cli=$(readlink -f "$1")
names=${2:-100000}
runs=${3:-3}
other=${4:+$(readlink -f "$4")}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/program/DATA" "$work/config"
export XDG_CONFIG_HOME="$work/config" LC_ALL=en_US.UTF-8 LANG=en_US.UTF-8
k="$work/program/kestrune-cli"
user=$(id -un)
queue="$work/program/DATA/$user-list.tmp"

awk -v n="$names" -v d="$work/dwg" 'BEGIN { for (i = 0; i < n; i += 1000) printf "%s/P-%04d\n", d, i / 1000 }' |
    xargs mkdir -p
awk -v n="$names" -v d="$work/dwg" 'BEGIN { for (i = 0; i < n; i++)
    printf "%s/P-%04d/A-%06d.dwg\n", d, int(i / 1000), i }' > "$work/names"
xargs touch < "$work/names"

now_ms() { date +%s%N | cut -c1-13; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
measure() {
    cp "$1" "$k"
    : > "$work/times"
    i=0
    while [ "$i" -lt "$runs" ]; do
        rm -f "$queue"
        t0=$(now_ms)
        xargs -n 1000 "$k" queue add < "$work/names"
        t1=$(now_ms)
        echo $((t1 - t0)) >> "$work/times"
        i=$((i + 1))
    done
    entries=$(wc -l < "$queue")
    [ "$entries" -eq "$names" ] || { echo "the queue holds $entries entries, not $names" >&2; exit 1; }
    echo "$2: names=$names calls=$(( (names + 999) / 1000 )) runs=$runs queue_bytes=$(stat -c %s "$queue")" \
        "best=$(sort -n "$work/times" | head -1)ms median=$(median < "$work/times")ms"
}
measure "$cli" "$1"
[ -z "$other" ] || measure "$other" "$4"
