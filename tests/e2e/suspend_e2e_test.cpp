#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "drive.h"
#include "tmux_session.h"

#ifdef TROV_PATH
namespace {

constexpr const char* Prompt = "shell>";

// The interactive shell that starts TROV, with job control as at a login.
struct UserShell {
    const char* name;
    std::vector<std::string> command;
};

void PrintTo(const UserShell& shell, std::ostream* out) { *out << shell.name; }

const UserShell UserShells[] = {
    {"Bash", {"bash", "--norc", "--noprofile", "-i"}},
    {"Dash", {"dash", "-i"}},
};

int Prompts(const std::string& screen) {
    int count = 0;
    for (std::size_t at = screen.find(Prompt); at != std::string::npos; at = screen.find(Prompt, at + 1))
        ++count;
    return count;
}

// The last row with text is a bare prompt.
bool AtPrompt(const std::string& screen) {
    std::size_t end = screen.find_last_not_of("\n ");
    if (end == std::string::npos) return false;
    std::size_t start = screen.rfind('\n', end);
    start = start == std::string::npos ? 0 : start + 1;
    return screen.substr(start, end + 1 - start) == Prompt;
}

// `stty -a` lists a mode that is on as its name alone, one that is off with "-".
bool HasWord(const std::string& text, const std::string& word) {
    std::istringstream words(text);
    for (std::string each; words >> each;)
        if (each == word) return true;
    return false;
}

// The shell reports the job continued: it shows TROV's command after "fg".
bool ContinuedAfterFg(const std::string& screen) {
    std::size_t fg = screen.rfind("> fg\n");
    return fg != std::string::npos && screen.find("trov", fg) != std::string::npos;
}

// TROV started by typing its name at an interactive shell in tmux, so that
// it runs as a job the shell can stop and continue. The shell's terminal
// modes before TROV are kept for comparison.
class TrovAsAJob {
protected:
    Drive c{"C"};
    Drive tools{"T"};
    std::unique_ptr<TmuxSession> tmux;

