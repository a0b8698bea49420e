#!/bin/bash
# The tree scan on a drive of 19,607 directories, five levels of seven in
# each directory, against `find DRIVE -type d` run side by side (target
# ratio <= 0.1): the table holds 250 lines, so the scan reads only the top.
# Then the first complete screen on a drive of 100,000 files that also holds
# that tree and no TROV.CFG, against nnn (target ratio <= 0.7), on every
# processor the run may use and on the first one, two and four of them.
set -euo pipefail
build=${1:-build}
work=${BENCH_DIR:-/tmp/trov-bench}
driver=$(realpath "$build/bench/tree_scan_bench")
trov=$(realpath "$build/src/startup/trov")
here=$(cd "$(dirname "$0")" && pwd)
drive="$work/tree-7x5"
mkdir -p "$work"
# Five levels of seven directories below DIR.
make_dirs() {
    [ -f "$1/.complete" ] && return
    python3 - "$1" <<'PY'
import os, sys
level = [sys.argv[1]]
for _ in range(5):
    level = [os.path.join(d, "dir%d" % i) for d in level for i in range(7)]
for leaf in level:
    os.makedirs(leaf, exist_ok=True)
PY
    touch "$1/.complete"
}
make_dirs "$drive"
echo "$("$driver" "$drive") ($(find "$drive" -type d | wc -l) directories)"
json="$work/tree.json"
hyperfine -N --warmup 3 --runs 20 --export-json "$json" \
    -n scan "$driver $drive" \
    -n find "find $drive -type d" >/dev/null
python3 - "$json" <<'PY'
import json, sys
r = {x["command"]: x["median"] for x in json.load(open(sys.argv[1]))["results"]}
print(f"== fresh tree scan of 19,607 directories: ScanTree {r['scan']:.3f}s, "
      f"find -type d {r['find']:.3f}s, ratio {r['scan'] / r['find']:.2f} (target <= 0.1)")
PY

. "$here/lib/processor-sets.sh"

echo "== first complete screen, 100,000 files on a drive that also holds that tree, no TROV.CFG, against nnn, medians (target ratio <= 0.7)"
both="$work/files-and-tree"
"$here/lib/make-tree.sh" "$both" 100000
make_dirs "$both/tree"
rm -f "$both/TROV.CFG"
for i in "${!sets[@]}"; do
    s=${sets[$i]}
    t_trov=$(taskset -c "$s" python3 "$here/first_screen.py" "bytes free" env TROV_DRIVES="C=$both" "$trov")
    t_nnn=$(taskset -c "$s" python3 "$here/first_screen.py" "a_longer_file_name_000000" nnn -n "$both")
    python3 -c "print(f'{\"${names[$i]}\":>22}: trov {$t_trov:.3f}s, nnn {$t_nnn:.3f}s, ratio {$t_trov / $t_nnn:.2f}')"
done
