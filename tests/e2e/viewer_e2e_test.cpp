/*
 * Drives the built viewer through a tmux terminal, key by key, and judges it by the screen text,
 * the exit status and the files left behind. A key takes effect some time after it is sent, so the
 * tests wait for text that proves a page is drawn before they read single rows or send the next
 * step. Without TROV_PATH no test here is compiled.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "drive.h"
#include "tmux_session.h"

#ifdef TROV_PATH
namespace {

const std::string Commands = " (f)ind, (a)gain, (b)ookmark, (g)oto bookmark, (l)ine, (e)dit, (esc)";

std::string NumberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
}

// The built trov in tmux on a temporary drive C: holding one text file.
struct ViewerInTmux : ::testing::Test {
    Drive c{"C"};
    std::unique_ptr<TmuxSession> tmux;

    void SetUp() override {
        if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
        c.Write("notes.txt", NumberedLines(60) + "a Needle in the text\n" + NumberedLines(40));
    }
    // Every run of a test shares one state directory, as one user's runs do.
    Drive state{"S"};
    // Returns void because ASSERT_TRUE returns from the function it stands in. A second call
    // replaces the session but keeps both drives.
    void Start(const std::vector<std::string>& args) {
        std::vector<std::string> command{TROV_PATH};
        command.insert(command.end(), args.begin(), args.end());
        TmuxOptions options{
            25, 80, {"TROV_DRIVES=C=" + c.Root(), "XDG_STATE_HOME=" + state.Root()}, c.Root()};
        tmux = std::make_unique<TmuxSession>(command, options);
        ASSERT_TRUE(tmux->Started());
    }
    std::string Line(int row) const { return tmux->Lines().at(static_cast<std::size_t>(row - 1)); }
    bool TopLineIs(const std::string& text) const {
        return tmux->WaitUntil(
            [&](const std::string& screen) { return screen.substr(0, screen.find('\n')) == text; });
    }
};

TEST_F(ViewerInTmux, NamedFileIsPagedSearchedAndLeft) {
    Start({"notes.txt"});
    ASSERT_TRUE(tmux->WaitFor(Commands)) << tmux->Text();
    EXPECT_EQ(Line(1), "line 1");
    EXPECT_EQ(Line(25), "notes.txt" + Commands);
    ASSERT_TRUE(tmux->SendKey("PageDown"));
    // 24 of the 25 rows hold text, so the top line goes from 1 to 25 and then to 49.
    EXPECT_TRUE(TopLineIs("line 25")) << tmux->Text();
    ASSERT_TRUE(tmux->SendKey("Space"));
    EXPECT_TRUE(TopLineIs("line 49")) << tmux->Text();
    ASSERT_TRUE(tmux->SendKey("f"));
    ASSERT_TRUE(tmux->WaitFor("find:"));
    // Typed in lower case: the search has to find "Needle" whatever its case.
    ASSERT_TRUE(tmux->Type("needle"));
    ASSERT_TRUE(tmux->SendKey("Enter"));
    EXPECT_TRUE(TopLineIs("a Needle in the text")) << tmux->Text();
    ASSERT_TRUE(tmux->SendKey("End"));
    EXPECT_TRUE(TopLineIs("line 18")) << tmux->Text();
    EXPECT_EQ(Line(23), "line 40");
    ASSERT_TRUE(tmux->SendKey("Escape"));
    EXPECT_EQ(tmux->WaitForExit(), 0);
}

// UTF-8 text shows as its characters on the terminal, other bytes as their
// code page 437 glyphs; sideways moves go by columns.
TEST_F(ViewerInTmux, UnicodeTextShowsAsWrittenAndScrollsByColumns) {
    // The first three bytes are the UTF-8 byte order mark, which must not show on row 1. \xE9
    // before a blank is not valid UTF-8, so it has to show as a glyph.
    c.Write("utf8.txt", "\xEF\xBB\xBFПривет, мир!\n日本語\tend\ncaf\xE9 \xB0\xB1\xB2\n");
    Start({"utf8.txt"});
    ASSERT_TRUE(tmux->WaitFor(Commands)) << tmux->Text();
    EXPECT_EQ(Line(1), "Привет, мир!");
    // The three characters take two columns each; the tab then runs from column 6 to the stop at
    // 8, which makes two blanks.
    EXPECT_EQ(Line(2), "日本語  end");
    EXPECT_EQ(Line(3), "cafΘ ░▒▓");
    ASSERT_TRUE(tmux->SendKeys({"Right", "Right", "Right"}));
    EXPECT_TRUE(TopLineIs("вет, мир!")) << tmux->Text();
    // Three columns cut the second character in half. The half that is left shows as a blank, so
    // the rest of the row keeps its columns.
    EXPECT_EQ(Line(2), " 語  end");
    ASSERT_TRUE(tmux->SendKey("Escape"));
    EXPECT_EQ(tmux->WaitForExit(), 0);
}

TEST_F(ViewerInTmux, EnterOnTheFileListViewsAndEscReturns) {
    Start({});
    ASSERT_TRUE(tmux->WaitFor("bytes free")) << tmux->Text();
    ASSERT_TRUE(tmux->SendKey("Enter"));
    ASSERT_TRUE(tmux->WaitFor(Commands)) << tmux->Text();
    EXPECT_EQ(Line(1), "line 1");
    ASSERT_TRUE(tmux->SendKey("Down"));
    EXPECT_TRUE(TopLineIs("line 2")) << tmux->Text();
    ASSERT_TRUE(tmux->SendKey("Escape"));
    // Opened from the list, the viewer returns there, and a second Escape leaves the program.
    ASSERT_TRUE(tmux->WaitFor("directory of c:")) << tmux->Text();
    EXPECT_TRUE(Line(2).starts_with(" notes.txt ")) << tmux->Text();
    EXPECT_EQ(tmux->Text().find("line 2"), std::string::npos) << "the viewer's page is gone";
    ASSERT_TRUE(tmux->SendKey("Escape"));
    EXPECT_EQ(tmux->WaitForExit(), 0);
}

// Viewing never changes the file: the bookmark is kept in the state
// directory, and digits at the start of the file are only data.
TEST_F(ViewerInTmux, BookmarkIsKeptApartForTheNextViewing) {
    std::string content = "10000,20000\n" + NumberedLines(100);
    c.Write("numbers.csv", content);
    Start({});
    ASSERT_TRUE(tmux->WaitFor("bytes free")) << tmux->Text();
    ASSERT_TRUE(tmux->SendKeys({"Down", "Enter"}));
    ASSERT_TRUE(tmux->WaitFor("numbers.csv" + Commands)) << tmux->Text();
    EXPECT_EQ(Line(1), "10000,20000");
    ASSERT_TRUE(tmux->SendKey("PageDown"));
    EXPECT_TRUE(TopLineIs("line 24")) << tmux->Text();
    ASSERT_TRUE(tmux->SendKey("b"));
    ASSERT_TRUE(tmux->WaitFor("directory of c:")) << tmux->Text();
    ASSERT_TRUE(tmux->SendKey("Escape"));
    EXPECT_EQ(tmux->WaitForExit(), 0);
    EXPECT_EQ(c.Read("numbers.csv"), content);
    EXPECT_TRUE(state.Exists("trov/bookmarks"));

    // A new process: it can know the bookmark only from what the first one left on disk.
    Start({"numbers.csv"});
    ASSERT_TRUE(tmux->WaitFor(" go to bookmark, (y/n)")) << tmux->Text();
    ASSERT_TRUE(tmux->SendKey("y"));
    EXPECT_TRUE(TopLineIs("line 24")) << tmux->Text();
    ASSERT_TRUE(tmux->SendKey("Escape"));
    EXPECT_EQ(tmux->WaitForExit(), 0);
    EXPECT_EQ(c.Read("numbers.csv"), content);
}

}  // namespace
#endif
