#!/bin/bash
# The viewer's search without a match on two cached texts, against `rg -i -F -c`
# run side by side: common English words, and random words in which every
# letter is as common as the others, so that no byte of a pattern is rare
# (target ratio <= 0.5 on both). Each is run on every processor the run may
# use and again on the first one, two and four of them, as `taskset -c 0`,
# `0-1` and `0-3` would give. The texts are 1 GiB each, or 256 MiB when the
# disk has less than 4 GiB free. Both tools take about twice as long
# on a text that was dropped from the page cache and read back in as on one
# just written: compare the ratios, not the times.
set -euo pipefail
build=${1:-build}
work=${BENCH_DIR:-/tmp/trov-bench}
driver=$(realpath "$build/bench/viewer_bench")
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work"
free_kb=$(df -Pk "$work" | awk 'NR == 2 { print $4 }')
if [ "$free_kb" -ge $((4 * 1024 * 1024)) ]; then size=1073741824 label=1g shown="1 GiB"
else size=268435456 label=256m shown="256 MiB"; fi
words="$work/viewer-text-$label.txt"
even="$work/even-text-$label.txt"
python3 "$here/make_text.py" "$words" $size words
python3 "$here/make_text.py" "$even" $size even
cat "$words" "$even" > /dev/null

patterns=("nomatchstringq" "xylophone quartet" "zzzqqq")
for text in "$words" "$even"; do
    for p in "${patterns[@]}"; do
        if rg -q -i -F "$p" "$text"; then echo "warning: '$p' occurs in $text, so the search stops early"; fi
    done
done
# The processors this run may use, and the sets of the first 1, 2 and 4 of them.
read -r -a cpus <<< "$(python3 -c 'import os; print(*sorted(os.sched_getaffinity(0)))')"
sets=(all)
for n in 1 2 4; do
    [ ${#cpus[@]} -ge $n ] || break
    sets+=("$(IFS=,; echo "${cpus[*]:0:$n}")")
done
json="$work/search.json"
runs=()
for s in "${!sets[@]}"; do
    pin=""
    [ "${sets[$s]}" = all ] || pin="taskset -c ${sets[$s]} "
    for kind in words even; do
        text=$words
        [ $kind = even ] && text=$even
        for i in "${!patterns[@]}"; do
            p=${patterns[$i]}
            runs+=(-n "trov-$s-$kind-$i" "$pin$driver find $text '$p'"
                   -n "rg-$s-$kind-$i" "${pin}rg -i -F -c '$p' $text")
        done
    done
done
hyperfine -N -i --warmup 2 --runs 15 --export-json "$json" "${runs[@]}" >/dev/null
python3 - "$json" "$shown" "${#cpus[@]}" "${#patterns[@]}" "${patterns[@]}" "${sets[@]}" <<'PY'
import json, sys
r = {x["command"]: x["median"] for x in json.load(open(sys.argv[1]))["results"]}
shown, all_cpus, count = sys.argv[2], sys.argv[3], int(sys.argv[4])
patterns, sets = sys.argv[5:5 + count], sys.argv[5 + count:]
for kind, name in (("words", "English words"), ("even", "letters equally common")):
    print(f"== search without a match on {shown} of {name}, medians (target ratio <= 0.5)")
    for s, cpus in enumerate(sets):
        where = f"all {all_cpus} processors" if cpus == "all" else f"taskset -c {cpus}"
        for i, p in enumerate(patterns):
            trov, rg = r[f"trov-{s}-{kind}-{i}"], r[f"rg-{s}-{kind}-{i}"]
            print(f"{where:>22} {p!r:>20}: viewer {trov:.3f}s, rg -i -F -c {rg:.3f}s, ratio {trov / rg:.2f}")
PY
