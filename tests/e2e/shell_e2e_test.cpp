#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>
#include <unistd.h>

#include "drive.h"
#include "tmux_session.h"

#ifdef TROV_PATH
namespace {

std::vector<std::string> Rows(const std::string& screen) {
    std::vector<std::string> rows;
    std::size_t start = 0;
    for (std::size_t end; (end = screen.find('\n', start)) != std::string::npos; start = end + 1)
        rows.push_back(screen.substr(start, end - start));
    return rows;
}

// The interactive /bin/sh prompt, "# " or "$ ", as tmux shows it.
bool IsPrompt(const std::string& row) { return row == "#" || row == "$"; }
bool StartsWithPrompt(const std::string& row) {
    return IsPrompt(row) || row.starts_with("# ") || row.starts_with("$ ");
}

// The shell waits at its prompt for the count-th time: that many prompt rows,
// the last non-empty row a bare prompt.
bool ShellWaitsAtPrompt(const std::string& screen, int count) {
    int prompts = 0;
    std::string last;
    for (const std::string& row : Rows(screen)) {
        if (StartsWithPrompt(row)) ++prompts;
        if (!row.empty()) last = row;
    }
    return prompts == count && IsPrompt(last);
}

bool AllRowsEmpty(const std::string& screen) {
    return screen.find_first_not_of("\n") == std::string::npos;
}

// The built trov in tmux on a temporary drive C:, its interpreter fixed by the
// environment rather than the machine's login shell. TROV runs as a job of a
// shell with job control, as when started from a login shell: its process
// group holds the terminal alone, so a Ctrl-C that reaches TROV's group
// reaches nothing above it.
struct ShellInTmux : ::testing::Test {
    Drive c{"C"};
    std::unique_ptr<TmuxSession> tmux;

