/*
 * Checks the sliding window through which the viewer reads a file, by comparing the pieces it
 * hands out with the same data held in memory. From gives bytes beginning at an offset and Before
 * gives bytes ending at one; either may move the window, whose place in the file Start tells.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "drive.h"
#include "viewer/view_buffer.h"

namespace {

// Whatever the window holds and wherever it is asked, the bytes it hands out
// are the file's bytes at that place.
TEST(ViewBuffer, HandsOutTheFilesBytesForwardBackwardAndAfterJumps) {
    std::mt19937 rng(3);
    for (std::size_t size : {0UL, 1UL, 16384UL, 16385UL, 32768UL, 40000UL, 100000UL}) {
        std::string data(size, ' ');
        for (char& c : data) c = static_cast<char>(rng());
        Drive drive;
        drive.Write("f.bin", data);
        ViewBuffer buffer;
        ASSERT_EQ(buffer.Open(drive.Path("f.bin")), 0);
        std::int64_t at = 0;
        for (int step = 0; step < 400; ++step) {
            // One step in four jumps, to as far as one byte past the end; the others go on from
            // the last piece.
            if (rng() % 4 == 0) at = static_cast<std::int64_t>(rng() % (size + 2));
            bool forward = rng() % 2 == 0;
            std::string_view part = forward ? buffer.From(at) : buffer.Before(at);
            std::int64_t from = forward ? at : at - static_cast<std::int64_t>(part.size());
            auto end = static_cast<std::int64_t>(size);
            bool bytesThere = forward ? at < end : at > 0 && at <= end;
            if (bytesThere) {
                ASSERT_FALSE(part.empty()) << size << " at " << at;
            }
            ASSERT_LE(part.size(), ViewBuffer::HalfSize);
            std::string_view expected;
            // At size + 1 substr would throw, so the expected piece stays empty, as the buffer's
            // must be there.
            if (from >= 0 && from <= end)
                expected = std::string_view(data).substr(static_cast<std::size_t>(from), part.size());
            ASSERT_EQ(part, expected) << size << " at " << at << (forward ? " forward" : " backward");
            ASSERT_LE(buffer.DataEnd(), ViewBuffer::Size);
            // The next step starts at the edge of this piece, so runs in one direction walk the
            // file without gaps.
            at = forward ? at + static_cast<std::int64_t>(part.size()) : from;
        }
    }
}

TEST(ViewBuffer, SlidingBackFromTheLastHalfKeepsTheEndOfTheData) {
    std::string data(40000, 'x');
    Drive drive;
    drive.Write("f.bin", data);
    ViewBuffer buffer;
    ASSERT_EQ(buffer.Open(drive.Path("f.bin")), 0);
    // 40000 - 39000 leaves 1000 bytes; after sliding back, 40000 - 32768 leaves 7232.
    EXPECT_EQ(buffer.From(39000).size(), 1000U);
    EXPECT_EQ(buffer.Start(), 32768);
    EXPECT_EQ(buffer.Before(32768).size(), ViewBuffer::HalfSize);
    EXPECT_EQ(buffer.Start(), 16384);
    EXPECT_EQ(buffer.From(32768).size(), 7232U);
    EXPECT_TRUE(buffer.From(40000).empty());
    EXPECT_EQ(buffer.Start(), 16384) << "the end of the data was known, nothing was read";
}

}  // namespace
