// Only zip, tar (plain or compressed) and 7z are archives: any other file,
// however libarchive might read it, is refused before anything is made.

#include <gtest/gtest.h>

#include "pkunzip_harness.h"

namespace pkunzip_test {
namespace {

TEST(PkunzipNotAnArchive, AnythingButZipTarOrSevenZipIsRefused) {
    struct Case {
        std::string Name, Make;  // makes "case"
    };
    const Case cases[] = {
        // libarchive reads these lines as an mtree list of files.
        {"a word of text", "echo hello > case"},
        {"lines of numbers", "seq 1 100 > case"},
        // and compressed data of no archive as one file of raw data.
        {"compressed text", "seq 1 100 | gzip > case"},
        {"compressed bytes", "printf '\\001\\002\\003' | xz > case"},
        {"an ar archive", "echo x > x.o && ar rc case x.o"},
        {"an empty file", ": > case"},
    };
    for (const Case& c : cases) {
        for (std::vector<std::string> args : {std::vector<std::string>{"case", "out"},
                                              {"-t", "case"},
                                              {"-v", "case"},
                                              {"case", "out", "1"}}) {
            SCOPED_TRACE(c.Name + " " + testing::PrintToString(args));
            TempDir dir;
            Shell(dir.Root(), c.Make);
            RunResult run = Pkunzip(args, In(dir.Root()));
            EXPECT_EQ(run.Status, 1);
            EXPECT_EQ(run.Err, "PKUNZIP: case: not an archive\n");
            EXPECT_EQ(run.Out, "");
            EXPECT_FALSE(dir.Has("out"));
        }
    }
}

// What is a tar in a compressed file is still read.
TEST(PkunzipNotAnArchive, CompressedTarIsAnArchive) {
    TempDir dir;
    Shell(dir.Root(), "mkdir src && echo x > src/x && tar cf - src | xz > case");
    RunResult run = Pkunzip({"case", "out"}, In(dir.Root()));
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(dir.Read("out/src/x"), "x\n");
}

}  // namespace
}  // namespace pkunzip_test
