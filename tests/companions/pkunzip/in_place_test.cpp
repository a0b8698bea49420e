// A small file whose place is free is made under its own name, never by
// opening what is there: a file or link that is in the way, whether it was
// there before the run or came a moment after PKUNZIP looked, is neither
// written to nor followed.

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "crafted_archive.h"
#include "pkunzip_harness.h"
#include "traced_run.h"

namespace pkunzip_test {
namespace {

const std::string Entry = "from the archive\n";

// Puts at out/d/f a hard link to twin.txt, or a link to outside.txt.
void PutInTheWay(const TempDir& dir, bool hardLink) {
    std::filesystem::create_directories(dir.Path("out/d"));
    if (hardLink) ASSERT_EQ(::link(dir.Path("twin.txt").c_str(), dir.Path("out/d/f").c_str()), 0);
    else ASSERT_EQ(::symlink("../../outside.txt", dir.Path("out/d/f").c_str()), 0);
}

void MakeFixture(const TempDir& dir) {
    WriteCraftedArchive(dir.Path("a.zip"), Format::Zip, {File("d/f", Entry)});
    dir.Write("twin.txt", "twin\n");
    dir.Write("outside.txt", "outside\n");
}

void ExpectNothingWrittenThrough(const TempDir& dir) {
    EXPECT_EQ(dir.Read("twin.txt"), "twin\n");
    EXPECT_EQ(dir.Read("outside.txt"), "outside\n");
    for (const std::string& path : dir.Listing("out"))
        EXPECT_EQ(path.find(".PKUNZIP-"), std::string::npos) << path;
}

// Something comes to the free place after PKUNZIP found it free: when the
// target's directory was missing (made by PKUNZIP, held just after), or
// when the directory was there and the name was looked up and not found.
// It is replaced as a whole, as a file that came out of the archive before
// it would be, and nothing is written through it.
TEST(PkunzipInPlace, WhatComesAfterTheLookIsReplacedNeverWrittenThrough) {
    for (bool directoryThere : {false, true}) {
        for (bool hardLink : {true, false}) {
            SCOPED_TRACE(std::string(directoryThere ? "looked up" : "new directory") +
                         (hardLink ? ", a hard link" : ", a symbolic link"));
            TempDir dir;
            MakeFixture(dir);
            if (directoryThere) std::filesystem::create_directories(dir.Path("out/d"));
            Held held = RunHeld(
                {"a.zip", "out"}, dir.Root(),
                [&](const SystemCall& call) {
                    if (call.Entry) return false;
                    if (directoryThere)
                        return call.Number == SYS_newfstatat && call.Result != 0 && call.Text(1) == "f";
                    return call.Number == SYS_mkdirat && call.Result == 0 && call.Text(1) == "d";
                },
                [&](const SystemCall&) {
                    PutInTheWay(dir, hardLink);
                    return true;
                });
            EXPECT_TRUE(held.Stopped) << "never caught looking";
            EXPECT_EQ(held.Status, 0);
            ExpectNothingWrittenThrough(dir);
            EXPECT_TRUE(S_ISREG(dir.Info("out/d/f").st_mode));
            EXPECT_EQ(dir.Read("out/d/f"), Entry);
        }
    }
}

// A read-only file with a twin, and a link, there before the run: kept
// without -o, replaced as a whole with it, never written through.
TEST(PkunzipInPlace, WhatWasThereBeforeIsKeptOrReplacedAsAWhole) {
    for (bool overwrite : {false, true}) {
        for (bool hardLink : {true, false}) {
            SCOPED_TRACE(std::string(overwrite ? "-o" : "no option") +
                         (hardLink ? ", a read-only hard link" : ", a symbolic link"));
            TempDir dir;
            MakeFixture(dir);
            PutInTheWay(dir, hardLink);
            if (hardLink) ::chmod(dir.Path("twin.txt").c_str(), 0444);
            std::vector<std::string> args = {"a.zip", "out"};
            if (overwrite) args.insert(args.begin(), "-o");
            RunResult run = Pkunzip(args, In(dir.Root()));
            EXPECT_EQ(run.Status, 0) << run.Err;
            ExpectNothingWrittenThrough(dir);
            if (overwrite) {
                EXPECT_TRUE(S_ISREG(dir.Info("out/d/f").st_mode));
                EXPECT_EQ(dir.Read("out/d/f"), Entry);
            } else {
                EXPECT_NE(run.Err.find("d/f: exists, skipped"), std::string::npos) << run.Err;
                EXPECT_EQ(S_ISLNK(dir.Info("out/d/f").st_mode), !hardLink);
            }
        }
    }
}

}  // namespace
}  // namespace pkunzip_test
