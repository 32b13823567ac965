#!/bin/sh
# Whole-process cost of `kestrune-cli run --console --print-commands` on a long queue.
#
#   bench/console_million.sh BUILD/bin/kestrune-cli [DRAWINGS [RUNS]]
#   bench/console_million.sh BUILD/bin/kestrune-cli 1000000 3     (the million-drawing case)
#
# A private program folder and settings store are set up in a temporary folder; the queue holds
# DRAWINGS paths (default 1000000), the user script is three lines with $FILENAME$. Nothing is
# started: the console program named need not exist. Prints the best and the median elapsed
# time of RUNS (default 3) runs, the largest peak memory (maximum resident set) of any run, the
# size of the queue file, the bytes one run leaves in DATA/runs and the printed lines. Each
# run writes a run folder of its own; they are removed at the end, outside the timing.
set -eu
cli=$(readlink -f "$1")
drawings=${2:-1000000}
runs=${3:-3}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/program/DATA" "$work/config"
cp "$cli" "$work/program/kestrune-cli"
export XDG_CONFIG_HOME="$work/config" LC_ALL=en_US.UTF-8 LANG=en_US.UTF-8
k="$work/program/kestrune-cli"
user=$(id -un)

"$k" settings set Console ConsoleEXE /opt/acad/accoreconsole
"$k" settings set Startup VerifyFiles 0
printf '%s\r\n' '_AUDIT' '_Y' '; $FILENAME$' | "$k" script set -
awk -v n="$drawings" -v d="$work/dwg" 'BEGIN { for (i = 0; i < n; i++)
    printf "%s/P-%04d/A-%06d.dwg\r\n", d, int(i / 500), i }' > "$work/program/DATA/$user-list.tmp"
queue=$(stat -c %s "$work/program/DATA/$user-list.tmp")

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
: > "$work/times"
i=0
while [ "$i" -lt "$runs" ]; do
    /usr/bin/time -f '%e %M' -o "$work/t" "$k" run --console --print-commands > "$work/out" 2> "$work/err" ||
        { cat "$work/err"; exit 1; }
    tail -n 1 "$work/t" >> "$work/times"
    i=$((i + 1))
done
# Every run has a folder of its own; the last one is measured.
last=$(ls -d "$work/program/DATA/runs/"* | tail -n 1)
left=$(du -sb "$last" | cut -f1)
files=$(find "$last" -type f | wc -l)
lines=$(wc -l < "$work/out")
eb=$(awk '{ print $1 }' "$work/times" | sort -n | head -1)
em=$(awk '{ print $1 }' "$work/times" | median)
peak=$(awk '{ print $2 }' "$work/times" | sort -n | tail -1)
echo "drawings=$drawings runs=$runs queue_bytes=$queue printed_lines=$lines"
echo "elapsed best=${eb}s median=${em}s peak_memory=$((peak / 1024))MB"
echo "left in DATA/runs by one run: bytes=$left files=$files ($(du -sh "$last" | cut -f1) on the disk)"