    void StartTrov(const UserShell& shell, std::vector<std::string> env = {}) {
        env.insert(env.end(),
                   {"TROV_DRIVES=C=" + c.Root(), "SHELL=/bin/sh", std::string("PS1=") + Prompt + " "});
        tmux = std::make_unique<TmuxSession>(shell.command, TmuxOptions{25, 80, env, c.Root()});
        ASSERT_TRUE(tmux->Started());
        ASSERT_TRUE(tmux->WaitUntil(AtPrompt)) << tmux->Text();
        ASSERT_TRUE(tmux->Type("stty -g > \"$HOME/before\"; '" + std::string(TROV_PATH) + "'"));
        ASSERT_TRUE(tmux->SendKey("Enter"));
        ASSERT_TRUE(tmux->WaitFor("bytes free")) << tmux->Text();
    }
    // Ctrl-Z, then the shell reports the stopped job and reads again.
    void StopWithCtrlZ() {
        int before = Prompts(tmux->Text());
        ASSERT_TRUE(tmux->SendKey("C-z"));
        ASSERT_TRUE(tmux->WaitUntil([&](const std::string& screen) {
            return screen.find("Stopped") != std::string::npos && Prompts(screen) > before &&
                   AtPrompt(screen);
        })) << tmux->Text();
    }
    void Fg() {
        ASSERT_TRUE(tmux->Type("fg"));
        ASSERT_TRUE(tmux->SendKey("Enter"));
    }
    // The shell's modes now, as `stty -g` gives them, to compare with those
    // before TROV started.
    std::string ShellModes(const std::string& name) {
        int before = Prompts(tmux->Text());
        tmux->Type("stty -g > \"$HOME/" + name + "\"; echo modes-$((6 * 7))");
        tmux->SendKey("Enter");
        bool shown = tmux->WaitUntil([&](const std::string& screen) {
            return screen.find("\nmodes-42") != std::string::npos && Prompts(screen) > before &&
                   AtPrompt(screen);
        });
        EXPECT_TRUE(shown) << tmux->Text();
        return ReadWholeFile(tmux->Home() + "/" + name);
    }
    std::string ModesBefore() const { return ReadWholeFile(tmux->Home() + "/before"); }
    void QuitTrov() {
        ASSERT_TRUE(tmux->SendKey("Escape"));
        ASSERT_TRUE(tmux->WaitUntil(AtPrompt)) << tmux->Text();
    }
};

// A screen of TROV's own, how it is opened and what shows it is up.
struct OwnScreen {
    const char* name;
    const char* key;  // empty: the file list itself
    const char* shown;
};

void PrintTo(const OwnScreen& screen, std::ostream* out) { *out << screen.name; }

const OwnScreen OwnScreens[] = {
    {"FileList", "", "bytes free"},
    {"Tree", "t", "tree of c:"},
    {"Viewer", "Enter", "first line of the note"},
};

class SuspendTrov : public TrovAsAJob, public testing::TestWithParam<std::tuple<UserShell, OwnScreen>> {
protected:
    void SetUp() override { REQUIRE_TMUX(); }
};

// Ctrl-Z stops TROV as a job: the shell gets the terminal as TROV found it,
// and fg brings the screen back drawn whole, with the keys working.
TEST_P(SuspendTrov, CtrlZGivesTheShellItsTerminalAndFgRedrawsTheScreen) {
    const auto& [shell, screen] = GetParam();
    c.Write("note.txt", "first line of the note\n");
    StartTrov(shell);
    if (*screen.key) {
        ASSERT_TRUE(tmux->SendKey(screen.key));
    }
    ASSERT_TRUE(tmux->WaitFor(screen.shown)) << tmux->Text();
    StopWithCtrlZ();
    EXPECT_EQ(ShellModes("stopped"), ModesBefore());
    EXPECT_FALSE(ModesBefore().empty());
    EXPECT_EQ(tmux->Format("#{alternate_on}"), "0");
    EXPECT_EQ(tmux->Format("#{cursor_flag}"), "1");

    Fg();
    ASSERT_TRUE(tmux->WaitUntil([&](const std::string& text) {
        return text.find("modes-42") == std::string::npos &&
               text.find(screen.shown) != std::string::npos;
    })) << tmux->Text();
    EXPECT_EQ(tmux->Text().find("Stopped"), std::string::npos) << tmux->Text();
    if (*screen.key) {
        ASSERT_TRUE(tmux->SendKey("Escape"));
        ASSERT_TRUE(tmux->WaitUntil([&](const std::string& text) {
            return text.find(screen.shown) == std::string::npos &&
                   text.find(" note.txt") != std::string::npos;
        })) << tmux->Text();
    }
    EXPECT_EQ(tmux->Lines().at(0), " directory of c:\\") << tmux->Text();
    QuitTrov();
    EXPECT_EQ(ShellModes("after"), ModesBefore());
}

INSTANTIATE_TEST_SUITE_P(UserShells, SuspendTrov,
                         testing::Combine(testing::ValuesIn(UserShells), testing::ValuesIn(OwnScreens)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    std::get<1>(info.param).name;
                         });

// An outside program that asks for a line: run by X, or as the editor by E,
// and the file where it writes the answer.
struct AskingChild {
    const char* name;
    const char* key;
    const char* answerFile;
};

void PrintTo(const AskingChild& child, std::ostream* out) { *out << child.name; }

const AskingChild AskingChildren[] = {
    {"Execute", "x", "answer.txt"},
    {"Edit", "e", "note.txt"},
};

class SuspendChild : public TrovAsAJob,
                     public testing::TestWithParam<std::tuple<UserShell, AskingChild>> {
protected:
    void SetUp() override { REQUIRE_TMUX(); }
};

// Ctrl-Z in a child stops TROV with it as one job; after fg the child reads
// its line in the child's modes, TROV's own modes are still TROV's, and the
// shell of O, and the shell after TROV, get a terminal that echoes and reads
// lines with Ctrl-C working.
TEST_P(SuspendChild, CtrlZInAChildStopsTheJobAndLeavesTrovsModesAlone) {
    const auto& [shell, child] = GetParam();
    std::string ask = "printf 'name? '; read answer; echo \"got $answer\" > ";
    // The only file in the list is the one the command acts on.
    if (child.key == std::string("x")) c.WriteScript("ask", ask + "answer.txt\n");
    else c.Write("note.txt", "");
    // An editor draws its own screen, so no row of TROV's is left beside the
    // shell's prompt, however long the command line it echoed was.
    tools.WriteScript("editor", "printf '\\033[H\\033[2J'; " + ask + "\"$1\"\n");
    StartTrov(shell, {"EDITOR=" + tools.Path("editor")});
    ASSERT_TRUE(tmux->SendKey(child.key));
    ASSERT_TRUE(tmux->WaitFor("name?")) << tmux->Text();
    StopWithCtrlZ();
    Fg();
    ASSERT_TRUE(tmux->WaitUntil(ContinuedAfterFg)) << tmux->Text();
    ASSERT_TRUE(tmux->Type("hello"));
    ASSERT_TRUE(tmux->SendKey("Enter"));
    if (child.key == std::string("x")) {
        ASSERT_TRUE(tmux->WaitFor(" - any key -")) << tmux->Text();
        ASSERT_TRUE(tmux->SendKey("z"));
    }
    ASSERT_TRUE(tmux->WaitFor("bytes free")) << tmux->Text();
    EXPECT_EQ(c.Read(child.answerFile), "got hello\n");

    ASSERT_TRUE(tmux->SendKey("o"));
    ASSERT_TRUE(tmux->WaitUntil(AtPrompt)) << tmux->Text();
    ASSERT_TRUE(tmux->Type("stty -a > \"$HOME/o-modes\"; read line"));
    ASSERT_TRUE(tmux->SendKey("Enter"));
    ASSERT_TRUE(tmux->WaitFor("read line")) << "the shell echoes: " << tmux->Text();
    ASSERT_TRUE(tmux->SendKey("C-c"));
    ASSERT_TRUE(tmux->WaitUntil([](const std::string& s) { return Prompts(s) == 2 && AtPrompt(s); }))
        << "Ctrl-C ends the read: " << tmux->Text();
    std::string modes = ReadWholeFile(tmux->Home() + "/o-modes");
    for (const char* mode : {"icanon", "echo", "isig", "icrnl", "opost"})
        EXPECT_TRUE(HasWord(modes, mode)) << mode << " in " << modes;
    ASSERT_TRUE(tmux->Type("exit"));
    ASSERT_TRUE(tmux->SendKey("Enter"));
    ASSERT_TRUE(tmux->WaitFor("bytes free")) << tmux->Text();

    QuitTrov();
    EXPECT_EQ(ShellModes("after"), ModesBefore());
    EXPECT_FALSE(ModesBefore().empty());
}

INSTANTIATE_TEST_SUITE_P(UserShells, SuspendChild,
                         testing::Combine(testing::ValuesIn(UserShells),
                                          testing::ValuesIn(AskingChildren)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
#endif
