/*
 * Resizes trov's tmux window while the list, the viewer, the tree or an input field is open, and
 * checks that each is laid out anew without losing its place or text. The fixture fills a drive
 * with 61 files and a directory, so the expected rows follow from the window height. A resize
 * reaches trov some time after the call, so the tests wait for a row of the new layout before they
 * check others.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "drive.h"
#include "tmux_session.h"

#ifdef TROV_PATH
namespace {

// The built trov in tmux, its window resized as a user drags a terminal's edge.
struct ResizeInTmux : ::testing::Test {
    Drive c{"C"};
    std::unique_ptr<TmuxSession> tmux;

    void SetUp() override {
        c.Write("Notes.txt", Numbered(200));
        // f101 to f160 sort before notes.txt, so End in the list lands on Notes.txt.
        for (int i = 1; i <= 60; ++i) c.Write("f" + std::to_string(100 + i), "x");
        c.MakeDir("sub");
    }
    void Start() {
        std::vector<std::string> command{TROV_PATH};
        tmux = std::make_unique<TmuxSession>(
            command, TmuxOptions{25, 80, {"TROV_DRIVES=C=" + c.Root()}, c.Root()});
        ASSERT_TRUE(tmux->Started());
        ASSERT_TRUE(tmux->WaitFor("bytes free")) << tmux->Text();
    }
    static std::string Numbered(int lines) {
        std::string text;
        for (int i = 1; i <= lines; ++i) text += "line " + std::to_string(i) + "\n";
        return text;
    }
    std::string Line(int row) const { return tmux->Lines().at(static_cast<std::size_t>(row - 1)); }
    // Waits until row `row` of the window starts with `text`.
    bool RowStartsWith(int row, const std::string& text) {
        // The lines are read afresh on each try, and their number is checked first because the
        // window may still have fewer than `row`.
        return tmux->WaitUntil([&](const std::string&) {
            auto lines = tmux->Lines();
            return lines.size() >= static_cast<std::size_t>(row) &&
                   lines[static_cast<std::size_t>(row - 1)].starts_with(text);
        });
    }
    // Needs the list on screen, where one Escape ends trov; in the viewer or the tree the first
    // Escape only goes back to the list.
    void Leave() {
        tmux->SendKey("Escape");
        EXPECT_EQ(tmux->WaitForExit(), 0);
    }
};

}  // namespace

TEST_F(ResizeInTmux, TheListTakesTheNewRowsAndColumns) {
    REQUIRE_TMUX();
    Start();
    tmux->SendKeys({"Down", "Down"});
    ASSERT_TRUE(tmux->Resize(40, 100));
    ASSERT_TRUE(RowStartsWith(40, " 61 file(s)")) << tmux->Text();
    // The list starts on row 2 and the status line takes the last row, so rows 2 to 39 hold 38
    // files, f101 to f138. At 24 rows the same sum gives 22 files, up to f122.
    EXPECT_TRUE(Line(39).starts_with(" f138")) << tmux->Text();
    // The size column moves right by the 20 extra columns.
    EXPECT_TRUE(Line(3).starts_with(" f102" + std::string(31, ' ') + "1 ")) << tmux->Text();
    ASSERT_TRUE(tmux->Resize(24, 80));
    ASSERT_TRUE(RowStartsWith(24, " 61 file(s)")) << tmux->Text();
    EXPECT_TRUE(Line(23).starts_with(" f122")) << tmux->Text();
    EXPECT_TRUE(Line(3).starts_with(" f102" + std::string(11, ' ') + "1 ")) << tmux->Text();
    tmux->SendKey("Down");
    tmux->SendKey("r");
    ASSERT_TRUE(RowStartsWith(24, "rename file:")) << tmux->Text();
    tmux->SendKey("Escape");
    ASSERT_TRUE(RowStartsWith(24, " 61 file(s)")) << tmux->Text();
    Leave();
}

TEST_F(ResizeInTmux, TheViewerKeepsItsTopLine) {
    REQUIRE_TMUX();
    Start();
    tmux->SendKeys({"End", "Enter"});
    ASSERT_TRUE(tmux->WaitFor("line 24")) << tmux->Text();
    tmux->SendKey("Down");
    ASSERT_TRUE(RowStartsWith(1, "line 2")) << tmux->Text();
    ASSERT_TRUE(tmux->Resize(50, 120));
    ASSERT_TRUE(RowStartsWith(49, "line 50")) << tmux->Text();
    EXPECT_TRUE(Line(50).starts_with("notes.txt (f)ind")) << tmux->Text();
    EXPECT_TRUE(Line(1).starts_with("line 2")) << tmux->Text();
    tmux->SendKey("End");
    ASSERT_TRUE(RowStartsWith(48, "line 200")) << tmux->Text();
    tmux->SendKey("Escape");
    // The list's pages are 47 rows long at 50 rows.
    ASSERT_TRUE(RowStartsWith(15, " notes.txt")) << tmux->Text();
    // Entry 48 heads the second page, so f148 to f160 fill rows 2 to 14 and notes.txt, entry 61,
    // comes on row 15.
    EXPECT_TRUE(Line(2).starts_with(" f148")) << tmux->Text();
    Leave();
}

TEST_F(ResizeInTmux, TheTreeMovesRightWithTheNameColumn) {
    REQUIRE_TMUX();
    Start();
    tmux->SendKey("t");
    ASSERT_TRUE(tmux->WaitFor("tree of c:")) << tmux->Text();
    ASSERT_TRUE(tmux->Resize(30, 110));
    ASSERT_TRUE(tmux->WaitUntil([&](const std::string&) { return Line(1).find("tree of c:") == 75; }))
        << tmux->Text();
    EXPECT_NE(Line(3).find("sub"), std::string::npos) << tmux->Text();
    // A failed find returns npos, which is larger than 75 and would pass here, so the check above
    // rules it out first.
    EXPECT_GE(Line(3).find("sub"), 75u) << tmux->Text();
    EXPECT_TRUE(Line(30).starts_with(" 61 file(s)")) << tmux->Text();
    tmux->SendKeys({"Down", "Enter"});
    ASSERT_TRUE(tmux->WaitFor("directory of c:\\sub")) << tmux->Text();
    Leave();
}

TEST_F(ResizeInTmux, AFieldKeepsWhatWasTyped) {
    REQUIRE_TMUX();
    Start();
    tmux->SendKeys({"End", "r"});
    ASSERT_TRUE(tmux->WaitFor("rename file:")) << tmux->Text();
    tmux->Type("renam");
    ASSERT_TRUE(tmux->WaitFor("rename file: renam")) << tmux->Text();
    ASSERT_TRUE(tmux->Resize(35, 90));
    ASSERT_TRUE(RowStartsWith(35, "rename file: renam")) << tmux->Text();
    tmux->Type("ed.txt");
    tmux->SendKey("Enter");
    ASSERT_TRUE(tmux->WaitFor(" renamed.txt")) << tmux->Text();
    Leave();
    // The 200 lines show that it was Notes.txt that got the new name, with its content unchanged.
    EXPECT_EQ(c.Read("renamed.txt"), Numbered(200));
}
#endif
