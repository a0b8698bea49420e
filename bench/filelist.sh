#!/bin/bash
# The file list: reading a directory against `ls -l`, the first screen against
# nnn, the bytes one Down key sends, and peak memory in a 100,000-file directory.
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
work=${BENCH_DIR:-/tmp/trov-bench}
trov=$(realpath "$build/src/startup/trov")
reader=$(realpath "$build/bench/read_directory_bench")
mkdir -p "$work"
for n in 10000 100000; do "$here/lib/make-tree.sh" "$work/files-$n" "$n"; done

median() { hyperfine -N --warmup 2 --runs "${2:-10}" --export-json "$work/h.json" "$1" >/dev/null 2>&1
           python3 -c 'import json;print("%.3f" % json.load(open("'"$work/h.json"'"))["results"][0]["median"])'; }
ratio() { python3 -c "print(f'{$1/$2:.2f}')"; }

echo "== ReadDirectory against ls -l (target ratio <= 0.5)"
for n in 10000 100000; do
    dir="$work/files-$n"
    t_trov=$(median "$reader $dir")
    t_ls=$(hyperfine --warmup 2 --runs 10 --export-json "$work/h.json" "ls -l $dir > /dev/null" >/dev/null 2>&1
           python3 -c 'import json;print("%.3f" % json.load(open("'"$work/h.json"'"))["results"][0]["median"])')
    echo "$n files: ReadDirectory ${t_trov}s, ls -l ${t_ls}s, ratio $(ratio "$t_trov" "$t_ls")"
done

# Seconds from starting PROGRAM in tmux until TEXT shows on its screen (median of 7).
first_screen() {
    local text=$1; shift
    python3 "$here/first_screen.py" "$text" "$@"
}
echo "== first complete screen in 100,000 files against nnn (target ratio <= 1.0)"
dir="$work/files-100000"
t_trov=$(first_screen "bytes free" env TROV_DRIVES="C=$dir" "$trov")
t_nnn=$(first_screen "a_longer_file_name_000000" nnn -n "$dir")
echo "trov ${t_trov}s, nnn ${t_nnn}s, ratio $(ratio "$t_trov" "$t_nnn")"

echo "== bytes written for one Down key (target <= about 400, two rows)"
python3 "$here/screen_bytes.py" "$trov" "$work/files-10000"

echo "== peak memory in 100,000 files (target <= 64 MB)"
python3 "$here/peak_memory.py" "$trov" "$dir"
