#!/usr/bin/env bash
# PKUNZIP against Info-ZIP unzip, side by side on the same archives of a
# generated tree: unpacking 4,000 files of mixed sizes (against `unzip -q`)
# and listing 20,000 entries (against `unzip -v`). Medians and ratios; no
# target is set. Usage: bench/pkunzip.sh BUILD_DIR
set -euo pipefail
build=${1:-build}
pkunzip=$(realpath "$build/companions/PKUNZIP")
for tool in hyperfine zip unzip python3; do
    command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Text that deflates about as source code does, and bytes that do not deflate.
python3 - "$work" <<'PY'
import os, random, sys
root = sys.argv[1]
rng = random.Random(3)
words = "int char for while return static const void struct if else case break the of and".split()
def tree(name, count, largest):
    for i in range(count):
        d = os.path.join(root, name, f"d{i % 40:02d}", f"e{i % 7}")
        os.makedirs(d, exist_ok=True)
        size = rng.randint(100, largest)
        if i % 5 == 0:
            data = os.urandom(size)
        else:
            data = " ".join(rng.choice(words) for _ in range(size // 5)).encode()[:size]
        with open(os.path.join(d, f"f{i:05d}.{'bin' if i % 5 == 0 else 'txt'}"), "wb") as f:
            f.write(data)
tree("files", 4000, 64 * 1024)
tree("many", 20000, 400)
PY
(cd "$work" && zip -qr files.zip files && zip -qr many.zip many)
echo "unpack: $(find "$work/files" -type f | wc -l) files, $(du -sm --apparent-size "$work/files" | cut -f1) MiB," \
     "archive $(($(stat -c %s "$work/files.zip") / 1048576)) MiB; list: 20000 entries"

report() {  # TITLE JSON
    python3 - "$1" "$2" <<'PY'
import json, sys
title, path = sys.argv[1], sys.argv[2]
ours, theirs = (r["median"] for r in json.load(open(path))["results"])
print(f"{title}: PKUNZIP {ours:.3f} s, unzip {theirs:.3f} s, ratio {ours / theirs:.2f}")
PY
}

hyperfine -N --style basic --warmup 1 --runs 10 --prepare "rm -rf $work/out" \
    --export-json "$work/unpack.json" \
    -n PKUNZIP "$pkunzip $work/files.zip $work/out" \
    -n "unzip -q" "unzip -q $work/files.zip -d $work/out" >/dev/null
report "unpack 4,000 files" "$work/unpack.json"

hyperfine -N --style basic --warmup 2 --runs 20 --export-json "$work/list.json" \
    -n "PKUNZIP -v" "$pkunzip -v $work/many.zip" \
    -n "unzip -v" "unzip -v $work/many.zip" >/dev/null
report "list 20,000 entries" "$work/list.json"
