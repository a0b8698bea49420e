#!/bin/bash
# The viewer on a cached 1 GiB text file (256 MiB when the disk has less than
# 4 GiB free), against reference tools run side by side:
#   End from the top until the last line is drawn, against `wc -l` (target
#   ratio <= 0.5), on every processor the run may use and again on the first
#   one, two and four of them, as `taskset -c 0`, `0-1` and `0-3` would give;
#   peak memory while viewing (target <= 8 MB).
# The search is timed against `rg -i -F -c` in search.sh.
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

# The processors this run may use, and the sets of the first 1, 2 and 4 of them.
read -r -a cpus <<< "$(python3 -c 'import os; print(*sorted(os.sched_getaffinity(0)))')"
sets=()
for n in 1 2 4; do
    [ ${#cpus[@]} -ge $n ] || break
    sets+=("$(IFS=,; echo "${cpus[*]:0:$n}")")
done
runs=(-n end-all "$driver end $text" -n wc-all "wc -l $text")
for i in "${!sets[@]}"; do
    runs+=(-n "end-$i" "taskset -c ${sets[$i]} $driver end $text"
           -n "wc-$i" "taskset -c ${sets[$i]} wc -l $text")
done
json="$work/viewer.json"
hyperfine -N -i --warmup 2 --runs 10 --export-json "$json" "${runs[@]}" >/dev/null
python3 - "$json" "$shown" "${#cpus[@]}" "${sets[@]}" <<'PY'
import json, sys
r = {x["command"]: x["median"] for x in json.load(open(sys.argv[1]))["results"]}
shown, all_cpus, sets = sys.argv[2], sys.argv[3], sys.argv[4:]
print(f"== End on {shown}, medians (target ratio <= 0.5)")
rows = [("all", f"all {all_cpus} processors")]
rows += [(str(i), f"taskset -c {s}") for i, s in enumerate(sets)]
for key, name in rows:
    end, wc = r[f"end-{key}"], r[f"wc-{key}"]
    print(f"{name:>22}: viewer {end:.3f}s, wc -l {wc:.3f}s, ratio {end / wc:.2f}")
PY
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
end_kb=$(peak "$driver" end "$text")
find_kb=$(peak "$driver" find "$text" "xylophone quartet")
echo "== peak memory while viewing: End ${end_kb} KB, search ${find_kb} KB (target <= 8192 KB)"
