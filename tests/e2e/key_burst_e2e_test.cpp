#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "drive.h"
#include "tmux_session.h"

#ifdef TROV_PATH
namespace {

// A held arrow key over a slow link: the keys arrive in long bursts, cut
// anywhere by the reads. Not one of them may turn into a command letter.
TEST(KeyBurstInTmux, TwoThousandArrowsOnTaggedFilesOnlyMoveTheHighlight) {
    REQUIRE_TMUX();
    Drive c("C");
    for (int i = 10; i < 40; ++i) c.Write("f" + std::to_string(i), "keep");
    TmuxSession tmux({TROV_PATH}, TmuxOptions{25, 80, {"TROV_DRIVES=C=" + c.Root()}, c.Root()});
    ASSERT_TRUE(tmux.Started());
    ASSERT_TRUE(tmux.WaitFor("bytes free")) << tmux.Text();
    ASSERT_TRUE(tmux.SendKey("a"));
    ASSERT_TRUE(tmux.WaitFor("\u25BAf32")) << tmux.Text();

    std::vector<std::string> arrows{"Right"};
    for (int i = 0; i < 999; ++i) {
        arrows.push_back("Left");
        arrows.push_back("Right");
    }
    arrows.push_back("Down");
    ASSERT_TRUE(tmux.SendKeys(arrows));

    // The second page, f33 to f39, with the bar on f34.
    ASSERT_TRUE(tmux.WaitUntil(
        [](const std::string& screen) { return screen.find("\u25BAf33") != std::string::npos; },
        std::chrono::milliseconds(20000)))
        << tmux.Text();
    ASSERT_TRUE(tmux.WaitUntil([&tmux](const std::string&) {
        return tmux.LineWithColours(3).find("47m") != std::string::npos;
    })) << tmux.TextWithColours();
    EXPECT_NE(tmux.Lines().at(2).find("f34"), std::string::npos) << tmux.Text();
    EXPECT_EQ(tmux.LineWithColours(2).find("47m"), std::string::npos) << tmux.TextWithColours();
    EXPECT_EQ(tmux.WaitForExit(std::chrono::milliseconds(300)), -1) << "trov ended";
    for (int i = 10; i < 40; ++i) EXPECT_EQ(c.Read("f" + std::to_string(i)), "keep") << i;
    auto entries = std::filesystem::directory_iterator(c.Root());
    EXPECT_EQ(std::distance(begin(entries), end(entries)), 30) << "nothing made or removed";
}

}  // namespace
#endif
