/*
 * Checks movement through files of about 40 MB, where counting lines and finding offsets span
 * several slices. One test drives the engine and the in-memory model through the same steps and
 * compares them after each one. The bookmark tests run the whole viewer instead and read line
 * numbers from its status messages, with text whose rows can be worked out from the line number
 * alone.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "drive.h"
#include "platform/key_codes.h"
#include "platform/screen.h"
#include "platform/scripted_keyboard.h"
#include "view_engine_driver.h"
#include "view_model.h"
#include "viewer_fixture.h"

namespace {

// Long enough that End and long jumps count their lines in slices.
constexpr std::size_t LargeSize = 40u << 20;
constexpr std::size_t Slice = 16u << 20;

// Lines of every sort, ended by LF, CR LF or a bare CR, with line feeds on
// both sides of the slice edges.
std::string LargeText(bool finalLineFeed) {
    // The fixed seed gives the same text on each run, so a disagreement can be repeated.
    std::mt19937 rng(11);
    std::string text;
    text.reserve(LargeSize + 200);
    const char* ends[] = {"\n", "\n", "\r\n", "\r"};
    while (text.size() < LargeSize) {
        std::size_t length = rng() % 10 == 0 ? 80 + rng() % 200 : rng() % 60;
        text.append(length, static_cast<char>('a' + rng() % 26));
        // Half the ends are LF, a quarter CR LF and a quarter a bare CR. The model starts no new
        // line at a bare CR, so the text after it belongs to the same line.
        text += ends[rng() % 4];
    }
    // The loop may run past the size, so the cut comes before the fixed bytes are set; otherwise
    // back() would not be the file's last byte.
    text.resize(LargeSize);
    // The first pair makes an empty line that starts exactly at offset Slice, and the last one
    // makes a line start at 2 * Slice + 2. Two of the jumps below aim at these offsets.
    for (std::size_t at : {Slice - 1, Slice, 2 * Slice - 2, 2 * Slice + 1}) text[at] = '\n';
    text.back() = finalLineFeed ? '\n' : 'z';
    return text;
}

TEST(ViewLargeFile, EndAndLongJumpsShowWhatTheModelShows) {
    for (bool finalLineFeed : {true, false}) {
        std::string text = LargeText(finalLineFeed);
        Drive drive;
        drive.Write("f.txt", text);
        Engine engine(24, drive.Path("f.txt"));
        ViewModel model(text, 24);
        std::string trace = finalLineFeed ? "final line feed: open" : "no final line feed: open";
        engine.Press(0);
        ASSERT_TRUE(engine.Buffer.IsOpen());
        // A key of 0 marks a jump to target; with a real key the target is ignored.
        struct Step {
            const char* name;
            int key;
            std::int64_t target;
        } steps[] = {
            {"End", Key::End, 0},
            {"back into the first slice", 0, (1 << 20) + 7},
            {"on to near the end", 0, static_cast<std::int64_t>(LargeSize) - 5000},
            {"back to a slice edge", 0, static_cast<std::int64_t>(Slice)},
            {"back to the second line", 0, 1},
            {"PgDn", Key::PgDn, 0},
            {"End", Key::End, 0},
            {"Home", Key::Home, 0},
            {"to the byte after an edge", 0, static_cast<std::int64_t>(2 * Slice) + 2},
            {"End", Key::End, 0},
        };
        for (const Step& step : steps) {
            trace += std::string(", ") + step.name;
            if (step.key != 0) {
                engine.Press(step.key);
                if (step.key == Key::End) model.End();
                if (step.key == Key::PgDn) model.PageDown();
                if (step.key == Key::Home) model.Home();
            } else {
                engine.Goto(step.target);
                model.Goto(step.target);
            }
            // Stops at the first difference, since later steps would start from two different
            // places.
            ASSERT_NO_FATAL_FAILURE(ExpectSame(model, engine, trace));
        }
    }
}

// Lines of 400 bytes, so that a five-digit bookmark lies far into the file.
std::string LongLines(int lines) {
    std::string text;
    for (int i = 1; i <= lines; ++i) {
        std::string line = "line " + std::to_string(i) + " ";
        // The 400 bytes leave out the line end, so odd lines take 402 bytes and even ones 401;
        // 100100 lines make 40,190,150 bytes.
        text += line + std::string(400 - line.size(), '.') + (i % 2 == 0 ? "\n" : "\r\n");
    }
    return text;
}

std::string RowOf(int line) {
    std::string start = "line " + std::to_string(line) + " ";
    return start + std::string(80 - start.size(), '.');
}

TEST_F(ViewerTest, GoingToAFarBookmarkInALargeFile) {
    drive.Write("f.txt", LongLines(100100));
    ASSERT_EQ(StoreBookmark(files, drive.Path("f.txt"), 99990), 0);
    Type({'y', 'l', Key::End, 'l', 'g', 'l', Key::Esc});
    View();
    EXPECT_TRUE(Shown(" go to bookmark, (y/n)"));
    EXPECT_TRUE(Shown("line:  100078"));
    EXPECT_EQ(std::count(log.begin(), log.end(), "line:  99991"), 2);
    EXPECT_EQ(Row(1), RowOf(99991));
}

TEST_F(ViewerTest, GoingBackToANearBookmarkFromTheEndOfALargeFile) {
    drive.Write("f.txt", LongLines(100100));
    ASSERT_EQ(StoreBookmark(files, drive.Path("f.txt"), 1000), 0);
    // Answering n leaves the bookmark in place: g still goes to it, back over 99077 lines.
    Type({'n', Key::End, 'l', 'g', 'l', Key::Esc});
    View();
    EXPECT_TRUE(Shown("line:  100078"));
    EXPECT_TRUE(Shown("line:  1001"));
    EXPECT_EQ(Row(1), RowOf(1001));
}

}  // namespace
