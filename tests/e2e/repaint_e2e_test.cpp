#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <ostream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "drive.h"
#include "tmux_session.h"

#ifdef TROV_PATH
namespace {

// A screen of trov, the keys that open it, a text that shows it is there and
// the number of Esc keys that end trov from it.
struct Screen {
    const char* name;
    std::vector<std::string> keys;
    const char* shown;
    int escapes;
};

void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.name; }

const Screen Screens[] = {
    {"List", {"Down"}, "bytes free", 1},
    {"Tree", {"t", "Down"}, "tree of c:", 2},
    {"Viewer", {"Down", "Enter", "Down"}, "(f)ind, (a)gain", 2},
};

// Bytes written to the terminal behind the program's back, as another
// program's output or a stray write would: a cleared screen, text in a
// colour of its own, the cursor left elsewhere.
constexpr std::string_view Scribble = "\x1b[2J\x1b[5;10H\x1b[41;33mscribbled over\x1b[20;3H";

bool WriteToTerminal(const std::string& tty, std::string_view bytes) {
    int fd = open(tty.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    while (!bytes.empty()) {
        ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    close(fd);
    return bytes.empty();
}

class Repaint : public ::testing::TestWithParam<Screen> {};

// Ctrl-L puts back, cell for cell and colour for colour, what trov showed
// before something else wrote on its terminal, and trov goes on as before.
TEST_P(Repaint, CtrlLDrawsTheScreenAgainOverWhatElseWasWritten) {
    REQUIRE_TMUX();
    const Screen& screen = GetParam();
    Drive c("C");
    c.Write("a.txt", "");
    c.Write("b.txt", "first line\nsecond line\nthird line\n");
    c.MakeDir("sub");
    TmuxSession tmux({TROV_PATH}, TmuxOptions{25, 80, {"TROV_DRIVES=C=" + c.Root()}, c.Root()});
    ASSERT_TRUE(tmux.Started());
    ASSERT_TRUE(tmux.WaitFor("bytes free")) << tmux.Text();
    ASSERT_TRUE(tmux.SendKeys(screen.keys));
    ASSERT_TRUE(tmux.WaitFor(screen.shown)) << tmux.Text();
    const std::string cursor = "#{cursor_x},#{cursor_y},#{cursor_flag}";
    std::string before = tmux.TextWithColours();
    std::string cursorBefore = tmux.Format(cursor);

    ASSERT_TRUE(WriteToTerminal(tmux.Format("#{pane_tty}"), Scribble));
    ASSERT_TRUE(tmux.WaitFor("scribbled over")) << tmux.Text();
    ASSERT_TRUE(tmux.SendKey("C-l"));
    ASSERT_TRUE(tmux.WaitUntil([&](const std::string&) { return tmux.TextWithColours() == before; }))
        << tmux.TextWithColours();
    EXPECT_EQ(tmux.Format(cursor), cursorBefore);

    // Still on the same screen: Esc leaves it as ever.
    for (int i = 0; i < screen.escapes; ++i) ASSERT_TRUE(tmux.SendKey("Escape"));
    EXPECT_EQ(tmux.WaitForExit(), 0) << tmux.Text();
}

INSTANTIATE_TEST_SUITE_P(Screens, Repaint, ::testing::ValuesIn(Screens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
#endif
