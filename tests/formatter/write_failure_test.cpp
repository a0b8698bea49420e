// A target that takes no bytes, whatever the number of blocks the pages
// fill: the first failed write decides the run, and no later block, skipped
// or written, makes it a success.

#include <gtest/gtest.h>

#include <string>

#include "formatter/page_assembler.h"
#include "plix_harness.h"

namespace plix_test {
namespace {

std::string Lines(size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += "line " + std::to_string(i) + " of a source long enough to fill blocks\n";
    return text;
}

TEST(PlixWriteFailure, AFullDiskFailsTheRunWhateverTheNumberOfBlocks) {
    constexpr size_t Block = DefaultPageBlock;
    TempDir dir;
    // What one source line becomes in the target, heads and feet included.
    constexpr size_t ProbeLines = 10000;
    dir.Write("probe.txt", Lines(ProbeLines));
    ASSERT_EQ(RunPlix(dir.Path(), {"probe.txt", "probe.out", "/Z"}).Status, 0);
    const double perLine = static_cast<double>(dir.Read("probe.out").size()) / ProbeLines;

    for (size_t blocks = 1; blocks <= 4; ++blocks) {
        SCOPED_TRACE(std::to_string(blocks) + " block(s)");
        dir.Write("a.txt",
                  Lines(static_cast<size_t>((static_cast<double>(blocks) - 0.5) * Block / perLine)));
        std::filesystem::remove(dir / "a.out");
        ASSERT_EQ(RunPlix(dir.Path(), {"a.txt", "a.out", "/Z"}).Status, 0);
        const size_t size = dir.Read("a.out").size();
        ASSERT_GT(size, (blocks - 1) * Block);
        ASSERT_LE(size, blocks * Block);

        const RunResult run = RunPlix(dir.Path(), {"a.txt", "/dev/full", "/Z"}, "y");
        EXPECT_EQ(run.Status, 1) << run.Err;
        EXPECT_NE(run.Err.find("Cannot write /dev/full: No space left on device"), std::string::npos)
            << run.Err;
    }
}

}  // namespace
}  // namespace plix_test
