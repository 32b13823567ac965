#!/bin/sh
# Whole-process timing of `kestrune-cli compile` against `cat` copying the script it wrote.
#
#   bench/compile_vs_cat.sh BUILD/bin/kestrune-cli [DRAWINGS [RUNS [VERIFY [MODE]]]]
#   bench/compile_vs_cat.sh BUILD/bin/kestrune-cli 1000000 3     (the million-drawing case)
#
# A private program folder and settings store are set up in a temporary folder; the queue
# holds DRAWINGS paths (default 100000), the user script is ten lines with $FIRSTFILECHARS$,
# $FILEPATH$, $FILENAME$, $SHEET$, $USER$ and $DATE$, debug comments are on, the save mode is
# QSAVE. VERIFY (default 0) is stored as VerifyFiles; with 1 the drawings are created as
# empty files so that the check opens every one. MODE is qsave (default: every drawing is
# checked for opening read-only) or trial (a trial run, which is not checked). With
# DRAWINGS_EXIST=1 in the environment the drawings are created whatever VERIFY says. Prints the best and the median of RUNS
# (default 7) runs of each command in milliseconds, their ratios, and the peak memory of each
# (maximum resident set, in MB) against the size of the queue file.
set -eu
cli=$(readlink -f "$1")
drawings=${2:-100000}
runs=${3:-7}
verify=${4:-0}
mode=${5:-qsave}
exist=${DRAWINGS_EXIST:-$verify}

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
case $mode in
qsave) ;;
trial) "$k" settings set Startup TrialRun 1 ;;
*) echo "MODE is qsave or trial" >&2; exit 2 ;;
esac
"$k" settings set UserTags FirstFileChars 4
"$k" settings set UserTags SheetChars 3
printf '%s\r\n' '_AUDIT' '_Y' '; $FIRSTFILECHARS$ of $FILENAME$' '(setq p "$FILEPATH$")' \
    'SHEET $SHEET$' '; by $USER$ on $DATE$' 'ZOOM E' '-LAYER S 0' 'REDRAW' 'REGEN' | "$k" script set -

awk -v n="$drawings" -v d="$work/dwg" 'BEGIN { for (i = 0; i < n; i++)
    printf "%s/P-%04d/A-%06d.dwg\r\n", d, int(i / 500), i }' > "$work/program/DATA/$user-list.tmp"
if [ "$exist" = 1 ]; then
    awk -v n="$drawings" -v d="$work/dwg" 'BEGIN { for (i = 0; i < n; i += 500)
        printf "%s/P-%04d\n", d, int(i / 500) }' | xargs mkdir -p
    tr -d '\r' < "$work/program/DATA/$user-list.tmp" | xargs touch
fi

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
best() { sort -n | head -1; }

# Prints "best_elapsed_ms median_elapsed_ms best_cpu_ms median_cpu_ms peak_kb" over the runs
# (cpu is the processor time perf stat counts, steadier than elapsed on a busy machine; the
# peak is the largest maximum resident set of any run).
time_runs() {
    : > "$work/times"
    i=0
    while [ $i -lt "$runs" ]; do
        # task-clock: processor time of the command and its children, in milliseconds.
        perf stat -x, -e task-clock -o "$work/p" /usr/bin/time -f '%e %M' -o "$work/t" "$@" > /dev/null 2>&1
        echo "$(tail -1 "$work/t") $(awk -F, '/task-clock/ { print $1 }' "$work/p")" >> "$work/times"
        i=$((i + 1))
    done
    eb=$(awk '{ print $1 * 1000 }' "$work/times" | best)
    em=$(awk '{ print $1 * 1000 }' "$work/times" | median)
    cb=$(awk '{ print $3 }' "$work/times" | best)
    cm=$(awk '{ print $3 }' "$work/times" | median)
    peak=$(awk '{ print $2 }' "$work/times" | sort -n | tail -1)
    echo "$eb $em $cb $cm $peak"
}

"$k" compile > /dev/null 2>&1
size=$(stat -c %s "$work/out/kestrune.scr")
queue=$(stat -c %s "$work/program/DATA/$user-list.tmp")
set -- $(time_runs "$k" compile)
ceb=$1 cem=$2 ccb=$3 ccm=$4 cpk=$5
set -- $(time_runs sh -c 'cat "$1" > "$2"' sh "$work/out/kestrune.scr" "$work/out/copy.scr")
teb=$1 tem=$2 tcb=$3 tcm=$4 tpk=$5
echo "drawings=$drawings script_bytes=$size queue_bytes=$queue verify=$verify mode=$mode drawings_exist=$exist runs=$runs load: $(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null || echo ?)"
awk -v ceb="$ceb" -v cem="$cem" -v ccb="$ccb" -v ccm="$ccm" -v teb="$teb" -v tem="$tem" -v tcb="$tcb" \
    -v tcm="$tcm" -v cpk="$cpk" -v tpk="$tpk" -v q="$queue" 'function r(a, b) { return a / (b > 0 ? b : 1) }
    BEGIN {
    printf "elapsed best:   compile_ms=%.0f cat_ms=%.0f ratio=%.1f\n", ceb, teb, r(ceb, teb)
    printf "elapsed median: compile_ms=%.0f cat_ms=%.0f ratio=%.1f\n", cem, tem, r(cem, tem)
    printf "cpu best:       compile_ms=%.0f cat_ms=%.0f ratio=%.1f\n", ccb, tcb, r(ccb, tcb)
    printf "cpu median:     compile_ms=%.0f cat_ms=%.0f ratio=%.1f\n", ccm, tcm, r(ccm, tcm)
    printf "peak memory:    compile_mb=%.1f cat_mb=%.1f compile/queue_file=%.1f\n", cpk / 1024, tpk / 1024,
        r(cpk * 1024, q) }'
