#!/bin/bash
# The viewer's search without a match on two cached texts, against `rg -i -F -c`
# run side by side: common English words (target ratio <= 1.0), and random
# words in which every letter is as common as the others, so that no byte of
# a pattern is rare (target ratio <= 1.5). The texts are 1 GiB each, or 256 MiB
# when the disk has less than 4 GiB free. Both tools take about twice as long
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
json="$work/search.json"
runs=()
for kind in words even; do
    text=$words
    [ $kind = even ] && text=$even
    for i in "${!patterns[@]}"; do
        p=${patterns[$i]}
        runs+=(-n "trov-$kind-$i" "$driver find $text '$p'" -n "rg-$kind-$i" "rg -i -F -c '$p' $text")
    done
done
hyperfine -N -i --warmup 2 --runs 15 --export-json "$json" "${runs[@]}" >/dev/null
python3 - "$json" "$shown" "${patterns[@]}" <<'PY'
import json, sys
r = {x["command"]: x["median"] for x in json.load(open(sys.argv[1]))["results"]}
shown, patterns = sys.argv[2], sys.argv[3:]
for kind, target, name in (("words", 1.0, "English words"), ("even", 1.5, "letters equally common")):
    print(f"== search without a match on {shown} of {name}, medians (target ratio <= {target})")
    for i, p in enumerate(patterns):
        trov, rg = r[f"trov-{kind}-{i}"], r[f"rg-{kind}-{i}"]
        print(f"{p!r:>20}: viewer {trov:.3f}s, rg -i -F -c {rg:.3f}s, ratio {trov / rg:.2f}")
PY
