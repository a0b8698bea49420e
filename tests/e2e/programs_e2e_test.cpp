#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "drive.h"
#include "tmux_session.h"

#ifdef TROV_PATH
namespace {

struct ProgramsInTmux : ::testing::Test {
    Drive c{"C"};
    std::unique_ptr<TmuxSession> tmux;

    void Start(std::vector<std::string> env = {}) {
        env.push_back("TROV_DRIVES=C=" + c.Root());
        tmux = std::make_unique<TmuxSession>(std::vector<std::string>{TROV_PATH},
                                             TmuxOptions{25, 80, env, c.Root()});
        ASSERT_TRUE(tmux->Started());
        ASSERT_TRUE(tmux->WaitFor("bytes free")) << tmux->Text();
    }
    std::string Row(int row) const { return tmux->Lines().at(static_cast<std::size_t>(row - 1)); }
    // The bar on `row` of the file list, and TROV still answering keys.
    void ExpectListWorks() {
        ASSERT_TRUE(tmux->WaitFor("bytes free")) << tmux->Text();
        ASSERT_TRUE(tmux->SendKey("Down"));
        EXPECT_TRUE(tmux->WaitUntil([this](const std::string&) {
            return tmux->LineWithColours(3).find("47m") != std::string::npos;
        })) << tmux->TextWithColours();
        ASSERT_TRUE(tmux->SendKey("Escape"));
        EXPECT_EQ(tmux->WaitForExit(), 0);
    }
};

// The batch file's output stays above " - any key -" until a key is pressed.
TEST_F(ProgramsInTmux, ExecutedBatchFileOutputStaysUntilAKey) {
    REQUIRE_TMUX();
    c.Write("go.bat", "echo from the batch file\n");
    c.Write("other.txt", "");
    Start();
    ASSERT_TRUE(tmux->SendKey("x"));
    ASSERT_TRUE(tmux->WaitFor(" - any key -")) << tmux->Text();
    EXPECT_EQ(Row(1), "from the batch file");
    EXPECT_EQ(Row(2), "");
    EXPECT_EQ(Row(3), " - any key -");
    ASSERT_TRUE(tmux->SendKey("d"));  // taken by the wait, not as the delete command
    ASSERT_TRUE(tmux->WaitFor("bytes free")) << tmux->Text();
    EXPECT_TRUE(c.Exists("go.bat"));
    EXPECT_EQ(tmux->Text().find("any key"), std::string::npos) << tmux->Text();
    ExpectListWorks();
}

// An editor that dies from a signal, or leaves the terminal in raw mode
// without echo, leaves TROV working once the failure has been seen.
TEST_F(ProgramsInTmux, AnEditorKilledBySignalOrLeavingRawModeLeavesTrovWorking) {
    REQUIRE_TMUX();
    c.Write("a.txt", "");
    c.Write("b.txt", "");
    c.Write("bin/killed", "#!/bin/sh\ntouch \"$(dirname \"$0\")/ran\"\nstty raw -echo\nkill -9 $$\n");
    ::chmod(c.Path("bin/killed").c_str(), 0755);
    Start({"EDITOR=" + c.Path("bin/killed")});
    ASSERT_TRUE(tmux->SendKey("e"));
    ASSERT_TRUE(tmux->WaitFor(" - any key -")) << tmux->Text();
    ASSERT_TRUE(tmux->SendKey("d"));
    ExpectListWorks();
    EXPECT_TRUE(c.Exists("bin/ran")) << "the editor ran through EDIT";
}

}  // namespace
#endif

