#!/bin/sh
# Whole-process timing of `kestrune-cli compile` against `cat` copying the script it wrote.
#
#   bench/compile_vs_cat.sh BUILD/bin/kestrune-cli [DRAWINGS [RUNS [VERIFY]]]
#
# A private program folder and settings store are set up in a temporary folder; the queue
# holds DRAWINGS paths (default 100000), the user script is ten lines with $FIRSTFILECHARS$,
# $FILEPATH$, $FILENAME$, $SHEET$, $USER$ and $DATE$, debug comments are on, the save mode is
# QSAVE. VERIFY (default 0) is stored as VerifyFiles; with 1 the drawings are created as
# empty files so that the check opens every one. Prints the medians of RUNS (default 7) runs
# of each command in milliseconds and their ratio.
set -eu
cli=$(readlink -f "$1")
drawings=${2:-100000}
runs=${3:-7}
verify=${4:-0}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/program/DATA" "$work/config" "$work/out" "$work/dwg"
cp "$cli" "$work/program/kestrune-cli"
export XDG_CONFIG_HOME="$work/config" LC_ALL=en_US.UTF-8 LANG=en_US.UTF-8
k="$work/program/kestrune-cli"
user=$(id -un)

"$k" settings set Paths OutputNorm "$work/out/kestrune.scr"
"$k" settings set Startup DebugComments 1
"$k" settings set Startup VerifyFiles "$verify"
"$k" settings set UserTags FirstFileChars 4
"$k" settings set UserTags SheetChars 3
printf '%s\r\n' '_AUDIT' '_Y' '; $FIRSTFILECHARS$ of $FILENAME$' '(setq p "$FILEPATH$")' \
    'SHEET $SHEET$' '; by $USER$ on $DATE$' 'ZOOM E' '-LAYER S 0' 'REDRAW' 'REGEN' | "$k" script set -

awk -v n="$drawings" -v d="$work/dwg" 'BEGIN { for (i = 0; i < n; i++)
    printf "%s/P-%04d/A-%06d.dwg\r\n", d, int(i / 500), i }' > "$work/program/DATA/$user-list.tmp"
if [ "$verify" = 1 ]; then
    awk -v n="$drawings" -v d="$work/dwg" 'BEGIN { for (i = 0; i < n; i += 500)
        printf "%s/P-%04d\n", d, int(i / 500) }' | xargs mkdir -p
    tr -d '\r' < "$work/program/DATA/$user-list.tmp" | xargs touch
fi

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Prints "elapsed_ms cpu_ms" (medians over the runs; cpu is the processor time perf stat
# counts). On a busy machine the processor time is the steadier of the two.
time_runs() {
    : > "$work/times"
    i=0
    while [ $i -lt "$runs" ]; do
        # task-clock: processor time of the command and its children, in milliseconds.
        perf stat -x, -e task-clock -o "$work/p" /usr/bin/time -f '%e' -o "$work/t" "$@" > /dev/null 2>&1
        echo "$(tail -1 "$work/t") $(awk -F, '/task-clock/ { print $1 }' "$work/p")" >> "$work/times"
        i=$((i + 1))
    done
    e=$(awk '{ print $1 * 1000 }' "$work/times" | median)
    c=$(awk '{ print $2 }' "$work/times" | median)
    echo "$e $c"
}

"$k" compile > /dev/null 2>&1
size=$(stat -c %s "$work/out/kestrune.scr")
set -- $(time_runs "$k" compile)
compile_e=$1 compile_c=$2
set -- $(time_runs sh -c 'cat "$1" > "$2"' sh "$work/out/kestrune.scr" "$work/out/copy.scr")
cat_e=$1 cat_c=$2
echo "drawings=$drawings script_bytes=$size verify=$verify runs=$runs"
awk -v ce="$compile_e" -v cc="$compile_c" -v te="$cat_e" -v tc="$cat_c" 'BEGIN {
    printf "elapsed: compile_ms=%.0f cat_ms=%.0f ratio=%.1f\n", ce, te, ce / (te > 0 ? te : 1)
    printf "cpu:     compile_ms=%.0f cat_ms=%.0f ratio=%.1f\n", cc, tc, cc / (tc > 0 ? tc : 1) }'
