#!/usr/bin/env bash
# PKZIP -r against Info-ZIP zip -r -q at the same level, side by side on a
# generated tree of text and bytes that do not deflate, small files and a few
# large ones: median times, their ratio and the ratio of the archive sizes,
# on all usable processors and on one. Usage: bench/pkzip.sh BUILD_DIR
set -euo pipefail
build=${1:-build}
pkzip=$(realpath "$build/companions/PKZIP")
level=${LEVEL:-6}
for tool in hyperfine zip unzip python3; do
    command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work/tree" <<'PY'
import os, random, sys
root = sys.argv[1]
rng = random.Random(5)
words = ("int char for while return static const void struct if else case break "
         "the of and archive entry name file size level").split()
def text(size):
    out, n = [], 0
    while n < size:
        w = rng.choice(words) + ("\n" if rng.random() < 0.1 else " ")
        out.append(w)
        n += len(w)
    return "".join(out).encode()[:size]
def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
for i in range(3000):
    size = int(rng.paretovariate(1.2) * 2000)
    size = min(size, 2 << 20)
    name = os.path.join(root, f"d{i % 30:02d}", f"e{i % 5}", f"f{i:05d}")
    if i % 6 == 0:
        write(name + ".bin", os.urandom(size))
    else:
        write(name + ".txt", text(size))
for i in range(4):
    write(os.path.join(root, "large", f"big{i}.txt"), text(24 << 20))
PY
files=$(find "$work/tree" -type f | wc -l)
echo "tree: $files files, $(du -sm --apparent-size "$work/tree" | cut -f1) MiB; level $level"

cd "$work"
# One round on every processor the affinity allows, one on a single one: the
# threads must follow the affinity, not the machine's processor count.
compare() {
    local label=$1; shift
    hyperfine -N --style basic --warmup 1 --runs "${RUNS:-5}" --export-json "$work/zip.json" \
        --prepare "rm -f $work/ours.zip" --prepare "rm -f $work/theirs.zip" \
        -n PKZIP "$* $pkzip -r$level ours tree" \
        -n "zip -r -q" "$* zip -r -q -$level theirs tree" >/dev/null
    unzip -tq ours.zip >/dev/null || { echo "unzip -t finds the PKZIP archive unsound"; exit 1; }
    python3 - "$work/zip.json" "$(stat -c %s ours.zip)" "$(stat -c %s theirs.zip)" "$label" <<'PY'
import json, sys
ours, theirs = (r["median"] for r in json.load(open(sys.argv[1]))["results"])
size_ours, size_theirs = int(sys.argv[2]), int(sys.argv[3])
print(f"zip the tree, {sys.argv[4]}: PKZIP {ours:.3f} s, zip {theirs:.3f} s, ratio {ours / theirs:.2f}; "
      f"archive {size_ours / 1048576:.1f} MiB against {size_theirs / 1048576:.1f} MiB, "
      f"ratio {size_ours / size_theirs:.3f}")
PY
}
compare "$(nproc) processors (target ratio <= 0.25)"
compare "one processor (taskset -c 0; target ratio <= 1)" taskset -c 0
