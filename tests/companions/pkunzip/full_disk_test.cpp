// A disk that fills up, or a file size limit, in the middle of extraction:
// the file that did not fit is gone, the others are whole, the status says so.

#include <gtest/gtest.h>

#include <random>

#include "crafted_archive.h"
#include "pkunzip_harness.h"

namespace pkunzip_test {
namespace {

std::string Incompressible(std::size_t size) {
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

void WriteBigInTheMiddle(const TempDir& dir) {
    WriteCraftedArchive(dir.Path("a.zip"), Format::Zip,
                        {File("first.txt", "first"), File("big.bin", Incompressible(3 << 20)),
                         File("last.txt", "last")});
}

bool CanMountTmpfs() {
    return RunProgram(
               {"/usr/bin/unshare", "-rm", "/bin/sh", "-c", "mount -t tmpfs -o size=64k tmpfs /mnt"})
               .Status == 0;
}

// A private mount namespace: the 1 MiB tmpfs is gone when the run ends, so
// the script reports what it held.
RunResult ExtractOntoSmallTmpfs(const TempDir& dir, const std::string& options) {
    std::string script =
        "mount -t tmpfs -o size=1m tmpfs target && echo old > target/big.bin && "
        "\"$0\" " +
        options +
        " a.zip target; status=$?; "
        "echo --files--; cd target && for f in .* *; do [ -f \"$f\" ] && echo \"$f $(wc -c < \"$f\")\"; "
        "done; exit $status";
    return RunProgram({"/usr/bin/unshare", "-rm", "/bin/sh", "-c", script, PKUNZIP_PATH},
                      In(dir.Root()));
}

TEST(PkunzipFullDisk, AFileThatDoesNotFitIsRemovedAndTheOldOneKept) {
    if (!CanMountTmpfs()) GTEST_SKIP() << "no tmpfs can be mounted here (unshare -rm refused)";
    TempDir dir;
    WriteBigInTheMiddle(dir);
    Shell(dir.Root(), "mkdir target");
    RunResult run = ExtractOntoSmallTmpfs(dir, "-o");
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("PKUNZIP: big.bin: "), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("No space left on device"), std::string::npos) << run.Err;
    // The files the script found, temporary ones included: the big one is
    // the old one, whole.
    std::string files = run.Out.substr(std::min(run.Out.size(), run.Out.find("--files--\n") + 10));
    EXPECT_EQ(files, "big.bin 4\nfirst.txt 5\nlast.txt 4\n") << run.Out;
}

TEST(PkunzipFullDisk, AFileSizeLimitEndsOneFileNotTheProgram) {
    TempDir dir;
    WriteBigInTheMiddle(dir);
    RunOptions options = In(dir.Root());
    options.FileSizeLimit = 1 << 20;
    RunResult run = Pkunzip({"a.zip", "target"}, options);
    EXPECT_EQ(run.Status, 1) << "ended by a signal when 128 or more: " << run.Status;
    EXPECT_NE(run.Err.find("PKUNZIP: big.bin: "), std::string::npos) << run.Err;
    EXPECT_EQ(dir.Listing("target"), (std::vector<std::string>{"first.txt", "last.txt"}));
    EXPECT_EQ(dir.Read("target/last.txt"), "last");
}

}  // namespace
}  // namespace pkunzip_test
