// The block formatter against a plain line-by-line layout of the same source,
// byte for byte, over random sources cut into blocks of many sizes; and how it
// stops on Esc and on errors.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>

#include "formatter/line_reader.h"
#include "formatter/page_formatter.h"
#include "formatter/page_text.h"
#include "plix_harness.h"

namespace {

using plix_test::TempDir;

// Gathers the reference pages in memory. Each line gets CR LF, whatever the line ends of the
// source were.
struct TextLines {
    std::string Text;
    void Line(std::string_view line) {
        Text.append(line);
        Text += "\r\n";
    }
};

// Writes the top of a page: one line without a title, six with one. A blank line here holds one
// space and is not empty, which matters in a comparison byte for byte.
void Head(const PlixSettings& settings, TextLines& out) {
    out.Line(" ");
    if (settings.TitleOn) {
        out.Line(CentreText(settings.PageTitle, PageWidth));
        for (int i = 0; i < 4; ++i) out.Line(" ");
    }
}

// Writes the bottom of a page. The caller's page count goes up before it is printed, so the first
// page shows 1, and it stays untouched when pages are not numbered. The form feed is a line of its
// own with CR LF after it.
void Foot(const PlixSettings& settings, long& page, TextLines& out) {
    if (settings.Numbered) {
        out.Line(" ");
        out.Line(" ");
        out.Line(CentreText(" " + std::to_string(++page), PageWidth));
    }
    out.Line("\f");
}

// The layout step by step, one source line at a time through the line reader
// that print mode uses: the reference the block formatter must match.
std::string LineByLinePages(const std::string& path, const PlixSettings& settings) {
    const int fd = open(path.c_str(), O_RDONLY);
    // The tiny buffer makes the reader hand out longer lines in several pieces, which the loop
    // below joins.
    LineReader source(fd, 7);
    // The margin is the column, counted from 1, where text starts: 8 gives 7 blanks, while 1, 0
    // and -3 give none. The test comes before the cast because a negative number would turn into a
    // huge size.
    const std::string margin(
        settings.RightMargin > 1 ? static_cast<size_t>(settings.RightMargin - 1) : 0, ' ');
    const long perPage = LinesPerPage(settings);
    const int blanksPerSlot = settings.DoubleSpaced ? 2 : 1;
    TextLines out;
    // The slot the next source line will take. A page holds perPage - 1 of them: with perPage 5,
    // lines go into slots 1 to 4, and reaching 5 ends the page.
    long slot = 1;
    long page = 0;
    // The body runs before the end is tested, so an empty source still gives one page with one
    // empty line.
    for (bool done = false; !done;) {
        if (slot == 1) Head(settings, out);
        std::string text;
        for (bool last = false; !last;) text += source.NextPiece(last);
        // The margin goes before empty lines too, but not before the extra blank line of double
        // spacing.
        out.Line(margin + ReplaceTabs(text));
        if (settings.DoubleSpaced) out.Line(" ");
        ++slot;
        done = source.AtEnd();
        // Fills up the last page so that its number stands as low as on a full one. With perPage 5
        // and two source lines, slots 3 and 4 are filled. Pages without numbers end right after
        // the text.
        for (; done && settings.Numbered && slot <= perPage - 1; ++slot) {
            for (int i = 0; i < blanksPerSlot; ++i) out.Line(" ");
        }
        // When the last line also fills the page, both conditions hold at once and a single foot
        // is written, with no empty page after it.
        if (done || slot == perPage) {
            slot = 1;
            Foot(settings, page, out);
        }
    }
    close(fd);
    return out.Text;
}

struct Formatted {
    std::string Target;
    FormatResult Result;
};

// Runs the block formatter on the source with the given block size and returns the target together
// with the result. The files in the directory are overwritten on each call.
Formatted FormatFile(const TempDir& dir, const std::string& source, const PlixSettings& settings,
                     size_t block) {
    dir.Write("source", source);
    const int in = open((dir / "source").c_str(), O_RDONLY);
    const int out = open((dir / "target").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Reading this gives the end of input at once, so no Esc can stop the run.
    const int noKeys = open("/dev/null", O_RDONLY);
    Keyboard keys(noKeys);
    Formatted formatted;
    formatted.Result = FormatPages(settings, in, out, keys, block);
    close(in), close(out), close(noKeys);
    formatted.Target = dir.Read("target");
    return formatted;
}

// Short pieces that make lines, line ends of every kind, tabs and form feeds;
// now and then a line longer than any block.
constexpr std::string_view Pieces[] = {"word", "a",  " ",  "\t",   "\t\t",   "\r",
                                       "\n",   "\n", "\n", "\r\n", "\r\r\n", "\f"};

// Builds a source of 0 to 599 pieces. About one in 300 is a run of up to 12000 letters, closed by
// a tab or a CR so that these also turn up far into a line.
std::string RandomSource(std::mt19937& random) {
    std::string text;
    const size_t pieces = random() % 600;
    for (size_t i = 0; i < pieces; ++i) {
        if (random() % 300 == 0)
            text += std::string(1 + random() % 12000, 'x') + (random() % 2 ? "\t" : "\r");
        else text += Pieces[random() % std::size(Pieces)];
    }
    return text;
}

// Covers the odd ranges as well: titles of 0 to 89 letters go past the page width of 80, and
// margins run from negative to 300. The repeated 8 makes that margin the most frequent.
PlixSettings RandomSettings(std::mt19937& random) {
    constexpr int Margins[] = {-3, 0, 1, 2, 8, 8, 8, 41, 300};
    PlixSettings settings;
    settings.Numbered = random() % 4 != 0;
    settings.TitleOn = random() % 3 == 0;
    settings.PageTitle = std::string(random() % 90, 'T');
    settings.DoubleSpaced = random() % 3 == 0;
    settings.RightMargin = Margins[random() % std::size(Margins)];
    return settings;
}

TEST(PlixPageFormatter, SamePagesAsLineByLineWhereverTheBlocksEnd) {
    TempDir dir;
    // The fixed seed gives the same numbers on every run, so a failing round can be repeated. One
    // more or one less draw changes all later rounds.
    std::mt19937 random(15);
    for (int round = 0; round < 150; ++round) {
        const std::string source = RandomSource(random);
        const PlixSettings settings = RandomSettings(random);
        dir.Write("source", source);
        const std::string expected = LineByLinePages(dir / "source", settings);
        for (const size_t block : {3u, 61u, 4097u, 9000u, 70000u}) {
            const Formatted got = FormatFile(dir, source, settings, block);
            ASSERT_EQ(got.Result.End, FormatEnd::Finished);
            ASSERT_TRUE(got.Target == expected) << "round " << round << ", block " << block;
        }
    }
}

// Sources whose every byte is a line end or a tab, and pages enough for
// numbers of four digits.
TEST(PlixPageFormatter, SamePagesForEdgeSources) {
    TempDir dir;
    // Adds up to 140000 bytes, more than twice the largest block below.
    const std::string many = [] {
        std::string text;
        for (int i = 0; i < 60000; ++i) text += i % 3 ? "x\n" : "\t\r\n";
        return text;
    }();
    const std::string sources[] = {"",
                                   "\r",
                                   "\n",
                                   "\r\n",
                                   "\n\r",
                                   "a\r",
                                   "a\r\r",
                                   "\t",
                                   "\n\n\n",
                                   std::string(9000, '\n'),
                                   std::string(9000, '\t') + "\r",
                                   std::string(5000, '\r'),
                                   many};
    PlixSettings settings;
    for (const std::string& source : sources) {
        dir.Write("source", source);
        const std::string expected = LineByLinePages(dir / "source", settings);
        for (const size_t block : {1u, 4096u, 65536u}) {
            EXPECT_TRUE(FormatFile(dir, source, settings, block).Target == expected)
                << source.size() << " bytes, block " << block;
        }
    }
}

// The Esc waits in the keyboard pipe once the first block has reached the
// target, a pipe that the test drains; the formatter stops at the next line
// end after the next block it hands on.
TEST(PlixPageFormatter, EscStopsAtALineEndAfterABlock) {
    TempDir dir;
    std::string source;
    for (int i = 0; i < 40000; ++i)
        source += "Line " + std::to_string(i) + "\tof a source that needs many blocks\n";
    const PlixSettings settings;
    // The same source run to its end, which the stopped run must match as far as it got.
    const std::string full = FormatFile(dir, source, settings, 16384).Target;
    int target[2];
    int keyboard[2];
    ASSERT_EQ(pipe(target), 0);
    ASSERT_EQ(pipe(keyboard), 0);
    // With room for only 4096 bytes, a block of 16384 cannot be written until the test reads. The
    // formatter therefore cannot finish before the Esc is sent.
    fcntl(target[1], F_SETPIPE_SZ, 4096);
    const int in = open((dir / "source").c_str(), O_RDONLY);
    Keyboard keys(keyboard[0]);
    FormatResult result;
    std::thread formatter([&] {
        result = FormatPages(settings, in, target[1], keys, 16384);
        // Closing the writing end is what lets the reading loop see the end; without it the loop
        // would wait for ever.
        close(target[1]);
    });
    std::string got;
    char chunk[65536];
    // The first read takes a single byte, enough to show that a block is on its way while the
    // formatter still has most of it to write.
    for (ssize_t n = read(target[0], chunk, 1); n > 0; n = read(target[0], chunk, sizeof chunk)) {
        if (got.empty()) {
            ASSERT_EQ(write(keyboard[1], "\x1b", 1), 1);
        }
        got.append(chunk, static_cast<size_t>(n));
    }
    // The thread fills in the result, so it may be looked at only after the join.
    formatter.join();
    close(in), close(target[0]), close(keyboard[0]), close(keyboard[1]);
    EXPECT_EQ(result.End, FormatEnd::Aborted);
    // Blocks that were queued before the Esc came, the one filled meanwhile
    // and the line that ends after it.
    EXPECT_LE(got.size(), (PageBlocks + 2) * 16384);
    EXPECT_EQ(full.compare(0, got.size(), got), 0) << "the target is not the start of the full pages";
    EXPECT_EQ(got.substr(got.size() - 2), "\r\n");
}

TEST(PlixPageFormatter, ReadAndWriteErrorsAreKept) {
    TempDir dir;
    const PlixSettings settings;
    const int noKeys = open("/dev/null", O_RDONLY);
    Keyboard keys(noKeys);
    const int directory = open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY);
    const int out = open((dir / "target").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A failing read counts as the end of the source: the target is the page of an empty file, and
    // the error is kept in the result.
    const FormatResult unreadable = FormatPages(settings, directory, out, keys, 4096);
    close(out);
    EXPECT_EQ(unreadable.ReadError, EISDIR);
    EXPECT_EQ(unreadable.WriteError, 0);
    dir.Write("empty", "");
    EXPECT_EQ(dir.Read("target"), LineByLinePages(dir / "empty", settings))
        << "the source ends where it fails";

    // One line far longer than a block, so its output cannot fit in a single one.
    dir.Write("source", std::string(200000, 'x') + "\n");
    const int in = open((dir / "source").c_str(), O_RDONLY);
    const int full = open("/dev/full", O_WRONLY);
    const FormatResult unwritable = FormatPages(settings, in, full, keys, 4096);
    // A failed write does not show in End, so a caller has to look at WriteError as well.
    EXPECT_EQ(unwritable.End, FormatEnd::Finished);
    EXPECT_EQ(unwritable.WriteError, ENOSPC);
    close(in), close(full), close(directory), close(noKeys);
}

}  // namespace
