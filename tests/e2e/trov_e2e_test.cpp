/*
 * Runs the built program in a real tmux pane against a temporary directory mapped to drive C:
 * through TROV_DRIVES, then checks screen text, colours, cursor and exit status. Tests put files
 * on the drive first, start the session, send keys, and wait for text that marks the new state
 * before reading rows, because the screen changes some time after a key is sent. Tests that need a
 * shell around the program, a smaller terminal or a file argument build the session themselves,
 * since the fixture's start waits for the file list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "drive.h"
#include "tmux_session.h"

#ifdef TROV_PATH
namespace {

// The built trov in tmux on a temporary drive C:.
struct TrovInTmux : ::testing::Test {
    // Declared before the session, so it is destroyed after it: the directory outlives the program
    // running in it.
    Drive c{"C"};
    std::unique_ptr<TmuxSession> tmux;

    // Returns once the list's bottom row is drawn, so it suits only runs that open on the list. A
    // failed ASSERT leaves this function, not the calling test.
    void Start(const std::vector<std::string>& args = {}, int rows = 25,
               std::vector<std::string> env = {}) {
        std::vector<std::string> command{TROV_PATH};
        command.insert(command.end(), args.begin(), args.end());
        env.push_back("TROV_DRIVES=C=" + c.Root());
        tmux = std::make_unique<TmuxSession>(command, TmuxOptions{rows, 80, env, c.Root()});
        ASSERT_TRUE(tmux->Started());
        ASSERT_TRUE(tmux->WaitFor("bytes free")) << tmux->Text();
    }
    // Rows count from 1, as on a screen: Line(25) reads index 24. A row outside the picture makes
    // at() throw.
    std::string Line(int row) const { return tmux->Lines().at(static_cast<std::size_t>(row - 1)); }
    // One row with its colours, as tmux reports them.
    std::string ColourLine(int row) const {
        std::string all = tmux->TextWithColours();
        std::size_t start = 0;
        // Skips row - 1 line ends: none for row 1, two for row 3.
        for (int r = 1; r < row; ++r) start = all.find('\n', start) + 1;
        // On a last row without a line end, find gives npos and substr takes the rest.
        return all.substr(start, all.find('\n', start) - start);
    }
};

void MakeKnownFiles(Drive& c) {
    c.Write("readme.txt", std::string(1234, 'r'));
    // Set after the write, which would itself change the time; fixed times let whole rows be
    // compared.
    c.Touch("readme.txt", "1992-06-30 14:05:00");
    c.Write("Big.DAT", "");
    c.Touch("Big.DAT", "2000-01-02 09:05:00");
    c.MakeDir("sub");
}

}  // namespace

TEST_F(TrovInTmux, FirstScreenShowsHeaderEntriesAndSummary) {
    REQUIRE_TMUX();
    MakeKnownFiles(c);
    Start();
    EXPECT_EQ(Line(1), " directory of c:\\");
    EXPECT_EQ(Line(2), " big.dat        0        09:05 01-02-00 ---a");
    EXPECT_EQ(Line(3), " readme.txt     1234     14:05 06-30-92 ---a");
    // Only the start is compared, as the free space depends on the host's disk.
    EXPECT_TRUE(Line(25).starts_with(" 2 file(s), 1,234 bytes, 4,096 bytes on disk, ")) << Line(25);
    // The highlight bar is black on light grey; the rest white on blue.
    EXPECT_NE(ColourLine(2).find("\x1b[30m\x1b[47m"), std::string::npos) << ColourLine(2);
    EXPECT_NE(ColourLine(1).find("44m"), std::string::npos) << ColourLine(1);
    EXPECT_EQ(ColourLine(3).find("47m"), std::string::npos) << ColourLine(3);
}

TEST_F(TrovInTmux, PagingAndTheTagMark) {
    REQUIRE_TMUX();
    for (int i = 10; i < 40; ++i) c.Write("f" + std::to_string(i), "");
    Start();
    // Each Space tags a file and moves down, so a mark on f11 means both keys were handled.
    tmux->SendKeys({"Space", "Space"});
    ASSERT_TRUE(tmux->WaitFor("\u25BAf11")) << tmux->Text();
    EXPECT_TRUE(Line(2).starts_with("\u25BAf10"));
    tmux->SendKey("Right");
    // Rows 2 to 24 hold 23 files, f10 to f32, so f33 appears only once the page has turned.
    ASSERT_TRUE(
        tmux->WaitUntil([](const std::string& s) { return s.find(" f33") != std::string::npos; }));
    EXPECT_TRUE(Line(2).starts_with(" f33"));
    EXPECT_TRUE(Line(8).starts_with(" f39"));
    EXPECT_EQ(Line(9), "");
    tmux->SendKey("Left");
    ASSERT_TRUE(tmux->WaitFor("\u25BAf10"));
}

TEST_F(TrovInTmux, EscLeavesTheListWithTheBottomRowCleared) {
    REQUIRE_TMUX();
    MakeKnownFiles(c);
    // A shell waits after trov, so the pane shows what trov left behind.
    std::vector<std::string> command{"/bin/sh", "-c", "\"$0\"; sleep 30", TROV_PATH};
    tmux = std::make_unique<TmuxSession>(command,
                                         TmuxOptions{25, 80, {"TROV_DRIVES=C=" + c.Root()}, c.Root()});
    ASSERT_TRUE(tmux->WaitFor("bytes free")) << tmux->Text();
    tmux->SendKey("Escape");
    ASSERT_TRUE(
        tmux->WaitUntil([](const std::string& s) { return s.find("bytes free") == std::string::npos; }));
    EXPECT_EQ(Line(3), " readme.txt     1234     14:05 06-30-92 ---a");
    EXPECT_EQ(Line(25), "");
    // tmux counts from 0: this is the first column of row 25.
    EXPECT_EQ(tmux->Format("#{cursor_x},#{cursor_y}"), "0,24");
    EXPECT_EQ(tmux->Format("#{alternate_on}"), "0");
}

TEST_F(TrovInTmux, HelpPanelAndTheBannerAfterIt) {
    REQUIRE_TMUX();
    MakeKnownFiles(c);
    Start();
    tmux->SendKey("h");
    ASSERT_TRUE(tmux->WaitFor("- TROV Command Summery -"));
    // Command letters in yellow (bright yellow on blue), the rest white.
    std::string row = ColourLine(13);
    EXPECT_NE(row.find("\x1b[93mX"), std::string::npos) << row;
    tmux->SendKey("Escape");
    // The banner is read after the exit, when the screen no longer changes.
    ASSERT_EQ(tmux->WaitForExit(), 0);
    EXPECT_EQ(Line(1), "");
    EXPECT_TRUE(Line(2).starts_with("TROV ")) << tmux->Text();
    EXPECT_EQ(Line(4), "");
}

TEST_F(TrovInTmux, MonochromeWithB) {
    REQUIRE_TMUX();
    MakeKnownFiles(c);
    Start({"/b"});
    EXPECT_EQ(ColourLine(3).find("44m"), std::string::npos) << ColourLine(3);
    EXPECT_EQ(ColourLine(1).find("44m"), std::string::npos) << ColourLine(1);
}

TEST_F(TrovInTmux, FiftyRowsAndTheVSwitch) {
    REQUIRE_TMUX();
    for (int i = 10; i < 70; ++i) c.Write("f" + std::to_string(i), "");
    Start({}, 50);
    EXPECT_TRUE(Line(50).starts_with(" 60 file(s)")) << tmux->Text();
    // Row 2 shows f10, so row 48 shows f56.
    EXPECT_TRUE(Line(48).starts_with(" f56"));
    // Without this, Start would create the second session before destroying the first.
    tmux.reset();
    Start({"/V"}, 50);
    // With /V the list keeps to 25 rows in the 50-row terminal: f32 ends the page in row 24 and
    // row 26 stays blank.
    EXPECT_TRUE(Line(25).starts_with(" 60 file(s)")) << tmux->Text();
    EXPECT_TRUE(Line(24).starts_with(" f32"));
    EXPECT_EQ(Line(26), "");
}

// Keys typed while the terminal is too small wait for it to grow, and then act.
TEST_F(TrovInTmux, SmallTerminalSaysSoUntilItGrows) {
    REQUIRE_TMUX();
    MakeKnownFiles(c);
    std::vector<std::string> command{TROV_PATH};
    tmux = std::make_unique<TmuxSession>(command,
                                         TmuxOptions{10, 40, {"TROV_DRIVES=C=" + c.Root()}, c.Root()});
    ASSERT_TRUE(tmux->WaitFor("terminal too small")) << tmux->Text();
    EXPECT_EQ(tmux->Text().find(" big.dat"), std::string::npos) << tmux->Text();
    // Down moves from big.dat to readme.txt, Space tags it and h opens the panel, so the later
    // checks show that all three keys were kept in order.
    tmux->SendKeys({"Down", "Space", "h"});
    ASSERT_TRUE(tmux->Resize(25, 80));
    ASSERT_TRUE(tmux->WaitFor("Command Summery")) << tmux->Text();
    EXPECT_EQ(tmux->Text().find("terminal too small"), std::string::npos) << tmux->Text();
    EXPECT_TRUE(Line(3).starts_with("\u25BAreadme.txt")) << tmux->Text();
    EXPECT_TRUE(Line(25).starts_with(" 2 file(s)")) << tmux->Text();
    tmux->SendKey("Escape");
    EXPECT_EQ(tmux->WaitForExit(), 0);
}

TEST_F(TrovInTmux, EnterViewsTheHighlightedFile) {
    REQUIRE_TMUX();
    c.Write("notes.txt", "first line\r\nsecond line\r\n");
    Start();
    tmux->SendKey("Enter");
    ASSERT_TRUE(tmux->WaitFor("second line")) << tmux->Text();
    // This Escape only closes the viewer; the next one, sent once the list is back, ends the
    // program.
    tmux->SendKey("Escape");
    ASSERT_TRUE(tmux->WaitFor(" notes.txt")) << tmux->Text();
    tmux->SendKey("Escape");
    EXPECT_EQ(tmux->WaitForExit(), 0);
}

TEST_F(TrovInTmux, NamedFileIsViewedAndTheProgramEnds) {
    REQUIRE_TMUX();
    c.Write("docs/Notes.txt", "hello from the notes\n");
    std::vector<std::string> command{TROV_PATH, "docs/Notes.txt"};
    tmux = std::make_unique<TmuxSession>(command,
                                         TmuxOptions{25, 80, {"TROV_DRIVES=C=" + c.Root()}, c.Root()});
    ASSERT_TRUE(tmux->WaitFor("hello from the notes")) << tmux->Text();
    // Started with a file name, the program has no list to return to, so one Escape ends it.
    tmux->SendKey("Escape");
    EXPECT_EQ(tmux->WaitForExit(), 0);
}
#endif
