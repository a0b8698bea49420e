#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drive.h"
#include "tmux_session.h"

#ifdef TROV_PATH
namespace {

// The built trov in tmux with a drive map of the test's choice.
struct DriveMapInTmux : ::testing::Test {
    Drive c{"C"};
    std::unique_ptr<TmuxSession> tmux;

    void SetUp() override {
        if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
        c.Write("readme.txt", "the file to view\n");
    }
    void Start(const std::string& map, const std::vector<std::string>& args = {}) {
        std::vector<std::string> command{TROV_PATH};
        command.insert(command.end(), args.begin(), args.end());
        tmux = std::make_unique<TmuxSession>(command,
                                             TmuxOptions{25, 80, {"TROV_DRIVES=" + map}, c.Root()});
        ASSERT_TRUE(tmux->Started());
    }
    std::string StatusLine() const { return tmux->Lines().at(24); }
};

// Entries that cannot be used are told on the status line before the first
// screen, each until a key is pressed; that key does nothing else, so even
// Esc only takes the note away.
TEST_F(DriveMapInTmux, UnusableEntriesStayOnTheStatusLineUntilAKey) {
    std::string longEntry = "R=/" + std::string(90, 'x');
    Start("C=" + c.Root() + ";Q=/no/such/dir;bogus;" + longEntry);
    ASSERT_TRUE(tmux->WaitFor("- any key -")) << tmux->Text();
    EXPECT_EQ(StatusLine(),
              "TROV_DRIVES: \"Q=/no/such/dir\" does not name an existing directory - any key -");
    ASSERT_TRUE(tmux->SendKey("Escape"));
    ASSERT_TRUE(tmux->WaitFor("has no '='")) << tmux->Text();
    EXPECT_EQ(StatusLine(), "TROV_DRIVES: \"bogus\" has no '=' - any key -");
    ASSERT_TRUE(tmux->SendKey("x"));
    // A note too long for the row is cut; the call for a key stays.
    ASSERT_TRUE(tmux->WaitFor("\"R=/xxx")) << tmux->Text();
    EXPECT_EQ(StatusLine(), "TROV_DRIVES: \"" + longEntry.substr(0, 54) + " - any key -");
    ASSERT_TRUE(tmux->SendKey("Down"));
    ASSERT_TRUE(tmux->WaitFor("bytes free")) << tmux->Text();
    EXPECT_TRUE(StatusLine().starts_with(" 1 file(s), 17 bytes")) << tmux->Text();
    EXPECT_TRUE(tmux->Lines().at(1).starts_with(" readme.txt")) << tmux->Text();
    ASSERT_TRUE(tmux->SendKey("Escape"));
    EXPECT_EQ(tmux->WaitForExit(), 0);
}

// A map without one usable entry falls back to the default, and says so; the
// viewer of a named file starts only after the notes too.
TEST_F(DriveMapInTmux, AMapWithoutADriveIsToldBeforeTheViewer) {
    Start("C=relative/path", {"readme.txt"});
    ASSERT_TRUE(tmux->WaitFor("- any key -")) << tmux->Text();
    EXPECT_EQ(StatusLine(),
              "TROV_DRIVES: \"C=relative/path\" does not name an absolute path - any key -");
    ASSERT_TRUE(tmux->SendKey("Enter"));
    ASSERT_TRUE(tmux->WaitFor("maps no drive")) << tmux->Text();
    EXPECT_EQ(StatusLine(), "TROV_DRIVES maps no drive; using C=$HOME;Z=/ - any key -");
    ASSERT_TRUE(tmux->SendKey("Enter"));
    ASSERT_TRUE(tmux->WaitFor("the file to view")) << tmux->Text();
    ASSERT_TRUE(tmux->SendKey("Escape"));
    EXPECT_EQ(tmux->WaitForExit(), 0);
}

}  // namespace
#endif
