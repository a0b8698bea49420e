#!/usr/bin/env bash
# PKZIP -r against Info-ZIP zip -r -q at the same level, side by side, on two
# trees made once in BENCH_DIR (default /tmp/trov-bench): about 20,000 files
# and 200 MB of text, bytes that do not deflate and bytes that deflate a
# little; and 70,000 tiny text files spread over directories as a source
# tree is. Each is timed on every processor of the run's affinity and on the
# first one, two and four of them: median times, their ratio beside the goal
# (<= 1.0 on one processor, <= 0.6 on two or more) and the ratio of the
# archive sizes. Usage: bench/pkzip.sh BUILD_DIR; RUNS sets the runs per
# command, LEVEL the level both use.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
pkzip=$(realpath "$build/companions/PKZIP")
level=${LEVEL:-6}
runs=${RUNS:-5}
work=${BENCH_DIR:-/tmp/trov-bench}
for tool in hyperfine zip unzip python3 taskset; do
    command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done
mkdir -p "$work"
out=$(mktemp -d "$work/pkzip-out.XXXXXX")
trap 'rm -rf "$out"' EXIT

# A tree is made once; its mark lies beside it, so that it is not zipped.
tree() {  # KIND NAME
    if [ ! -f "$work/$2.complete" ]; then
        rm -rf "${work:?}/$2"
        python3 "$here/lib/make-zip-trees.py" "$1" "$work/$2"
        touch "$work/$2.complete"
    fi
    echo "tree $2: $(find "$work/$2" -type f | wc -l) files," \
         "$(( $(du -sb --apparent-size "$work/$2" | cut -f1) / 1000000 )) MB; level $level"
    find "$work/$2" -type f -exec cat {} + >/dev/null
}

report() {  # TITLE GOAL OURS_ZIP THEIRS_ZIP JSON...
    python3 - "$@" <<'PY'
import json, os, statistics, sys
title, goal, ours_zip, theirs_zip = sys.argv[1:5]
rounds = [[r["median"] for r in json.load(open(path))["results"]] for path in sys.argv[5:]]
ours, theirs = (statistics.median(times) for times in zip(*rounds))
size = os.path.getsize(ours_zip) / os.path.getsize(theirs_zip)
print(f"{title}: PKZIP {ours:.3f} s, zip {theirs:.3f} s, ratio {ours / theirs:.2f} "
      f"(goal <= {goal}); archive size ratio {size:.3f}")
PY
}

# The threads must follow the affinity, not the machine's processor count.
# The two take turns, one run each a round, so that what else the machine
# does at the time weighs on both alike; the medians are over the rounds.
compare() {  # NAME
    local i r goal
    for i in "${!sets[@]}"; do
        goal=0.6
        [[ ${sets[$i]} == *,* ]] || goal=1.0
        for r in $(seq 0 "$runs"); do
            (cd "$work" && hyperfine -N --style none --runs 1 --export-json "$out/round$r.json" \
                --prepare "rm -f $out/ours.zip" --prepare "rm -f $out/theirs.zip" \
                -n PKZIP "taskset -c ${sets[$i]} $pkzip -r$level $out/ours.zip $1" \
                -n "zip -r -q" "taskset -c ${sets[$i]} zip -r -q -$level $out/theirs.zip $1" >/dev/null)
        done
        unzip -tq "$out/ours.zip" >/dev/null || { echo "unzip -t finds the PKZIP archive unsound"; exit 1; }
        # Round 0 warms up.
        report "zip $1, ${names[$i]}" "$goal" "$out/ours.zip" "$out/theirs.zip" \
            $(seq -f "$out/round%g.json" 1 "$runs")
    done
}

. "$here/lib/processor-sets.sh"
tree mixed pkzip-20k
compare pkzip-20k
tree tiny pkzip-70k-tiny
compare pkzip-70k-tiny
