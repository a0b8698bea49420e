#!/bin/bash
# Copying a 1 GiB file: FileSystem::CopyFile against `cp --preserve=timestamps`
# (target ratio <= 1.05), the source in the page cache, the target removed first.
set -euo pipefail
build=${1:-build}
work=${BENCH_DIR:-/tmp/trov-bench}
copier=$(realpath "$build/bench/copy_bench")
mkdir -p "$work"
source="$work/copy-source.bin"
target="$work/copy-target.bin"
if [ "$(stat -c %s "$source" 2>/dev/null || echo 0)" != 1073741824 ]; then
    head -c 1073741824 /dev/urandom > "$source"
fi
cat "$source" > /dev/null

json="$work/copy.json"
hyperfine -N --warmup 1 --runs 10 --prepare "rm -f $target" --export-json "$json" \
    -n CopyFile "$copier $source $target" \
    -n cp "cp --preserve=timestamps $source $target" >/dev/null
python3 - "$json" <<'PY'
import json, sys
r = {x["command"]: x["median"] for x in json.load(open(sys.argv[1]))["results"]}
print(f"== 1 GiB copy: CopyFile {r['CopyFile']:.3f}s, cp {r['cp']:.3f}s, "
      f"ratio {r['CopyFile'] / r['cp']:.2f} (target <= 1.05)")
PY
rm -f "$target"
