#!/bin/bash
# The file list, against reference tools run side by side, on every processor
# the run may use and again on the first one, two and four of them, as
# `taskset -c 0`, `0-1` and `0-3` would give:
#   reading a directory of 10,000 and 100,000 files against `ls -l` (target
#   ratio <= 0.3 for 100,000);
#   the first complete screen in 100,000 files against nnn (target ratio
#   <= 0.7; goal <= 1.0 on one processor and <= 0.6 on two), on a drive
#   without TROV.CFG, so that start-up also scans the tree, and on one with it;
#   the bytes one Down key sends, and peak memory in 100,000 files.
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
work=${BENCH_DIR:-/tmp/trov-bench}
trov=$(realpath "$build/src/startup/trov")
reader=$(realpath "$build/bench/read_directory_bench")
mkdir -p "$work"
for n in 10000 100000; do "$here/lib/make-tree.sh" "$work/files-$n" "$n"; done
rm -f "$work/files-100000/TROV.CFG"
"$here/lib/make-tree.sh" "$work/files-100000-cfg" 100000
touch "$work/files-100000-cfg/TROV.CFG"

. "$here/lib/processor-sets.sh"

echo "== ReadDirectory against ls -l, medians (target ratio <= 0.3 for 100,000 files)"
runs=()
for n in 10000 100000; do
    for i in "${!sets[@]}"; do
        runs+=(-n "read-$n-$i" "taskset -c ${sets[$i]} $reader $work/files-$n"
               -n "ls-$n-$i" "taskset -c ${sets[$i]} ls -l $work/files-$n")
    done
done
json="$work/filelist.json"
hyperfine -N --warmup 2 --runs 10 --export-json "$json" "${runs[@]}" >/dev/null
python3 - "$json" "${names[@]}" <<'PY'
import json, sys
r = {x["command"]: x["median"] for x in json.load(open(sys.argv[1]))["results"]}
for n in (10000, 100000):
    for i, name in enumerate(sys.argv[2:]):
        t, ls = r[f"read-{n}-{i}"], r[f"ls-{n}-{i}"]
        print(f"{n:>6} files, {name:>22}: ReadDirectory {t:.3f}s, ls -l {ls:.3f}s, ratio {t / ls:.2f}")
PY

# Median seconds from starting each program on a terminal until its TEXT
# shows, the programs run in turns (see first_screen.py).
first_screen() {
    local cpuset=$1; shift
    taskset -c "$cpuset" python3 "$here/first_screen.py" "$@"
}
echo "== first complete screen in 100,000 files against nnn, medians (target ratio <= 0.7;"
echo "   goal <= 1.0 on one processor, <= 0.6 on two)"
for i in "${!sets[@]}"; do
    s=${sets[$i]}
    read -r t_scan t_cfg t_nnn < <(first_screen "$s" \
        "bytes free" env TROV_DRIVES="C=$work/files-100000" "$trov" -- \
        "bytes free" env TROV_DRIVES="C=$work/files-100000-cfg" "$trov" -- \
        "a_longer_file_name_000000" nnn -n "$work/files-100000")
    count=$(awk -F, '{print NF}' <<< "$s")
    goal=$(case "$count" in 1) echo "goal <= 1.0";; 2) echo "goal <= 0.6";; *) echo "no goal";; esac)
    python3 -c "
s, c, n = $t_scan, $t_cfg, $t_nnn
print(f'{\"${names[$i]}\":>22}: trov {s:.3f}s (ratio {s / n:.2f}) with the tree scan, '
      f'{c:.3f}s (ratio {c / n:.2f}) with TROV.CFG; nnn {n:.3f}s; $goal')"
done

echo "== bytes written for one Down key (target <= about 400, two rows)"
python3 "$here/screen_bytes.py" "$trov" "$work/files-10000"

echo "== peak memory in 100,000 files (target <= 64 MB)"
python3 "$here/peak_memory.py" "$trov" "$work/files-100000"