#ifdef TROV_PATH
namespace {
// Z, V and U with the real companion programs, and the screen after each.
TEST_F(ProgramsInTmux, ZipListAndUnzipThroughTheCompanions) {
    REQUIRE_TMUX();
    c.Write("a.txt", "alpha\n");
    c.Write("b.txt", "beta\n");
    Start();
    ASSERT_TRUE(tmux->SendKeys({"Space", "Space", "z"}));
    ASSERT_TRUE(tmux->WaitFor("archive:")) << tmux->Text();
    ASSERT_TRUE(tmux->Type("arch"));
    ASSERT_TRUE(tmux->SendKeys({"Enter", "Enter"}));
    ASSERT_TRUE(tmux->WaitFor(" arch.zip")) << tmux->Text();
    ASSERT_TRUE(tmux->WaitFor("bytes free")) << tmux->Text();
    EXPECT_FALSE(c.Exists("PKTMP.LST"));

    // The list is read again: a.txt, arch.zip, b.txt; the bar stays on the second.
    ASSERT_TRUE(tmux->SendKey("v"));
    ASSERT_TRUE(tmux->WaitFor("(f)ind")) << tmux->Text();
    ASSERT_TRUE(tmux->WaitFor("2 files")) << tmux->Text();
    EXPECT_NE(tmux->Text().find("Archive:  arch.zip"), std::string::npos) << tmux->Text();
    ASSERT_TRUE(tmux->SendKey("Escape"));
    ASSERT_TRUE(tmux->WaitFor("bytes free")) << tmux->Text();
    EXPECT_FALSE(c.Exists("PKTMP.LST"));

    ASSERT_TRUE(tmux->SendKey("u"));
    ASSERT_TRUE(tmux->WaitFor("unzip to:")) << tmux->Text();
    ASSERT_TRUE(tmux->Type("out"));
    ASSERT_TRUE(tmux->SendKey("Enter"));
    ASSERT_TRUE(tmux->WaitUntil([this](const std::string&) { return c.Exists("out/b.txt"); }))
        << tmux->Text();
    EXPECT_EQ(c.Read("out/a.txt"), "alpha\n");
    EXPECT_EQ(c.Read("out/b.txt"), "beta\n");
    ASSERT_TRUE(tmux->SendKey("Up"));
    ExpectListWorks();
}

// DOS paths typed in Z and U reach the archivers whole: the shell takes
// neither the backslashes nor the drive.
TEST_F(ProgramsInTmux, TypedDosPathsNameTheArchiveAndTheTarget) {
    REQUIRE_TMUX();
    c.Write("a.txt", "alpha\n");
    c.MakeDir("dst");
    Start();
    ASSERT_TRUE(tmux->SendKeys({"Space", "z"}));
    ASSERT_TRUE(tmux->WaitFor("archive:")) << tmux->Text();
    ASSERT_TRUE(tmux->Type("c:\\DST\\t1"));
    ASSERT_TRUE(tmux->SendKeys({"Enter", "Enter"}));
    ASSERT_TRUE(tmux->WaitUntil([this](const std::string&) { return c.Exists("dst/t1.zip"); }))
        << tmux->Text();
    ASSERT_TRUE(tmux->WaitFor("bytes free")) << tmux->Text();
    EXPECT_FALSE(c.Exists("dstt1.zip"));

    // Into the current directory, then out of it into a new directory.
    ASSERT_TRUE(tmux->SendKeys({"Space", "z"}));
    ASSERT_TRUE(tmux->WaitFor("archive:")) << tmux->Text();
    ASSERT_TRUE(tmux->Type("t0"));
    ASSERT_TRUE(tmux->SendKeys({"Enter", "Enter"}));
    ASSERT_TRUE(tmux->WaitFor(" t0.zip")) << tmux->Text();
    ASSERT_TRUE(tmux->SendKeys({"Down", "u"}));
    ASSERT_TRUE(tmux->WaitFor("unzip to:")) << tmux->Text();
    ASSERT_TRUE(tmux->Type("c:\\dst3"));
    ASSERT_TRUE(tmux->SendKey("Enter"));
    ASSERT_TRUE(tmux->WaitUntil([this](const std::string&) { return c.Exists("dst3/a.txt"); }))
        << tmux->Text();
    EXPECT_EQ(c.Read("dst3/a.txt"), "alpha\n");
    ASSERT_TRUE(tmux->WaitFor("bytes free")) << tmux->Text();
    EXPECT_EQ(tmux->Text().find("any key"), std::string::npos) << tmux->Text();
    ASSERT_TRUE(tmux->SendKey("Up"));
    ExpectListWorks();
}

// What PKUNZIP says about a bad archive stays above " - any key -" until a
// key is pressed, and that key is no command.
TEST_F(ProgramsInTmux, AnArchiversFailureStaysUntilAKey) {
    REQUIRE_TMUX();
    c.Write("bad.zip", "not an archive\n");
    c.Write("other.txt", "");
    Start();
    ASSERT_TRUE(tmux->SendKey("u"));
    ASSERT_TRUE(tmux->WaitFor("unzip to:")) << tmux->Text();
    ASSERT_TRUE(tmux->Type("out"));
    ASSERT_TRUE(tmux->SendKey("Enter"));
    ASSERT_TRUE(tmux->WaitFor(" - any key -")) << tmux->Text();
    EXPECT_NE(tmux->Text().find("PKUNZIP: bad.zip"), std::string::npos) << tmux->Text();
    ASSERT_TRUE(tmux->SendKey("d"));  // taken by the wait, not as the delete command
    ASSERT_TRUE(tmux->WaitFor("bytes free")) << tmux->Text();
    EXPECT_EQ(tmux->Text().find("any key"), std::string::npos) << tmux->Text();
    EXPECT_TRUE(c.Exists("bad.zip"));
    ExpectListWorks();
}
}  // namespace
#endif
