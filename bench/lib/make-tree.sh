#!/bin/sh
# Makes DIR holding COUNT empty files with names of mixed length (once).
dir=$1 count=$2
[ -f "$dir/.complete" ] && exit 0
mkdir -p "$dir"
python3 - "$dir" "$count" <<'PY'
import os, sys
d, n = sys.argv[1], int(sys.argv[2])
for i in range(n):
    name = ("file%06d.txt" if i % 3 else "a_longer_file_name_%06d.markdown") % i
    open(os.path.join(d, name), "w").close()
PY
touch "$dir/.complete"
