// Zip archives made byte by byte to mislead: cut short, naming one thing in
// the central directory and another in the local header, entries that share
// their bytes, a name thousands of directories deep. What is listed is what
// is tested and unpacked, and a bomb is refused before anything is made.

#include <gtest/gtest.h>

#include <functional>

#include "pkunzip_harness.h"

namespace pkunzip_test {
namespace {

// A zip writer that writes what it is told: entry(name, data) with
// local_name, local_extra, size (the stated length), share (the index of an
// entry whose local header and data this one's central record points at),
// stored_size (the stated size of its stored data).
const std::string ZipWriter = R"(
import struct, sys, zlib
entries = []
def entry(name, data=b"", **more):
    more.update(name=name.encode(), data=data)
    entries.append(more)
def write(path):
    out, central = bytearray(), bytearray()
    placed = []
    for e in entries:
        if "share" in e:
            offset, crc, said, size = placed[e["share"]]
        else:
            data = e["data"]
            packer = zlib.compressobj(9, zlib.DEFLATED, -15)
            stored = packer.compress(data) + packer.flush()
            crc, size, offset = zlib.crc32(data), e.get("size", len(data)), len(out)
            said = e.get("stored_size", len(stored))
            local = e.get("local_name", e["name"].decode()).encode()
            extra = e.get("local_extra", b"")
            out += struct.pack("<IHHHHHIIIHH", 0x04034b50, 20, 0, 8, 0, 0x5821, crc, said, size,
                               len(local), len(extra)) + local + extra + stored
        placed.append((offset, crc, said, size))
        mode = 0o40755 if e["name"].endswith(b"/") else 0o100644
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014b50, 0x031e, 20, 0, 8, 0, 0x5821, crc, said,
                               size, len(e["name"]), 0, 0, 0, 0, mode << 16, offset) + e["name"]
    end = struct.pack("<IHHHHIIH", 0x06054b50, 0, 0, len(entries), len(entries), len(central), len(out), 0)
    open(path, "wb").write(out + central + end)
)";

// Writes `path` in `dir` from the entries the Python lines add.
void WriteZip(const TempDir& dir, const std::string& path, const std::string& entries) {
    dir.Write("writer.py", ZipWriter + entries + "\nwrite(\"" + path + "\")\n");
    Shell(dir.Root(), "python3 writer.py");
}

// Info-ZIP's archive of what unpacking must get right: a link, a private
// file, a script, and a link out that is refused.
void WriteGoodZip(const TempDir& dir) {
    Shell(dir.Root(),
          "mkdir src && cd src && echo secret > private && chmod 600 private && "
          "printf '#!/bin/sh\\n' > run.sh && chmod 755 run.sh && ln -s private link && "
          "ln -s ../../../etc/passwd out && zip -qy ../good.zip private run.sh link out");
}

TEST(PkunzipHostileZip, ACutShortArchiveFailsEveryAction) {
    struct Case {
        std::string Name, Make;  // makes bad.zip from good.zip
    };
    const Case cases[] = {
        {"one byte short", "head -c -1 good.zip > bad.zip"},
        {"half of it", "head -c $(($(wc -c < good.zip) / 2)) good.zip > bad.zip"},
        // The end record says the directory begins past the end of the file.
        {"directory past the end",
         "python3 -c 'import struct; d = bytearray(open(\"good.zip\", \"rb\").read()); e = "
         "d.rfind(b\"PK\\x05\\x06\"); "
         "d[e + 16:e + 20] = struct.pack(\"<I\", len(d) + 1000); open(\"bad.zip\", \"wb\").write(d)'"},
    };
    for (const Case& c : cases) {
        for (std::vector<std::string> args :
             {std::vector<std::string>{"bad.zip", "out"}, {"-t", "bad.zip"}, {"-v", "bad.zip"}}) {
            SCOPED_TRACE(c.Name + " " + testing::PrintToString(args));
            TempDir dir;
            WriteGoodZip(dir);
            Shell(dir.Root(), c.Make);
            RunResult run = Pkunzip(args, In(dir.Root()));
            EXPECT_EQ(run.Status, 1) << run.Out << run.Err;
            EXPECT_EQ(run.Err.rfind("PKUNZIP: bad.zip: ", 0), 0u) << run.Err;
            EXPECT_EQ(run.Out.find("No errors"), std::string::npos) << run.Out;
            EXPECT_FALSE(dir.Has("out"));
        }
    }
}

