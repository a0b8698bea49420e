/*
 * Plays scripted keys over temporary drives and checks how the list starts other programs: the
 * editor, with its setup, and the execute command. Small shell scripts take the place of those
 * programs and leave files behind, so a test reads the files after Run to learn whether a program
 * ran and with which arguments. The screen's counts of hand-overs and take-backs tell whether the
 * terminal was given away.
 */
#include <gtest/gtest.h>

#include "platform/key_codes.h"
#include "session.h"

namespace {
// The editor the default settings name, first on PATH: notes its arguments.
void RecordingEditor(Session& s, Drive& c) {
    // Each argument gets brackets of its own, so a name split in two would show as two pairs.
    // Appending keeps the earlier runs of the same session.
    c.WriteScript("companions/EDIT",
                  "for a in \"$@\"; do printf '[%s]' \"$a\"; done >> \"$(dirname \"$0\")/edited\"\n");
    s.Shell.Settings.PathPrefix = c.Path("companions");
}

TEST(EditCommand, RunsTheEditorOnTheFileWithTheLineAsWritten) {
    Drive c;
    c.Write("readme.txt", "text");
    Session s(c, Keys({"e", Key::Esc}));
    s.RecordCommandLines(c);
    RecordingEditor(s, c);
    s.Run();
    // The line is editor, file, switches; with no switches set, the blank after the file remains.
    EXPECT_EQ(c.Read("bin/lines"), "EDIT readme.txt \n");
    EXPECT_EQ(c.Read("companions/edited"), "[readme.txt]");
    EXPECT_TRUE(s.StatusShown("editing: readme.txt..."));
    EXPECT_EQ(s.Screen.TakeBacks, 1);
}

TEST(EditCommand, ANameFullOfShellCharactersIsEditedAsAName) {
    Drive c;
    for (const char* name : {"x;touch pwned", "$(touch pwned)", "-n"}) c.Write(name, "");
    // The three files, in their listed order, each edited in turn.
    Session s(c, Keys({"e", Key::Down, "e", Key::Down, "e", Key::Esc}));
    RecordingEditor(s, c);
    s.Run();
    std::string edited = c.Read("companions/edited");
    // The "./" keeps an editor from reading "-n" as an option.
    for (const char* expected : {"[$(touch pwned)]", "[./-n]", "[x;touch pwned]"})
        EXPECT_NE(edited.find(expected), std::string::npos) << edited;
    EXPECT_FALSE(c.Exists("pwned"));
}

TEST(EditCommand, ProgramFilesAreNotEdited) {
    Drive c;
    c.Write("setup.exe", "");
    Session s(c, Keys({"e", Key::Esc}));
    RecordingEditor(s, c);
    s.Run();
    EXPECT_TRUE(s.StatusShown("can't edit exe..."));
    // The refusal comes before the terminal is handed over.
    EXPECT_EQ(s.Screen.HandOvers, 0);
    EXPECT_FALSE(c.Exists("companions/edited"));
}

TEST(EditorSetup, TheTypedSettingsAreUsedByTheNextEdit) {
    Drive c;
    c.Write("a.txt", "");
    // printf repeats its format for each argument, so the file and the switch arrive as
    // "a.txt|-q|", in that order.
    c.WriteScript("bin/myed", "printf '%s|' \"$@\" > \"$(dirname \"$0\")/edited\"\n");
    Session s(c, Keys({Key::CtrlE, "bin/myed", Key::Enter, "-q", Key::Enter, "e", Key::Esc}));
    s.Run();
    EXPECT_EQ(s.App.Editor.EditorName, "bin/myed");
    EXPECT_EQ(s.App.Editor.EditorSwitches, "-q");
    EXPECT_EQ(c.Read("bin/edited"), "a.txt|-q|");
}

TEST(EditorSetup, SavesBothSettingsInTheDrivesFileAtOnce) {
    struct Case {
        std::vector<int> keys;
        const char* firstLine;
    };
    // The first line is name, comma, switches. Esc at both prompts leaves both empty and still
    // saves; the third Esc ends the session.
    const Case cases[] = {
        {Keys({Key::CtrlE, "vi", Key::Enter, Key::Enter, Key::Esc}), "vi,\r\n"},
        {Keys({Key::CtrlE, Key::Esc, Key::Esc, Key::Esc}), ",\r\n"},
    };
    for (const Case& k : cases) {
        Drive c;
        c.Write("a.txt", "");
        Session s(c, k.keys);
        s.Run();
        EXPECT_TRUE(c.Read("TROV.CFG").starts_with(k.firstLine)) << c.Read("TROV.CFG");
        EXPECT_EQ(s.Keyboard.Overruns(), 0);
    }
}

struct ExecuteCase {
    const char* name;
    bool executeBit;
    bool runs;
};

TEST(ExecuteCommand, RunsProgramsAndBatchFilesOnlyThenWaitsForAKey) {
    // go.bat runs by its extension without the execute bit, tool by its execute bit without an
    // extension; readme.txt has neither.
    const ExecuteCase cases[] = {
        {"go.bat", false, true},
        {"tool", true, true},
        {"readme.txt", false, false},
    };
    for (const ExecuteCase& k : cases) {
        Drive c;
        c.Write(k.name, "echo ran > ran.txt\n");
        if (k.executeBit) ::chmod(c.Path(k.name).c_str(), 0755);
        Session s(c, Keys({"x", Snap, "q", Key::Esc}));
        s.Run();
        EXPECT_EQ(c.Exists("ran.txt"), k.runs) << k.name;
        EXPECT_EQ(s.Screen.HandOvers > 0, k.runs) << k.name;
        if (!k.runs) continue;
        EXPECT_TRUE(s.StatusShown(std::string("executing ") + k.name + "...")) << k.name;
        // The key after " - any key -" is taken there, not as a command.
        EXPECT_EQ(s.Keyboard.Overruns(), 0) << k.name;
        // The list is read again after the run: ran.txt sorts after go.bat, on row 3, but before
        // tool, on row 2.
        EXPECT_TRUE(s.Row(2).starts_with(" ran.txt") || s.Row(3).starts_with(" ran.txt")) << k.name;
    }
}
}  // namespace
