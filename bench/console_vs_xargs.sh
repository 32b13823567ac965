#!/bin/sh
# Whole-process timing of `kestrune-cli run --console` against `xargs -P` starting the same
# console commands.
#
#   bench/console_vs_xargs.sh BUILD/bin/kestrune-cli BUILD/bin/fake-acad [DRAWINGS [RUNS [JOBS...]]]
#
# A private program folder and settings store are set up in a temporary folder; the queue holds
# DRAWINGS names (default 1000) that make the stand-in console program sleep 20 ms and succeed.
# For each JOBS value (default "1 8") it prints the medians of RUNS (default 3) runs of
#   kestrune-cli run --console --jobs J --timeout 0    (scripts written, report.csv included)
#   xargs -0 -n4 -P J fake-acad                        (the same 4 arguments per drawing)
# in milliseconds and their ratio.
set -eu
cli=$(readlink -f "$1")
fake=$(readlink -f "$2")
drawings=${3:-1000}
runs=${4:-3}
shift $(( $# < 4 ? $# : 4 ))
jobs_list=${*:-1 8}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/program/DATA" "$work/config"
cp "$cli" "$work/program/kestrune-cli"
export XDG_CONFIG_HOME="$work/config" LC_ALL=en_US.UTF-8 LANG=en_US.UTF-8
unset KESTRUNE_FAKE_ACAD_RECORD
k="$work/program/kestrune-cli"
user=$(id -un)

"$k" settings set Console ConsoleEXE "$fake"
"$k" settings set Startup VerifyFiles 0
printf '%s\r\n' '_AUDIT' '_Y' '; $FILENAME$' | "$k" script set -
awk -v n="$drawings" -v d="$work/dwg" 'BEGIN { for (i = 0; i < n; i++)
    printf "%s/A-%05d sleep20.dwg\r\n", d, i }' > "$work/program/DATA/$user-list.tmp"

# The scripts once, for xargs: the 4 arguments of each drawing, NUL-separated.
"$k" run --console --print-commands > /dev/null 2>&1
folder=$(ls -d "$work/program/DATA/runs/"* | head -n 1)
i=0
while [ "$i" -lt "$drawings" ]; do
    printf '/i\0%s/A-%05d sleep20.dwg\0/s\0%s/%04d.scr\0' "$work/dwg" "$i" "$folder" $((i + 1))
    i=$((i + 1))
done > "$work/args"

now_ms() { date +%s%N | cut -c1-13; }
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

for j in $jobs_list; do
    : > "$work/k.times"
    : > "$work/x.times"
    i=0
    while [ "$i" -lt "$runs" ]; do
        t0=$(now_ms)
        "$k" run --console --jobs "$j" --timeout 0 > "$work/k.out" 2>&1 || { cat "$work/k.out"; exit 1; }
        t1=$(now_ms)
        xargs -0 -n4 -P "$j" "$fake" < "$work/args" > /dev/null
        t2=$(now_ms)
        echo $((t1 - t0)) >> "$work/k.times"
        echo $((t2 - t1)) >> "$work/x.times"
        i=$((i + 1))
    done
    km=$(median < "$work/k.times")
    xm=$(median < "$work/x.times")
    echo "jobs=$j drawings=$drawings kestrune-cli=${km}ms xargs=${xm}ms ratio=$(awk -v a="$km" -v b="$xm" 'BEGIN { printf "%.2f", a / b }')"
    tail -n 1 "$work/k.out"
done
