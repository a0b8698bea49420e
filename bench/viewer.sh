#!/bin/bash
# The viewer on a cached 1 GiB text file, against reference tools run side by side:
#   End from the top until the last line is drawn, against `wc -l` (target ratio <= 1.3);
#   peak memory while viewing (target <= 8 MB).
# The search is timed against `rg -i -F -c` in search.sh.
set -euo pipefail
build=${1:-build}
work=${BENCH_DIR:-/tmp/trov-bench}
driver=$(realpath "$build/bench/viewer_bench")
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work"
text="$work/viewer-text-1g.txt"
size=1073741824
python3 "$here/make_text.py" "$text" $size words
cat "$text" > /dev/null

json="$work/viewer.json"
hyperfine -N -i --warmup 2 --runs 10 --export-json "$json" \
    -n end "$driver end $text" \
    -n wc "wc -l $text" >/dev/null
python3 - "$json" <<'PY'
import json, sys
r = {x["command"]: x["median"] for x in json.load(open(sys.argv[1]))["results"]}
print(f"== End on 1 GiB: viewer {r['end']:.3f}s, wc -l {r['wc']:.3f}s, "
      f"ratio {r['end'] / r['wc']:.2f} (target <= 1.3)")
PY
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
end_kb=$(peak "$driver" end "$text")
find_kb=$(peak "$driver" find "$text" "xylophone quartet")
echo "== peak memory while viewing: End ${end_kb} KB, search ${find_kb} KB (target <= 8192 KB)"
