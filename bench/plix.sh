#!/usr/bin/env bash
# PLIX against `pr -l 56 -o 7` on a 100 MiB text file, side by side in one
# run: the median time ratio (aim: at most 0.1) and PLIX's peak memory for a
# large and a small source (aim: at most 4 MB whatever the size). PLIX writes
# on a second thread when it may use more than one processor, so each is timed
# on every processor the run may use and again on the first one, two and four
# of them, beside the goals of 1.0 on one processor and 0.6 on two and more.
# Usage: bench/plix.sh BUILD_DIR
set -euo pipefail
build=${1:-build}
plix="$build/src/formatter/plix"
if [ ! -x "$plix" ]; then
    echo "plix is not built: cmake --build $build --target plix" >&2
    exit 1
fi
for tool in hyperfine /usr/bin/time pr; do
    command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One MiB of word-wrapped text with a few tabs, a hundred times over.
awk 'BEGIN {
    srand(7); size = 0
    while (size < 1048576) {
        n = int(rand() * 13); line = (rand() < 0.1) ? "\t" : ""
        for (i = 0; i < n; i++) {
            w = ""; len = 1 + int(rand() * 9)
            for (j = 0; j < len; j++) w = w sprintf("%c", 97 + int(rand() * 26))
            line = line (i ? " " : "") w
        }
        print line; size += length(line) + 1
    }
}' >"$work/chunk"
for _ in $(seq 100); do cat "$work/chunk"; done >"$work/src"
head -c 1000 "$work/chunk" >"$work/small"
echo "source: $(($(stat -c %s "$work/src") / 1048576)) MiB, $(wc -l <"$work/src") lines; $(nproc) processors"

here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/processor-sets.sh"
for i in "${!sets[@]}"; do
    pin="taskset -c ${sets[$i]}"
    hyperfine --style basic --warmup 1 --runs 7 --prepare "rm -f $work/dst" \
        --export-csv "$work/times.csv" \
        -n plix "$pin $plix $work/src $work/dst </dev/null" \
        -n pr "$pin pr -l 56 -o 7 $work/src >$work/dst" >/dev/null
    goal=0.6
    [[ ${sets[$i]} == *,* ]] || goal=1.0
    awk -F, -v where="${names[$i]}" -v goal="$goal" 'NR > 1 { median[$1] = $4 }
        END {
            ratio = median["plix"] / median["pr"]
            printf "%22s: plix %.3f s, pr %.3f s, ratio %.3f (aim <= 0.1; goal <= %s, %s)\n",
                where, median["plix"], median["pr"], ratio, goal, ratio <= goal ? "met" : "missed"
        }' "$work/times.csv"
done

peak() { rm -f "$work/dst"; /usr/bin/time -f %M "$@" 2>&1 >/dev/null </dev/null | tail -1; }
big=$(peak "$plix" "$work/src" "$work/dst")
small=$(peak "$plix" "$work/small" "$work/dst")
prpeak=$(/usr/bin/time -f %M pr -l 56 -o 7 "$work/src" 2>&1 >/dev/null | tail -1)
echo "peak memory: plix ${big} KiB on 100 MiB, ${small} KiB on 1 KB (aim <= 4096 KiB); pr ${prpeak} KiB"
