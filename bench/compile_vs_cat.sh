#!/bin/sh
# Whole-process timing of `kestrune-cli compile` against `cat` copying the script it wrote.
#
#   bench/compile_vs_cat.sh BUILD/bin/kestrune-cli [DRAWINGS [RUNS [VERIFY]]]
#
# A private program folder and settings store are set up in a temporary folder; the queue
# holds DRAWINGS paths (default 100000), the user script is ten lines with $FIRSTFILECHARS$,
# $FILEPATH$, $FILENAME$, $SHEET$, $USER$ and $DATE$, debug comments are on, the save mode is
# QSAVE. VERIFY (default 0) is stored as VerifyFiles; with 1 the drawings are created as
# empty files so that the check opens every one. Prints the median of RUNS (default 7) runs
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

now_ns() { date +%s%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

time_runs() {
    i=0
    while [ $i -lt "$runs" ]; do
        start=$(now_ns)
        "$@" > /dev/null 2>&1
        end=$(now_ns)
        echo $(( (end - start) / 1000 ))
        i=$((i + 1))
    done | median
}

"$k" compile > /dev/null
size=$(stat -c %s "$work/out/kestrune.scr")
compile_us=$(time_runs "$k" compile)
cat_us=$(time_runs sh -c 'cat "$1" > "$2"' sh "$work/out/kestrune.scr" "$work/out/copy.scr")
echo "drawings=$drawings script_bytes=$size verify=$verify runs=$runs"
awk -v c="$compile_us" -v t="$cat_us" 'BEGIN {
    printf "compile_ms=%.1f cat_ms=%.1f ratio=%.1f\n", c / 1000, t / 1000, c / t }'
