#!/bin/bash
# The viewer on a cached 1 GiB text file (256 MiB when the disk has less than
# 4 GiB free), against `wc -l` run side by side on the same processors: End
# from the top until the last line is drawn, on every processor the run may
# use and again on the first one, two and four of them, as `taskset -c 0`,
# `0,1` and `0,1,2,3` give. The goal is a ratio of 0.8 or less on one
# processor and 0.6 or less on two and more. Peak memory while viewing is
# shown for each set too; the goal of 8 MB is for the viewer's own memory,
# and the figure also counts the pages of the file the scan has mapped, at
# most two windows of 2 MB a worker, which are the page cache's, shared and
# given back as the scan moves on. The search is timed against `rg -i -F -c` in search.sh.
set -euo pipefail
build=${1:-build}
work=${BENCH_DIR:-/tmp/trov-bench}
driver=$(realpath "$build/bench/viewer_bench")
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work"
free_kb=$(df -Pk "$work" | awk 'NR == 2 { print $4 }')
if [ "$free_kb" -ge $((4 * 1024 * 1024)) ]; then size=1073741824 label=1g shown="1 GiB"
else size=268435456 label=256m shown="256 MiB"; fi
text="$work/viewer-text-$label.txt"
python3 "$here/make_text.py" "$text" $size words
cat "$text" > /dev/null

. "$here/lib/processor-sets.sh"
runs=()
for i in "${!sets[@]}"; do
    runs+=(-n "end-$i" "taskset -c ${sets[$i]} $driver end $text"
           -n "wc-$i" "taskset -c ${sets[$i]} wc -l $text")
done
json="$work/viewer.json"
hyperfine -N -i --warmup 2 --runs 15 --export-json "$json" "${runs[@]}" >/dev/null
python3 - "$json" "$shown" "${sets[@]}" -- "${names[@]}" <<'PY'
import json, sys
r = {x["command"]: x["median"] for x in json.load(open(sys.argv[1]))["results"]}
shown, rest = sys.argv[2], sys.argv[3:]
split = rest.index("--")
sets, names = rest[:split], rest[split + 1:]
print(f"== End on {shown}, medians, against wc -l on the same processors")
for i, (cpus, name) in enumerate(zip(sets, names)):
    goal = 0.8 if len(cpus.split(",")) == 1 else 0.6
    end, wc = r[f"end-{i}"], r[f"wc-{i}"]
    ratio = end / wc
    verdict = "met" if ratio <= goal else "missed"
    print(f"{name:>22}: viewer {end:.3f}s, wc -l {wc:.3f}s, ratio {ratio:.2f} (goal <= {goal}, {verdict})")
PY
peak() { taskset -c "$1" /usr/bin/time -f %M "${@:2}" 2>&1 >/dev/null | tail -1; }
echo "== peak memory while viewing, with up to 4 MB a worker of mapped file pages (goal <= 8192 KB without them)"
for i in "${!sets[@]}"; do
    printf '%22s: End %s KB, search %s KB\n' "${names[$i]}" \
        "$(peak "${sets[$i]}" "$driver" end "$text")" \
        "$(peak "${sets[$i]}" "$driver" find "$text" "xylophone quartet")"
done
