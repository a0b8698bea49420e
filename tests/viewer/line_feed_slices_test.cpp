/*
 * Compares counting and finding line feeds in slices, shared among workers, with a plain loop over
 * the same bytes. Texts and Ranges supply the data and the stretches, PlainCount and PlainFind the
 * expected answers, and the plans vary slices, chunks, workers and the way the file is read. The
 * last two tests cover the empty result: it means that the slices gave no answer, which differs
 * from an answer of zero or of the end of the stretch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "drive.h"
#include "platform/open_file.h"
#include "viewer/line_feed_slices.h"

namespace {

// Small slices and odd chunks, so that a few kilobytes cross many edges;
// more workers than slices too.
const SlicePlan Plans[] = {
    {4096, 1000, 1}, {4096, 4096, 2}, {4096, 1000, 3}, {8192, 333, 8}, {4096, 64, 16},
};

// Line feeds on both sides of the slice and chunk edges, and on the first
// and last bytes.
std::string EdgeText(bool finalLineFeed) {
    std::string text(20000, 'x');
    // Chunks of 1000 meet between 999 and 1000, slices of 4096 between 4095 and 4096. A line feed
    // on either side shows a byte that is skipped or counted twice.
    for (int at : {0, 999, 1000, 4095, 4096, 8191, 8192, 12287, 12288, 16383}) text[at] = '\n';
    text.back() = finalLineFeed ? '\n' : 'x';
    return text;
}

// Lines ended by LF, CR LF or a bare CR; only the line feeds end lines.
std::string MixedText() {
    // The fixed seed keeps runs of one build alike. The order of the two draws in append is up to
    // the compiler, which does no harm because the expected results are worked out from the text
    // itself.
    std::mt19937 rng(3);
    std::string text;
    const char* ends[] = {"\n", "\r\n", "\r", "\n\r", "\r\r\n"};
    while (text.size() < 150000) {
        text.append(rng() % 120, static_cast<char>('a' + rng() % 26));
        text += ends[rng() % 5];
    }
    return text;
}

struct Text {
    const char* name;
    std::string data;
};

std::vector<Text> Texts() {
    return {{"empty", ""},
            {"one line feed", "\n"},
            {"one byte", "a"},
            {"no final line feed", "a\nb"},
            {"carriage returns", "\r\n\r\r\n\n\r"},
            {"edges, final line feed", EdgeText(true)},
            {"edges, no final line feed", EdgeText(false)},
            {"mixed line ends", MixedText()}};
}

struct Range {
    std::int64_t from;
    std::int64_t to;
};

std::vector<Range> Ranges(std::int64_t size) {
    // The second stretch is empty: its count is 0 and a search in it gives its own end.
    std::vector<Range> ranges = {{0, size}, {size / 2, size / 2}};
    if (size > 2) ranges.push_back({1, size - 1});
    // The last of these needs 12288 bytes, which the texts above 8193 have: 20000, or 150000 and
    // more. A new text in between would be read past its end by the plain loops.
    if (size > 8193) ranges.insert(ranges.end(), {{4095, 8193}, {4096, size}, {4097, 12288}});
    return ranges;
}

// What a count from front to back gives.
LineFeedTally PlainCount(const std::string& data, Range r) {
    // LastAt is an offset in the file, not in the stretch, and keeps its default when there is no
    // line feed.
    LineFeedTally tally;
    for (std::int64_t i = r.from; i < r.to; ++i) {
        if (data[i] != '\n') continue;
        ++tally.Count;
        tally.LastAt = i;
    }
    return tally;
}

// Gives the offset just past the n-th line feed, or the end of the stretch when there are fewer.
// In "a\nb" the first gives 2 and the second 3. n must be at least 1.
std::int64_t PlainFind(const std::string& data, Range r, std::int64_t n) {
    for (std::int64_t i = r.from; i < r.to; ++i)
        if (data[i] == '\n' && --n == 0) return i + 1;
    return r.to;
}

std::string Where(const Text& text, Range r, const SlicePlan& plan) {
    return std::string(text.name) + " [" + std::to_string(r.from) + ", " + std::to_string(r.to) +
           "), slices of " + std::to_string(plan.SliceSize) + ", chunks of " +
           std::to_string(plan.ChunkSize) + ", " + std::to_string(plan.Workers) + " workers";
}

TEST(LineFeedSlices, CountAndFindAgreeWithAPlainCount) {
    Drive drive;
    for (const Text& text : Texts()) {
        drive.Write("f.txt", text.data);
        OpenFile file;
        ASSERT_EQ(file.Open(drive.Path("f.txt"), OpenFile::Mode::Read), 0);
        for (Range r : Ranges(static_cast<std::int64_t>(text.data.size()))) {
            LineFeedTally plain = PlainCount(text.data, r);
            for (const SlicePlan& plan : Plans) {
                std::string where = Where(text, r, plan);
                auto tally = CountLineFeedsInSlices(file, r.from, r.to, plan);
                ASSERT_TRUE(tally.has_value()) << where;
                EXPECT_EQ(tally->Count, plain.Count) << where;
                EXPECT_EQ(tally->LastAt, plain.LastAt) << where;
                for (std::int64_t n :
                     {std::int64_t{1}, std::int64_t{2}, plain.Count / 2, plain.Count, plain.Count + 1}) {
                    // Half the count is 0 when the stretch has one line feed or none. One more
                    // than the count is asked for on purpose, to get the end of the stretch.
                    if (n < 1) continue;
                    EXPECT_EQ(FindLineFeedInSlices(file, r.from, r.to, n, plan),
                              PlainFind(text.data, r, n))
                        << where << ", line feed " << n;
                }
            }
        }
    }
}

// Mapped in windows smaller than a slice, or read instead of mapped.
TEST(LineFeedSlices, MappedInWindowsOrReadAgreeWithAPlainCount) {
    // The first plan needs two windows of 4096 for a slice of 8192. The second has windows of
    // 1000, which are no multiple of the page size that file mappings start on. The third has
    // mapping off.
    const SlicePlan plans[] = {
        {8192, 4096, 2, true, 4096}, {8192, 1000, 3, true, 1000}, {16384, 333, 2, false, 4096}};
    Drive drive;
    for (const Text& text : Texts()) {
        drive.Write("f.txt", text.data);
        OpenFile file;
        ASSERT_EQ(file.Open(drive.Path("f.txt"), OpenFile::Mode::Read), 0);
        for (Range r : Ranges(static_cast<std::int64_t>(text.data.size()))) {
            LineFeedTally plain = PlainCount(text.data, r);
            for (const SlicePlan& plan : plans) {
                std::string where = Where(text, r, plan) + ", windows of " +
                                    std::to_string(plan.MapWindow);
                auto tally = CountLineFeedsInSlices(file, r.from, r.to, plan);
                ASSERT_TRUE(tally.has_value()) << where;
                EXPECT_EQ(tally->Count, plain.Count) << where;
                EXPECT_EQ(tally->LastAt, plain.LastAt) << where;
                for (std::int64_t n : {std::int64_t{1}, plain.Count / 2, plain.Count + 1}) {
                    if (n < 1) continue;
                    EXPECT_EQ(FindLineFeedInSlices(file, r.from, r.to, n, plan),
                              PlainFind(text.data, r, n))
                        << where << ", line feed " << n;
                }
            }
        }
    }
}

// The window then reads up to where the file really ends, as it always did.
TEST(LineFeedSlices, AFileShorterThanTheStretchGivesNothing) {
    Drive drive;
    std::string text = EdgeText(true);
    drive.Write("f.txt", text);
    OpenFile file;
    ASSERT_EQ(file.Open(drive.Path("f.txt"), OpenFile::Mode::Read), 0);
    auto size = static_cast<std::int64_t>(text.size());
    for (const SlicePlan& plan : Plans) {
        EXPECT_FALSE(CountLineFeedsInSlices(file, 0, size + 5000, plan).has_value());
        // The text has 11 line feeds, so a search for the 1000th runs into the missing bytes. It
        // must give nothing, not the end of the stretch, since that end is not in the file.
        EXPECT_FALSE(FindLineFeedInSlices(file, 0, size + 5000, 1000, plan).has_value());
        // The second line feed is at 999, so the next line starts at 1000.
        EXPECT_EQ(FindLineFeedInSlices(file, 0, size + 5000, 2, plan), 1000)
            << "a line feed before the short read is still found";
    }
}

TEST(LineFeedSlices, ASmallStretchIsLeftToThePlainCount) {
    Drive drive;
    drive.Write("f.txt", MixedText());
    OpenFile file;
    ASSERT_EQ(file.Open(drive.Path("f.txt"), OpenFile::Mode::Read), 0);
    auto size = static_cast<std::int64_t>(file.Size());
    // No plan is passed here, so the default one decides; at a little over 150000 bytes it
    // declines, and the caller has to count by itself.
    EXPECT_FALSE(CountLineFeedsInSlices(file, 0, size).has_value());
    EXPECT_FALSE(FindLineFeedInSlices(file, 0, size, 1).has_value());
}

}  // namespace