// What the central directory says the entry is called is what is listed,
// tested, picked and written, whatever its local header says.
TEST(PkunzipHostileZip, TheCentralNameIsTheOneName) {
    struct Case {
        std::string Name, Entry;
    };
    const Case cases[] = {
        {"another local name", "entry(\"README.txt\", b\"read me\\n\", local_name=\".bashrc.x\")"},
        {"a Unicode path in the local header",
         "entry(\"README.txt\", b\"read me\\n\", local_extra=struct.pack(\"<HHBI\", 0x7075, 5 + 7, 1, "
         "zlib.crc32(b\"README.txt\")) + b\".bashrc\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        WriteZip(dir, "a.zip", c.Entry + "\nentry(\"other.txt\", b\"other\\n\")");
        RunResult list = Pkunzip({"-v", "a.zip"}, In(dir.Root()));
        EXPECT_EQ(list.Status, 0) << list.Err;
        EXPECT_NE(list.Out.find("  README.txt\n"), std::string::npos) << list.Out;
        RunResult test = Pkunzip({"-t", "a.zip"}, In(dir.Root()));
        EXPECT_EQ(test.Status, 0) << test.Err;
        EXPECT_NE(test.Out.find("    testing: README.txt  OK\n"), std::string::npos) << test.Out;
        RunResult all = Pkunzip({"a.zip", "all"}, In(dir.Root()));
        EXPECT_EQ(all.Status, 0) << all.Err;
        EXPECT_EQ(dir.Listing("all"), (std::vector<std::string>{"README.txt", "other.txt"}));
        RunResult picked = Pkunzip({"a.zip", "picked", "README.txt"}, In(dir.Root()));
        EXPECT_EQ(picked.Status, 0) << picked.Err;
        EXPECT_EQ(dir.Listing("picked"), std::vector<std::string>{"README.txt"});
        EXPECT_EQ(dir.Read("picked/README.txt"), "read me\n");
    }
}

// Entries that share their bytes stand for far more than the archive holds;
// nothing of them is listed, tested or made.
TEST(PkunzipHostileZip, EntriesThatOverlapAreRefusedAsABomb) {
    struct Case {
        std::string Name, Entries;
    };
    const Case cases[] = {
        {"a hundred files on one deflated megabyte",
         "entry(\"f0\", bytes(1 << 20))\nfor i in range(1, 100): entry(\"f%d\" % i, share=0)"},
        {"a hundred directories at one offset",
         "entry(\"d0/\")\nfor i in range(1, 100): entry(\"d%d/\" % i, share=0)"},
        {"a file whose data lies past the end", "entry(\"f\", b\"x\" * 100, stored_size=1 << 30)"},
    };
    for (const Case& c : cases) {
        for (std::vector<std::string> args :
             {std::vector<std::string>{"bomb.zip", "out"}, {"-t", "bomb.zip"}, {"-v", "bomb.zip"}}) {
            SCOPED_TRACE(c.Name + " " + testing::PrintToString(args));
            TempDir dir;
            WriteZip(dir, "bomb.zip", c.Entries);
            RunResult run = Pkunzip(args, In(dir.Root()));
            EXPECT_EQ(run.Status, 1) << run.Out << run.Err;
            EXPECT_EQ(run.Err.rfind("PKUNZIP: bomb.zip: ", 0), 0u) << run.Err;
            EXPECT_FALSE(dir.Has("out"));
        }
    }
}

// An entry that says it holds a little and inflates to much more is stopped
// where its word ends, and leaves nothing behind.
TEST(PkunzipHostileZip, AnEntryThatInflatesPastItsLengthIsStopped) {
    TempDir dir;
    WriteZip(dir, "a.zip", "entry(\"big\", bytes(50 << 20), size=1000)\nentry(\"small\", b\"small\")");
    RunResult run = Pkunzip({"a.zip", "out"}, In(dir.Root()));
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err.rfind("PKUNZIP: big: ", 0), 0u) << run.Err;
    EXPECT_EQ(dir.Listing("out"), std::vector<std::string>{"small"});
    RunResult test = Pkunzip({"-t", "a.zip"}, In(dir.Root()));
    EXPECT_EQ(test.Status, 1);
    EXPECT_NE(test.Out.find("    testing: big  failed\n"), std::string::npos) << test.Out;
}

// One name 32,000 directories deep among files enough for several threads:
// what the program holds grows with the name, not with its square, in a zip
// archive and in a tar archive, which take different ways to the disk. The
// tree is checked and taken down by moving it up one level at a time, since
// no path to its bottom fits the system's limit.
TEST(PkunzipHostileZip, ADeepNameTakesMemoryInProportion) {
    struct Case {
        std::string Archive;
        std::function<void(const TempDir&)> Make;
    };
    const std::string entries =
        "entry(\"a/\" * 32000 + \"f\", b\"deep\")\n"
        "for i in range(200): entry(\"d%d/f%d\" % (i % 10, i), b\"x\")\n";
    const std::string tarWriter =
        "import io, tarfile\n"
        "t = tarfile.open(\"deep.tar\", \"w\", format=tarfile.PAX_FORMAT)\n"
        "def entry(name, data):\n"
        "    info = tarfile.TarInfo(name); info.size = len(data)\n"
        "    t.addfile(info, io.BytesIO(data))\n";
    const Case cases[] = {
        {"deep.zip", [&](const TempDir& dir) { WriteZip(dir, "deep.zip", entries); }},
        {"deep.tar",
         [&](const TempDir& dir) {
             dir.Write("writer.py", tarWriter + entries + "t.close()\n");
             Shell(dir.Root(), "python3 writer.py");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Archive);
        TempDir dir;
        c.Make(dir);
        RunResult run = Pkunzip({c.Archive, "out"}, In(dir.Root()));
        EXPECT_EQ(run.Status, 0) << run.Err.substr(0, 300);
        EXPECT_LT(run.PeakKilobytes, 200 * 1024);
        dir.Write("down.py", R"(
import os, shutil
os.chdir("out")
depth = 0
while os.path.isdir("a/a"):
    os.rename("a/a", "t"); os.rmdir("a"); os.rename("t", "a"); depth += 1
print(depth + 1, os.listdir("a"), open("a/f").read())
shutil.rmtree("a")
)");
        RunResult down = RunProgram({"/usr/bin/python3", "down.py"}, In(dir.Root()));
        EXPECT_EQ(down.Out, "32000 ['f'] deep\n") << down.Err;
        EXPECT_EQ(dir.Read("out/d9/f199"), "x");
    }
}

}  // namespace
}  // namespace pkunzip_test
