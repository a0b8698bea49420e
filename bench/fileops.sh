#!/bin/bash
# The copy and move commands, run as a user runs them (scripted keys on a
# memory screen), against cp side by side: a 1 GiB copy, a 1 GiB move from
# another file system (tmpfs) onto the disk against cp and sync, and 10,000
# small tagged files against cp of the same files.
set -euo pipefail
build=${1:-build}
work=${BENCH_DIR:-/tmp/trov-bench}/fileops
shm=${BENCH_SHM:-/dev/shm}/trov-bench-fileops
driver=$(realpath "$build/bench/fileops_driver")
runs=${RUNS:-7}
trap 'rm -rf "$work" "$shm"' EXIT
rm -rf "$work" "$shm"
mkdir -p "$work/src" "$work/out" "$work/small" "$shm/src"

median() { python3 -c 'import json,sys;r=json.load(open(sys.argv[1]))["results"];print(" ".join(str(x["median"]) for x in r))' "$1"; }
report() {  # TITLE TARGET JSON
    read -r t_trov t_ref <<<"$(median "$3")"
    python3 -c "import sys;t,r=float(sys.argv[1]),float(sys.argv[2]);print(f'$1: trov {t:.3f}s, reference {r:.3f}s, ratio {t/r:.2f} (target <= $2)')" "$t_trov" "$t_ref"
}
# Fails loudly when the command shows an error instead of copying.
check() { "$driver" "$@" >/dev/null || { echo "the command failed: $*"; exit 1; }; }

head -c 1G /dev/urandom >"$work/src/big.dat"
touch -d '2001-02-03 04:05:06' "$work/src/big.dat"
cp --preserve=timestamps "$work/src/big.dat" "$shm/master.dat"
cat "$work/src/big.dat" >/dev/null

echo "== copy of a 1 GiB file on the disk against cp --preserve=timestamps"
check "C=$work" "$work/src" a c 'c:/out' '{enter}'
hyperfine -N --warmup 1 --runs "$runs" --export-json "$work/copy.json" \
    --prepare "rm -f $work/out/big.dat" --prepare "sync" \
    "$driver C=$work $work/src a c c:/out {enter}" \
    "cp --preserve=timestamps $work/src/big.dat $work/out/big.dat" >/dev/null
report "1 GiB copy" 1.05 "$work/copy.json"

# A move deletes its source, which costs time of its own (the kernel drops the
# file's cached pages), so a third command does the same work with cp, sync and rm.
move_bench() {  # TITLE FROM_DIR TO_DIR DRIVES TARGET
    local title=$1 from=$2 to=$3 drives=$4 target=$5
    local restore="rm -f $to/big.dat; cp $shm/master.dat $from/big.dat; sync"
    hyperfine --warmup 1 --runs "$runs" --export-json "$work/move.json" \
        --prepare "$restore" --prepare "$restore" --prepare "$restore" \
        "$driver '$drives' $from a m $target {enter}" \
        "cp --preserve=timestamps $from/big.dat $to/big.dat && sync $to/big.dat" \
        "cp --preserve=timestamps $from/big.dat $to/big.dat && sync $to/big.dat && rm $from/big.dat" \
        >/dev/null
    read -r t_trov t_cp t_rm <<<"$(median "$work/move.json")"
    python3 -c "import sys;t,c,r=map(float,sys.argv[1:]);print(f'$title: trov {t:.3f}s, cp+sync {c:.3f}s, ratio {t/c:.2f} (target <= 1.05); cp+sync+rm {r:.3f}s, ratio {t/r:.2f}')" \
        "$t_trov" "$t_cp" "$t_rm"
}
mkdir -p "$shm/out"
echo "== move of a 1 GiB file to another file system against cp --preserve=timestamps and sync"
move_bench "disk to tmpfs" "$work/src" "$shm/out" "C=$work;D=$shm" d:/out
move_bench "tmpfs to disk" "$shm/src" "$work/out" "C=$shm;D=$work" d:/out
rm -f "$work/src/big.dat" "$work/out/big.dat" "$shm/master.dat" "$shm/src/big.dat"

echo "== 10,000 small tagged files into another directory against cp --preserve=timestamps"
python3 - "$work/small" <<'PY'
import os, random, sys
random.seed(1)
for i in range(10000):
    with open(os.path.join(sys.argv[1], f"f{i:05d}.txt"), "wb") as f:
        f.write(os.urandom(random.randint(100, 8000)))
PY
hyperfine --warmup 1 --runs "$runs" --export-json "$work/small.json" \
    --prepare "rm -rf $work/out && mkdir $work/out" \
    "$driver C=$work $work/small a c c:/out {enter}" \
    "cp --preserve=timestamps $work/small/* $work/out/" >/dev/null
report "10,000 small files" 1.5 "$work/small.json"