    void SetUp() override {
        if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    }
    void Start(std::vector<std::string> env = {"SHELL=/bin/sh"}) {
        env.push_back("TROV_DRIVES=C=" + c.Root());
        std::vector<std::string> command{"/bin/sh", "-m", "-c", "\"$0\"", TROV_PATH};
        tmux = std::make_unique<TmuxSession>(command, TmuxOptions{25, 80, env, c.Root()});
        ASSERT_TRUE(tmux->Started());
        ASSERT_TRUE(tmux->WaitFor("bytes free")) << tmux->Text();
    }
    std::string Line(int row) const { return tmux->Lines().at(static_cast<std::size_t>(row - 1)); }
    bool BarOnRow(int row) const {
        return tmux->WaitUntil([&](const std::string&) {
            return tmux->LineWithColours(row).find("47m") != std::string::npos;
        });
    }
    // O, then the shell's first prompt at the top of an otherwise empty screen.
    void OpenShell() {
        ASSERT_TRUE(tmux->SendKey("o"));
        ASSERT_TRUE(tmux->WaitUntil([](const std::string& screen) {
            std::vector<std::string> rows = Rows(screen);
            for (std::size_t i = 1; i < rows.size(); ++i)
                if (!rows[i].empty()) return false;
            return !rows.empty() && IsPrompt(rows[0]);
        })) << tmux->Text();
    }
    void LeaveShell() {
        ASSERT_TRUE(tmux->Type("exit"));
        ASSERT_TRUE(tmux->SendKey("Enter"));
        ASSERT_TRUE(tmux->WaitFor("bytes free")) << tmux->Text();
    }
};

struct Interpreter {
    const char* name;
    std::vector<std::string> env;
};
void PrintTo(const Interpreter& interpreter, std::ostream* out) { *out << interpreter.name; }

class ShellCommandInTmux : public ShellInTmux, public testing::WithParamInterface<Interpreter> {};

// The shell gets a terminal that echoes and reads lines, and what it makes
// is in the list as soon as TROV is back.
TEST_P(ShellCommandInTmux, FileMadeInTheShellIsListedAfterIt) {
    c.Write("alpha.txt", "a");
    Start(GetParam().env);
    OpenShell();
    ASSERT_TRUE(tmux->Type("echo hi > made.txt"));
    ASSERT_TRUE(tmux->SendKey("Enter"));
    ASSERT_TRUE(tmux->WaitUntil([](const std::string& s) { return ShellWaitsAtPrompt(s, 2); }))
        << tmux->Text();
    EXPECT_TRUE(Line(1).ends_with(" echo hi > made.txt")) << tmux->Text();
    EXPECT_EQ(c.Read("made.txt"), "hi\n");

    LeaveShell();
    ASSERT_TRUE(tmux->WaitFor(" made.txt")) << tmux->Text();
    EXPECT_EQ(Line(1), " directory of c:\\");
    EXPECT_TRUE(Line(2).starts_with(" alpha.txt      1 ")) << tmux->Text();
    EXPECT_TRUE(Line(3).starts_with(" made.txt       3 ")) << tmux->Text();
    EXPECT_TRUE(Line(25).starts_with(" 2 file(s), 4 bytes, ")) << tmux->Text();
    EXPECT_EQ(tmux->Text().find("echo"), std::string::npos) << "the shell's rows are cleared";
    EXPECT_TRUE(BarOnRow(2)) << tmux->TextWithColours();
    ASSERT_TRUE(tmux->SendKey("Escape"));
    EXPECT_EQ(tmux->WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Interpreters, ShellCommandInTmux,
    testing::Values(Interpreter{"LoginShell", {"SHELL=/bin/sh"}},
                    // COMSPEC names the interpreter before SHELL does.
                    Interpreter{"Comspec", {"COMSPEC=/bin/sh", "SHELL=/bin/false"}}),
    [](const testing::TestParamInfo<Interpreter>& info) { return std::string(info.param.name); });

// Whether a process with this command line runs in the pane's session.
bool RunsInPane(const TmuxSession& tmux, const std::string& cmdline) {
    pid_t session = getsid(std::atoi(tmux.Format("#{pane_pid}").c_str()));
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
        pid_t pid = std::atoi(entry.path().filename().c_str());
        if (pid > 0 && getsid(pid) == session &&
            ReadWholeFile(entry.path().string() + "/cmdline") == cmdline)
            return true;
    }
    return false;
}

class InterruptInTmux : public ShellInTmux, public testing::WithParamInterface<bool> {};

// Ctrl-C belongs to the program the shell runs: it ends the sleep, the shell
// goes on, and TROV lives on with its keyboard working. A shell without job
// control leaves its programs in TROV's process group, where the Ctrl-C
// reaches TROV as well.
TEST_P(InterruptInTmux, CtrlCInTheShellEndsOnlyTheShellsProgram) {
    Drive tools("T");
    tools.Write("nojobs", "#!/bin/sh\nexec /bin/sh +m -i\n");
    tools.SetMode("nojobs", 0755);
    c.Write("first", "");
    c.Write("second", "");
    Start({GetParam() ? "SHELL=/bin/sh" : "SHELL=" + tools.Path("nojobs")});
    OpenShell();
    ASSERT_TRUE(tmux->Type("sleep 100"));
    ASSERT_TRUE(tmux->SendKey("Enter"));
    ASSERT_TRUE(tmux->WaitUntil([&](const std::string&) {
        return RunsInPane(*tmux, std::string("sleep\0"
                                             "100\0",
                                             10));
    })) << tmux->Text();
    ASSERT_TRUE(tmux->SendKey("C-c"));
    ASSERT_TRUE(tmux->WaitUntil([](const std::string& s) { return ShellWaitsAtPrompt(s, 2); }))
        << tmux->Text();
    ASSERT_TRUE(tmux->Type("echo still-$((20 + 22))"));
    ASSERT_TRUE(tmux->SendKey("Enter"));
    ASSERT_TRUE(tmux->WaitFor("\nstill-42\n")) << tmux->Text();
    ASSERT_TRUE(tmux->WaitUntil([](const std::string& s) { return ShellWaitsAtPrompt(s, 3); }))
        << tmux->Text();

    LeaveShell();
    EXPECT_EQ(Line(1), " directory of c:\\");
    EXPECT_TRUE(Line(2).starts_with(" first ")) << tmux->Text();
    EXPECT_TRUE(BarOnRow(2)) << tmux->TextWithColours();
    ASSERT_TRUE(tmux->SendKey("Down"));
    EXPECT_TRUE(BarOnRow(3)) << tmux->TextWithColours();
    EXPECT_EQ(tmux->LineWithColours(2).find("47m"), std::string::npos) << tmux->TextWithColours();
    ASSERT_TRUE(tmux->SendKey("Escape"));
    EXPECT_EQ(tmux->WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Shells, InterruptInTmux, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "WithJobControl" : "WithoutJobControl");
                         });

