#!/bin/sh
# Whole-process timing of `kestrune-cli scan` against a plain C walk (bench/baseline/
# c_walk_scan.cpp) that opens every candidate and reads its first six bytes.
#
#   bench/scan_vs_c_walk.sh BUILD/bin/kestrune-cli BUILD/bench/c_walk_scan [FILES [RUNS]]
#
# Makes a tree of FILES files (default 20000) in a temporary folder: 40 folders of 5
# subfolders, in each about 100 files: drawings whose first bytes are AC1015, AC1032, AC1018,
# AC1024 or AC1009 (some named .DWG), text and backup files, and one empty drawing in a
# thousand (a file the scan reports). Both look for 2000 and 2018 (AC1015, AC1032). After a
# warm-up of each, the two run RUNS times (default 7) one after the other, in turn. Prints
# the best and the median elapsed and processor (user + system) times and their ratios, and
# each one's peak memory (maximum resident set).
set -eu
cli=$(readlink -f "$1")
walk=$(readlink -f "$2")
files=${3:-20000}
runs=${4:-7}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/program" "$work/config" "$work/tree"
cp "$cli" "$work/program/kestrune-cli"
export XDG_CONFIG_HOME="$work/config" LC_ALL=C.UTF-8 LANG=C.UTF-8
k="$work/program/kestrune-cli"
tree="$work/tree"

awk -v n="$files" -v t="$tree" 'BEGIN {
    for (i = 0; i < n; i += 100) printf "%s/T-%02d/S-%d\n", t, int(i / 500) % 40, int(i / 100) % 5 }' |
    sort -u | xargs mkdir -p
awk -v n="$files" -v t="$tree" 'BEGIN {
    split("AC1015 AC1015 AC1032 AC1018 AC1024 AC1009 AC1032 - - AC1027", kind, " ")
    pad = sprintf("%0122d", 0); gsub(/0/, "\001", pad)
    for (i = 0; i < n; i++) {
        dir = sprintf("%s/T-%02d/S-%d", t, int(i / 500) % 40, int(i / 100) % 5)
        k = kind[i % 10 + 1]
        if (i % 10 == 7) f = sprintf("%s/notes-%06d.txt", dir, i)
        else if (i % 10 == 8) f = sprintf("%s/A-%06d.bak", dir, i)
        else if (i % 10 == 6) f = sprintf("%s/B-%06d.DWG", dir, i)
        else f = sprintf("%s/A-%06d.dwg", dir, i)
        if (i % 1000 == 999) printf "" > f
        else if (k == "-") printf "plain text %d\n", i > f
        else printf "%s%s", k, pad > f
        close(f)
    } }'

# Prints "elapsed_ms cpu_ms peak_kb" of one run of the command, its output to files in $work
# (the scan ends with status 3 here: the empty drawings cannot be read).
run_once() {
    if [ -x /usr/bin/time ]; then
        start=$(date +%s%N)
        /usr/bin/time -f '%U %S %M' -o "$work/t" "$@" > "$work/out" 2> "$work/err" || true
        end=$(date +%s%N)
        awk -v s="$start" -v e="$end" '{ printf "%.1f %.0f %d\n", (e - s) / 1e6, ($1 + $2) * 1000, $3 }' "$work/t" | tail -1
    else
        # getrusage of the finished child: processor time and the largest resident set.
        python3 -c 'import resource, subprocess, sys, time
s = time.monotonic()
with open(sys.argv[1], "w") as out, open(sys.argv[2], "w") as err:
    subprocess.run(sys.argv[3:], stdout=out, stderr=err)
e = time.monotonic()
r = resource.getrusage(resource.RUSAGE_CHILDREN)
print("%.1f %.0f %d" % ((e - s) * 1000, (r.ru_utime + r.ru_stime) * 1000, r.ru_maxrss))' \
            "$work/out" "$work/err" "$@"
    fi
}

scan() { run_once "$k" scan "$tree" --versions 2000,2018; }
cwalk() { run_once "$walk" "$tree" AC1015 AC1032; }

# Warm-up, and both must find the same drawings in the same order.
scan > /dev/null
cp "$work/out" "$work/scan.out"
cwalk > /dev/null
if ! cmp -s "$work/out" "$work/scan.out"; then
    echo "the scan and the C walk found different drawings" >&2
    exit 1
fi
found=$(wc -l < "$work/out")

: > "$work/scan.times"
: > "$work/walk.times"
i=0
while [ $i -lt "$runs" ]; do
    scan >> "$work/scan.times"
    cwalk >> "$work/walk.times"
    i=$((i + 1))
done

# column N of a times file: best and median
best() { awk -v c="$2" '{ print $c }' "$1" | sort -n | head -1; }
median() { awk -v c="$2" '{ print $c }' "$1" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
peak() { awk '{ print $3 }' "$1" | sort -n | tail -1; }

echo "files=$files drawings_found=$found runs=$runs load: $(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null || echo ?)"
awk -v seb="$(best "$work/scan.times" 1)" -v sem="$(median "$work/scan.times" 1)" \
    -v scb="$(best "$work/scan.times" 2)" -v scm="$(median "$work/scan.times" 2)" \
    -v web="$(best "$work/walk.times" 1)" -v wem="$(median "$work/walk.times" 1)" \
    -v wcb="$(best "$work/walk.times" 2)" -v wcm="$(median "$work/walk.times" 2)" \
    -v spk="$(peak "$work/scan.times")" -v wpk="$(peak "$work/walk.times")" '
    function r(a, b) { return a / (b > 0 ? b : 1) }
    BEGIN {
    printf "elapsed best:   scan_ms=%.1f c_walk_ms=%.1f ratio=%.2f\n", seb, web, r(seb, web)
    printf "elapsed median: scan_ms=%.1f c_walk_ms=%.1f ratio=%.2f\n", sem, wem, r(sem, wem)
    printf "cpu best:       scan_ms=%.0f c_walk_ms=%.0f ratio=%.2f\n", scb, wcb, r(scb, wcb)
    printf "cpu median:     scan_ms=%.0f c_walk_ms=%.0f ratio=%.2f\n", scm, wcm, r(scm, wcm)
    printf "peak memory:    scan_mb=%.1f c_walk_mb=%.1f\n", spk / 1024, wpk / 1024 }'
