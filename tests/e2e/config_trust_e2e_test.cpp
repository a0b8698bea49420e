#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drive.h"
#include "tmux_session.h"

#ifdef TROV_PATH
namespace {

// A drive and a home of the test's own, kept over two runs of trov.
struct TrustInTmux : ::testing::Test {
    Drive c{"C"};
    Drive home{"H"};
    std::unique_ptr<TmuxSession> tmux;

    void Start() {
        std::vector<std::string> env = {"TROV_DRIVES=C=" + c.Root(), "HOME=" + home.Root(),
                                        "EDITOR=" + c.Path("bin/editor")};
        tmux = std::make_unique<TmuxSession>(std::vector<std::string>{TROV_PATH},
                                             TmuxOptions{25, 80, env, c.Root()});
        ASSERT_TRUE(tmux->Started());
    }
    // E on the highlighted file, then back in the list once the command
    // expected, or the hostile one, left its mark.
    void Edit(const std::string& mark) {
        ASSERT_TRUE(tmux->WaitFor("bytes free")) << tmux->Text();
        ASSERT_TRUE(tmux->SendKey("e"));
        ASSERT_TRUE(tmux->WaitUntil([&](const std::string& screen) {
            bool ran = home.Exists("PWNED") || home.Exists(mark);
            return ran && screen.find("bytes free") != std::string::npos;
        })) << tmux->Text();
    }
    void Quit() {
        ASSERT_TRUE(tmux->SendKey("Escape"));
        EXPECT_EQ(tmux->WaitForExit(), 0);
    }
};

// A TROV.CFG that arrived from elsewhere, owned by the user with mode 644,
// keeps its editor line to itself; one that trov wrote for the user is
// taken at the next start.
TEST_F(TrustInTmux, AnEditorLineThatTrovDidNotWriteIsNeverRun) {
    REQUIRE_TMUX();
    c.WriteScript("bin/editor", "touch \"$HOME/edited\"\n");
    c.Write("a.txt", "");
    c.Write("TROV.CFG", "touch ~/PWNED; true,\r\nc:\\                                    \r\n");
    c.SetMode("TROV.CFG", 0644);
    Start();
    ASSERT_TRUE(tmux->WaitFor("trov.cfg not trusted: editor settings ignored")) << tmux->Text();
    Edit("edited");
    EXPECT_FALSE(home.Exists("PWNED"));
    EXPECT_TRUE(home.Exists("edited")) << "the default editor ran instead";

    ASSERT_TRUE(tmux->SendKey("C-e"));
    ASSERT_TRUE(tmux->WaitFor("text editor:")) << tmux->Text();
    ASSERT_TRUE(tmux->Type("touch ~/OWN; true"));
    ASSERT_TRUE(tmux->SendKeys({"Enter", "Enter"}));
    Quit();
    EXPECT_TRUE(home.Exists(".local/state/trov/trusted-configs"));

    Start();
    Edit("OWN");
    EXPECT_TRUE(home.Exists("OWN")) << tmux->Text();
    EXPECT_EQ(tmux->Text().find("not trusted"), std::string::npos) << tmux->Text();
    EXPECT_FALSE(home.Exists("PWNED"));
    Quit();
}

}  // namespace
#endif