// A shell with job control takes the terminal for its own process group; one
// killed outright cannot give it back, and TROV must take it back itself to
// read its keys.
TEST_F(ShellInTmux, KeyboardIsBackAfterTheShellWasKilled) {
    c.Write("first", "");
    c.Write("second", "");
    Start();
    OpenShell();
    ASSERT_TRUE(tmux->Type("kill -9 $$"));
    ASSERT_TRUE(tmux->SendKey("Enter"));
    ASSERT_TRUE(tmux->WaitFor("bytes free")) << tmux->Text();
    EXPECT_TRUE(BarOnRow(2)) << tmux->TextWithColours();
    ASSERT_TRUE(tmux->SendKey("Down"));
    EXPECT_TRUE(BarOnRow(3)) << tmux->TextWithColours();
    ASSERT_TRUE(tmux->SendKey("Escape"));
    EXPECT_EQ(tmux->WaitForExit(), 0);
}

// An outside program that dies by a signal on the alternate screen, in its
// own colours, with the terminal raw: run by X, or as the editor by E.
struct WreckingChild {
    const char* name;
    const char* key;
};
void PrintTo(const WreckingChild& child, std::ostream* out) { *out << child.name; }

class ChildLeftoversInTmux : public ShellInTmux, public testing::WithParamInterface<WreckingChild> {
protected:
    bool Executed() const { return GetParam().key == std::string("x"); }
};

// TROV puts its terminal back before it writes anything: the closing lines of
// X start at the left margin in plain colours below what the program printed
// on the shell's screen, and TROV draws there, not on the alternate screen.
TEST_P(ChildLeftoversInTmux, TerminalIsTrovsAgainAfterAChildDiesMidScreen) {
    const std::string wreck =
        "echo before-alt\n"
        "printf '\\033[?1049h\\033[31;44mon the alternate screen\\n'\n"
        "stty raw -echo\n"
        "kill -9 $$\n";
    Drive tools("T");
    tools.WriteScript("wreck", wreck);
    std::string program = Executed() ? "wreck" : "note.txt";
    if (Executed()) {
        c.WriteScript(program, wreck);
    } else {
        c.Write(program, "");
    }
    Start({"SHELL=/bin/sh", "EDITOR=" + tools.Path("wreck")});
    ASSERT_TRUE(tmux->SendKey(GetParam().key));
    if (Executed()) {
        ASSERT_TRUE(tmux->WaitFor(" - any key -")) << tmux->Text();
        EXPECT_EQ(tmux->Format("#{alternate_on}"), "0");
        EXPECT_EQ(Line(1), "before-alt") << tmux->Text();
        EXPECT_EQ(Line(3), " - any key -") << tmux->Text();
        std::string prompt = tmux->LineWithColours(3);
        EXPECT_EQ(prompt.find("31m"), std::string::npos) << prompt;
        EXPECT_EQ(prompt.find("44m"), std::string::npos) << prompt;
        ASSERT_TRUE(tmux->SendKey("z"));
    } else {
        // The editor failed, so its last words wait for a key.
        ASSERT_TRUE(tmux->WaitFor(" - any key -")) << tmux->Text();
        ASSERT_TRUE(tmux->SendKey("z"));
    }
    ASSERT_TRUE(tmux->WaitUntil([&](const std::string& screen) {
        return tmux->Format("#{alternate_on}") == "0" &&
               screen.find("bytes free") != std::string::npos &&
               screen.find("alternate screen") == std::string::npos &&
               screen.find("any key") == std::string::npos;
    })) << tmux->Text()
        << "alternate screen: " << tmux->Format("#{alternate_on}");
    EXPECT_EQ(Line(1), " directory of c:\\");
    EXPECT_TRUE(Line(2).starts_with(" " + program + " ")) << tmux->Text();
    EXPECT_TRUE(BarOnRow(2)) << tmux->TextWithColours();
    EXPECT_NE(tmux->LineWithColours(1).find("97m\x1b[44m directory"), std::string::npos)
        << tmux->LineWithColours(1);
    ASSERT_TRUE(tmux->SendKey("Escape"));
    EXPECT_EQ(tmux->WaitForExit(), 0);
    EXPECT_EQ(tmux->Format("#{alternate_on}"), "0");
    EXPECT_EQ(Line(1), " directory of c:\\") << tmux->Text();
}

