#!/bin/bash
# The viewer on a cached 1 GiB text file, against reference tools run side by side:
#   End from the top until the last line is drawn, against `wc -l` (target ratio <= 1.3);
#   a search with no match, against `rg -i -F -c` (target ratio <= 2.0);
#   peak memory while viewing (target <= 8 MB).
set -euo pipefail
build=${1:-build}
work=${BENCH_DIR:-/tmp/trov-bench}
driver=$(realpath "$build/bench/viewer_bench")
mkdir -p "$work"
text="$work/viewer-text-1g.txt"
size=1073741824
if [ "$(stat -c %s "$text" 2>/dev/null || echo 0)" != $size ]; then
    python3 - "$work/viewer-chunk.txt" <<'PY'
import random, sys
words = ("the of and to in is that it was for on are as with his they at be this from "
         "have or by one had not but what all were when we there can an your which their "
         "said if do will each about how up out them then she many some so these would other "
         "into has more her two like him see time could no make than first been its who now "
         "people my made over did down only way find use may water long little very after "
         "words called just where most know get through back much go good new write our used "
         "me man too any day same right look think also around another came come work three "
         "word must because does part even place well such here take why things help put years "
         "different away again off went old number great tell men say small every found still "
         "between name should home big give air line set own under read last never us left end "
         "along while might next sound below saw something thought both few those always looked "
         "show large often together asked house don't world going want school important until "
         "1 2 3 10 42 1999 2026 - , . ; ( )").split()
rng = random.Random(5)
out = []
size = 0
while size < 16 * 1024 * 1024:
    line = " ".join(rng.choice(words) for _ in range(rng.randint(3, 16))) + "\n"
    out.append(line)
    size += len(line)
open(sys.argv[1], "w").write("".join(out))
PY
    for _ in $(seq 64); do cat "$work/viewer-chunk.txt"; done | head -c $size > "$text"
    rm -f "$work/viewer-chunk.txt"
fi
cat "$text" > /dev/null

rare="xylophone quartet"    # a first letter that is rare in text
common="nonexistent phrase" # a first letter that is common
json="$work/viewer.json"
hyperfine -N -i --warmup 2 --runs 10 --export-json "$json" \
    -n end "$driver end $text" \
    -n wc "wc -l $text" \
    -n find-rare "$driver find $text '$rare'" \
    -n rg-rare "rg -i -F -c '$rare' $text" \
    -n find-common "$driver find $text '$common'" \
    -n rg-common "rg -i -F -c '$common' $text" >/dev/null
python3 - "$json" <<'PY'
import json, sys
r = {x["command"]: x["median"] for x in json.load(open(sys.argv[1]))["results"]}
print(f"== End on 1 GiB: viewer {r['end']:.3f}s, wc -l {r['wc']:.3f}s, "
      f"ratio {r['end'] / r['wc']:.2f} (target <= 1.3)")
for kind in ("rare", "common"):
    print(f"== search without a match ({kind} first letter): viewer {r['find-' + kind]:.3f}s, "
          f"rg -i -F -c {r['rg-' + kind]:.3f}s, ratio {r['find-' + kind] / r['rg-' + kind]:.2f} "
          f"(target <= 2.0)")
PY
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
end_kb=$(peak "$driver" end "$text")
find_kb=$(peak "$driver" find "$text" "$rare")
echo "== peak memory while viewing: End ${end_kb} KB, search ${find_kb} KB (target <= 8192 KB)"
