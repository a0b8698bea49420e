/*
 * Runs the program at EDIT_PATH with small shell scripts in place of editors, then compares what
 * the scripts recorded with what was passed in. The scripts and their records live on one scratch
 * drive per test, and the RECORDS variable tells a script where to write. A test has to install
 * its editors and create the work directory before it calls Edit. The last two tests start no
 * process and call the functions that build the editor's argument lists directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "companions/edit/editor_command.h"
#include "drive.h"
#include "run_program.h"

namespace {
using Args = std::vector<std::string>;

// Editors that write down the arguments they were given, one per line ending
// in a NUL, into a file named after themselves, and end with a status.
struct EditTest : ::testing::Test {
    Drive c{"C"};

    EditTest() { c.MakeDir("bin"); }
    std::string Editor(const std::string& name, int status = 0) {
        // A NUL can't occur inside an argument, so blanks, quotes and line breaks survive the
        // trip. The redirection creates the file even when there are no arguments, which keeps
        // "ran with none" apart from "never ran".
        c.Write("bin/" + name,
                "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$RECORDS/" + name +
                    ".args\"\nexit " + std::to_string(status) + "\n");
        c.SetMode("bin/" + name, 0755);
        return c.Path("bin/" + name);
    }
    // A program the shell would find if a name were ever run as a command.
    void Trap(const std::string& name) {
        c.Write("bin/" + name, "#!/bin/sh\ntouch \"$RECORDS/" + name + ".ran\"\n");
        c.SetMode("bin/" + name, 0755);
    }
    // The drive's bin comes first on PATH; `alone` leaves the system's out.
    ProgramRun Edit(const Args& args, Args env, bool alone = false) {
        env.push_back("RECORDS=" + c.Root());
        // With `alone` set, an editor installed on the machine can't be found, so only the test's
        // own scripts are candidates.
        env.push_back("PATH=" + c.Path("bin") + (alone ? "" : ":/usr/bin:/bin"));
        Args all{EDIT_PATH};
        all.insert(all.end(), args.begin(), args.end());
        return RunProgram(all, c.Path("work"), env);
    }
    // The arguments an editor recorded, or nothing when it never ran.
    std::optional<Args> Recorded(const std::string& name) {
        if (!c.Exists(name + ".args")) return std::nullopt;
        std::string text = c.Read(name + ".args");
        Args args;
        // Each NUL closes one argument, empty ones included: "a", NUL, NUL gives {"a", ""}.
        for (std::size_t start = 0, end; (end = text.find('\0', start)) != std::string::npos;
             start = end + 1)
            args.push_back(text.substr(start, end - start));
        return args;
    }
};

// Pasted into a shell line, "a b" would split in two, "it's" would leave a quote open and "x;touch
// pwned" would run a second command.
const Args ShellBait = {"readme.txt", "x;touch pwned", "$(reboot)", "`reboot`", "a b", "it's", "*",
                        "-n",         "\"q\""};

TEST_F(EditTest, NamesFullOfShellCharactersArriveExactly) {
    c.MakeDir("work");
    Trap("reboot");
    Trap("touch");
    std::string editor = Editor("ed1");
    // The quoted forms name the same program, so the quotes must be gone by the time it is
    // started.
    for (std::string setting :
         {editor, editor + " --wait", "'" + editor + "' --wait", "\"" + editor + "\""}) {
        SCOPED_TRACE(setting);
        ProgramRun run = Edit(ShellBait, {"EDITOR=" + setting});
        EXPECT_EQ(run.Status, 0) << run.Output;
        Args expected = ShellBait;
        if (setting.find("--wait") != std::string::npos) expected.insert(expected.begin(), "--wait");
        EXPECT_EQ(Recorded("ed1"), expected);
        EXPECT_FALSE(c.Exists("reboot.ran"));
        EXPECT_FALSE(c.Exists("touch.ran"));
        EXPECT_FALSE(c.Exists("work/pwned"));
    }
}

TEST_F(EditTest, VisualWinsOverEditorAndTheExitStatusComesBack) {
    c.MakeDir("work");
    // The two statuses differ so that the result tells which editor ran.
    ProgramRun run = Edit({"a.txt"}, {"VISUAL=" + Editor("visual", 7), "EDITOR=" + Editor("editor", 3)});
    EXPECT_EQ(run.Status, 7) << run.Output;
    EXPECT_EQ(Recorded("visual"), (Args{"a.txt"}));
    EXPECT_EQ(Recorded("editor"), std::nullopt);

    // An empty VISUAL counts as not set, so EDITOR is used.
    run = Edit({"a.txt"}, {"VISUAL=", "EDITOR=" + Editor("editor", 3)});
    EXPECT_EQ(run.Status, 3) << run.Output;
    EXPECT_EQ(Recorded("editor"), (Args{"a.txt"}));
}

TEST_F(EditTest, WithoutSettingsSensibleEditorThenVi) {
    c.MakeDir("work");
    Editor("vi");
    ProgramRun run = Edit({"a.txt"}, {}, true);
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(Recorded("vi"), (Args{"a.txt"}));
    // sensible-editor comes first when there is one.
    Editor("sensible-editor", 5);
    run = Edit({"b.txt"}, {}, true);
    EXPECT_EQ(run.Status, 5) << run.Output;
    EXPECT_EQ(Recorded("sensible-editor"), (Args{"b.txt"}));
    // A run of vi would have overwritten its record with b.txt. The old content shows that status
    // 5 from sensible-editor was returned without trying the next candidate.
    EXPECT_EQ(Recorded("vi"), (Args{"a.txt"}));
}

TEST_F(EditTest, AnEditorThatCannotStartIsSaid) {
    c.MakeDir("work");
    ProgramRun run = Edit({"a.txt"}, {"EDITOR=no-such-editor -w"});
    EXPECT_EQ(run.Status, 127);
    // The message names the program alone, without its -w.
    EXPECT_EQ(run.Output, "EDIT: cannot start no-such-editor: No such file or directory\n");
}

TEST(EditorCommand, TrailingEmptyArgumentsAreDropped) {
    const std::pair<Args, Args> cases[] = {
        {{"readme.txt", ""}, {"readme.txt"}},     {{"readme.txt", "", ""}, {"readme.txt"}},
        {{"", "readme.txt"}, {"", "readme.txt"}}, {{""}, {}},
        {{"a", "", "b"}, {"a", "", "b"}},
    };
    for (const auto& [given, kept] : cases) EXPECT_EQ(WithoutTrailingEmpty(given), kept);
}

TEST(EditorCommand, PlainWordsAreSplitShellSyntaxGoesToTheShell) {
    Args files{"a b.txt"};
    EXPECT_EQ(EditorCandidates("code  -w", "vim", files),
              (std::vector<Args>{{"code", "-w", "a b.txt"}}));
    EXPECT_EQ(EditorCandidates(nullptr, " vim ", files), (std::vector<Args>{{"vim", "a b.txt"}}));
    // A setting of nothing but blanks counts as none, which leaves the two fallbacks in the order
    // they are tried.
    EXPECT_EQ(EditorCandidates("  ", nullptr, files),
              (std::vector<Args>{{"sensible-editor", "a b.txt"}, {"vi", "a b.txt"}}));
    // The tilde needs a shell. The setting is passed again after the script to fill $0, so "$@"
    // starts at the first file and "a b.txt" is never parsed as shell text.
    EXPECT_EQ(EditorCandidates(nullptr, "emacs -nw ~/notes", files),
              (std::vector<Args>{
                  {"/bin/sh", "-c", "emacs -nw ~/notes \"$@\"", "emacs -nw ~/notes", "a b.txt"}}));
}
}  // namespace