INSTANTIATE_TEST_SUITE_P(Children, ChildLeftoversInTmux,
                         testing::Values(WreckingChild{"Execute", "x"}, WreckingChild{"Edit", "e"}),
                         [](const testing::TestParamInfo<WreckingChild>& info) {
                             return std::string(info.param.name);
                         });

// A key that ends the blank screen, and what it would do taken as a command.
struct EndingKey {
    const char* name;
    const char* key;
};
void PrintTo(const EndingKey& ending, std::ostream* out) { *out << ending.key; }

class BlankScreenInTmux : public ShellInTmux, public testing::WithParamInterface<EndingKey> {};

// The key that ends the blank screen is used up: afterwards the list is as
// before, and a Space tags the first file, so no earlier key has acted.
TEST_P(BlankScreenInTmux, KeyThatEndsTheBlankScreenIsNoCommand) {
    c.Write("a1", "");
    c.Write("b2", "");
    c.Write("c3", "");
    Start();
    ASSERT_TRUE(tmux->SendKey("b"));
    ASSERT_TRUE(tmux->WaitUntil(AllRowsEmpty)) << tmux->Text();
    EXPECT_EQ(tmux->Format("#{cursor_flag}"), "0");
    EXPECT_EQ(tmux->TextWithColours().find("44m"), std::string::npos) << tmux->TextWithColours();

    ASSERT_TRUE(tmux->SendKey(GetParam().key));
    ASSERT_TRUE(tmux->WaitFor("bytes free")) << tmux->Text();
    ASSERT_TRUE(tmux->SendKey("Space"));
    ASSERT_TRUE(tmux->WaitFor("\u25BA")) << tmux->Text();
    EXPECT_EQ(Line(1), " directory of c:\\");
    EXPECT_TRUE(Line(2).starts_with("\u25BAa1 ")) << tmux->Text();
    EXPECT_TRUE(Line(3).starts_with(" b2 ")) << tmux->Text();
    EXPECT_TRUE(Line(4).starts_with(" c3 ")) << tmux->Text();
    EXPECT_EQ(tmux->Text().find("Command Summery"), std::string::npos) << tmux->Text();
    EXPECT_TRUE(BarOnRow(3)) << tmux->TextWithColours();
    ASSERT_TRUE(tmux->SendKey("Escape"));
    EXPECT_EQ(tmux->WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, BlankScreenInTmux,
                         testing::Values(EndingKey{"HelpKey", "h"}, EndingKey{"Down", "Down"},
                                         EndingKey{"Space", "Space"}, EndingKey{"Escape", "Escape"}),
                         [](const testing::TestParamInfo<EndingKey>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
#endif
