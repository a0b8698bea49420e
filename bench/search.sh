#!/bin/bash
# The viewer's search without a match on two cached texts, against `rg -i -F -c`
# run side by side on the same processors: common English words, and random
# words in which every letter is as common as the others, so that no byte of
# a pattern is rare. Each is run on every processor the run may use and again
# on the first one, two and four of them, as `taskset -c 0`, `0,1` and
# `0,1,2,3` give. The goal is a ratio of 1.0 or less on one processor and 0.6
# or less on two and more. The texts are 1 GiB each, or 256 MiB when the disk
# has less than 4 GiB free. Both tools take longer on a text that was dropped
# from the page cache and read back in (the kernel then holds it in smaller
# pieces, which cost more to map) than on one just written: compare the
# ratios, not the times.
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
. "$here/lib/processor-sets.sh"
json="$work/search.json"
runs=()
for s in "${!sets[@]}"; do
    pin="taskset -c ${sets[$s]} "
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
python3 - "$json" "$shown" "${#patterns[@]}" "${patterns[@]}" "${sets[@]}" -- "${names[@]}" <<'PY'
import json, sys
r = {x["command"]: x["median"] for x in json.load(open(sys.argv[1]))["results"]}
shown, count = sys.argv[2], int(sys.argv[3])
patterns, rest = sys.argv[4:4 + count], sys.argv[4 + count:]
split = rest.index("--")
sets, names = rest[:split], rest[split + 1:]
for kind, name in (("words", "English words"), ("even", "letters equally common")):
    print(f"== search without a match on {shown} of {name}, medians, against rg -i -F -c on the same processors")
    for s, (cpus, where) in enumerate(zip(sets, names)):
        goal = 1.0 if len(cpus.split(",")) == 1 else 0.6
        for i, p in enumerate(patterns):
            trov, rg = r[f"trov-{s}-{kind}-{i}"], r[f"rg-{s}-{kind}-{i}"]
            ratio = trov / rg
            verdict = "met" if ratio <= goal else "missed"
            print(f"{where:>22} {p!r:>20}: viewer {trov:.3f}s, rg {rg:.3f}s, ratio {ratio:.2f}"
                  f" (goal <= {goal}, {verdict})")
PY
