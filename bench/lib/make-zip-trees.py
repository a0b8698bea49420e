#!/usr/bin/env python3
# Makes the trees the zip benchmarks time, once: `mixed` holds about 20,000
# files and 200 MB of text, bytes that do not deflate and bytes that deflate
# a little, sizes spread as in a home directory; `tiny` holds 70,000 text
# files of tens to a few hundred bytes spread over directories as a source
# tree is, in 1,000 directories of three levels; `sources` holds 70,000
# source files of a few dozen bytes to a few hundred, some twenty to a
# directory, two to four levels down in some 7,000 directories, as PKUNZIP
# unpacks them. Usage: make-zip-trees.py mixed|tiny|sources DIR
import os, random, sys

WORDS = ("int char for while return static const void struct if else case break "
         "the of and archive entry name file size level data block table").split()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def mixed(root):
    rng = random.Random(11)
    # Slices of a long text at random places deflate as the text itself does.
    pool = " ".join(rng.choice(WORDS) + ("\n" if rng.random() < 0.1 else "")
                    for _ in range(1 << 20)).encode()
    skew = bytes(b if b < 48 else 0 for b in range(256))
    sizes = [min(int(rng.paretovariate(1.1) * 2500), 6 << 20) for _ in range(20000)]
    scale = 200e6 / sum(sizes)
    for i, size in enumerate(sizes):
        size = max(1, int(size * scale))
        d = os.path.join(root, f"d{i % 25:02d}", f"e{i % 8}", f"g{i % 5}")
        os.makedirs(d, exist_ok=True)
        kind = i % 5
        if kind == 0:
            data, ext = os.urandom(size), "bin"
        elif kind == 1:
            data, ext = os.urandom(size).translate(skew), "dat"
        else:
            start = rng.randrange(len(pool) - min(size, len(pool) - 1))
            data, ext = (pool * (size // len(pool) + 2))[start:start + size], "txt"
        write(os.path.join(d, f"f{i:05d}.{ext}"), data)


def tiny(root):
    rng = random.Random(23)
    exts = ("c", "h", "txt", "md", "py", "cfg")
    # 20 top directories of 10 below, each of those with 5 more: 1,000
    # leaves of 70 files, the way sources spread over a project.
    for i in range(70000):
        leaf = i % 1000
        d = os.path.join(root, f"m{leaf % 20:02d}", f"p{leaf // 20 % 10}", f"s{leaf // 200}")
        os.makedirs(d, exist_ok=True)
        size = int(rng.triangular(20, 600, 90))
        out, n = [], 0
        while n < size:
            w = rng.choice(WORDS) + ("\n" if rng.random() < 0.12 else " ")
            out.append(w)
            n += len(w)
        write(os.path.join(d, f"t{i:05d}.{exts[i % len(exts)]}"), "".join(out).encode()[:size])


def sources(root):
    rng = random.Random(23)
    words = ("int char for while return static const void struct if else case break "
             "include namespace class public private std string size_t auto").split()
    parts = "src lib core util io net ui test docs include impl detail platform tools".split()
    made = 0
    while made < 70000:
        depth = rng.randint(2, 4)
        d = os.path.join(root, *(f"{rng.choice(parts)}{rng.randrange(12)}" for _ in range(depth)))
        os.makedirs(d, exist_ok=True)
        for _ in range(min(rng.randint(5, 35), 70000 - made)):
            size = int(rng.lognormvariate(5.0, 0.8)) + 10
            text = " ".join(rng.choice(words) for _ in range(size // 4 + 1))[:size] + "\n"
            write(os.path.join(d, f"f{made:05d}.{rng.choice(['c', 'h', 'cpp', 'txt'])}"), text.encode())
            made += 1


kind, root = sys.argv[1], sys.argv[2]
{"mixed": mixed, "tiny": tiny, "sources": sources}[kind](root)
