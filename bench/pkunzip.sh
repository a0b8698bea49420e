#!/usr/bin/env bash
# PKUNZIP against Info-ZIP unzip, side by side on one archive of a generated
# tree of about 20,000 files and 200 MB of text, bytes that do not deflate and
# bytes that deflate a little: unpacking it against `unzip -q` (target ratio
# <= 0.7 on one processor, within its goal of 1.0, and <= 0.6 on two and
# more) on every processor and on the first one, two and four, and listing
# it against `unzip -v` (target ratio <= 1.0). Then an archive of 70,000 tiny
# files (tens to a few hundred bytes) in a source tree's directories, where
# the cost is one file's making: unpacking it against `unzip -q`, with the
# goals <= 1.0 on one processor and <= 0.6 on two. The trees and their
# archives are made once in BENCH_DIR (default /tmp/trov-bench).
# Usage: bench/pkunzip.sh BUILD_DIR; RUNS sets the runs per command.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
pkunzip=$(realpath "$build/companions/PKUNZIP")
work=${BENCH_DIR:-/tmp/trov-bench}
runs=${RUNS:-5}
for tool in hyperfine zip unzip python3 taskset; do
    command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done
mkdir -p "$work"
tree="$work/pkunzip-20k"
archive="$work/pkunzip-20k.zip"
tiny="$work/pkunzip-70k-tiny"
tiny_archive="$work/pkunzip-70k-tiny.zip"
out="$work/pkunzip-out"
# The tree, its archive and two unpacked copies at a time.
free_kb=$(df -Pk "$work" | awk 'NR == 2 { print $4 }')
if [ ! -f "$archive" ] && [ "$free_kb" -lt $((1024 * 1024)) ]; then
    echo "less than 1 GiB free in $work" >&2
    exit 1
fi

if [ ! -f "$tree/.complete" ]; then
    rm -rf "$tree" "$archive"
    python3 "$here/lib/make-zip-trees.py" mixed "$tree"
    touch "$tree/.complete"
fi
if [ ! -f "$tiny/.complete" ]; then
    rm -rf "$tiny" "$tiny_archive"
    python3 "$here/lib/make-zip-trees.py" sources "$tiny"
    touch "$tiny/.complete"
fi
# Each archive as zip -r -q makes it.
make_archive() {  # TREE ARCHIVE
    [ -f "$2" ] && return
    start=$(date +%s.%N)
    (cd "$work" && zip -r -q "$2.part" "$(basename "$1")" -x '*/.complete' && mv "$2.part" "$2")
    echo "zip -r -q made $(basename "$2") in $(echo "$(date +%s.%N) - $start" | bc) s"
}
make_archive "$tree" "$archive"
make_archive "$tiny" "$tiny_archive"
describe() {  # TITLE TREE ARCHIVE
    echo "$1: $(find "$2" -type f ! -name .complete | wc -l) files in" \
         "$(find "$2" -type d | wc -l) directories," \
         "$(( $(du -sb --apparent-size "$2" | cut -f1) / 1000000 )) MB; archive $(( $(stat -c %s "$3") / 1000000 )) MB"
}
describe tree "$tree" "$archive"
describe "tiny files" "$tiny" "$tiny_archive"
echo "$(nproc) CPUs"
cat "$archive" "$tiny_archive" >/dev/null

report() {  # TITLE TARGET JSON
    python3 - "$1" "$2" "$3" <<'PY'
import json, sys
title, target, path = sys.argv[1:4]
(ours, ours_name), (theirs, theirs_name) = ((r["median"], r["command"]) for r in json.load(open(path))["results"])
print(f"{title}: {ours_name} {ours:.3f} s, {theirs_name} {theirs:.3f} s, "
      f"ratio {ours / theirs:.2f} (target <= {target}, {'met' if ours / theirs <= float(target) else 'missed'})")
PY
}

. "$here/lib/processor-sets.sh"
unpack() {  # TITLE ARCHIVE TARGET_FOR_ONE TARGET_FOR_TWO_OR_MORE
    for i in "${!sets[@]}"; do
        hyperfine -N --style basic --warmup 1 --runs "$runs" --prepare "rm -rf $out" \
            --export-json "$work/pkunzip-unpack.json" \
            -n PKUNZIP "taskset -c ${sets[$i]} $pkunzip $2 $out" \
            -n "unzip -q" "taskset -c ${sets[$i]} unzip -q $2 -d $out" >/dev/null
        rm -rf "$out"
        local target=$4
        [[ ${sets[$i]} == *,* ]] || target=$3
        report "$1, ${names[$i]}" "$target" "$work/pkunzip-unpack.json"
    done
}
unpack unpack "$archive" 0.7 0.6
unpack "unpack tiny files" "$tiny_archive" 1.0 0.6

hyperfine -N --style basic --warmup 2 --runs $((runs * 4)) --export-json "$work/pkunzip-list.json" \
    -n "PKUNZIP -v" "$pkunzip -v $archive" \
    -n "unzip -v" "unzip -v $archive" >/dev/null
report "list" 1.0 "$work/pkunzip-list.json"
