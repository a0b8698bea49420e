#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/key_codes.h"
#include "session.h"

namespace {
// The editor the default settings name, first on PATH: notes its arguments.
void RecordingEditor(Session& s, Drive& c) {
    c.WriteScript("companions/EDIT",
                  "for a in \"$@\"; do printf '[%s]' \"$a\"; done >> \"$(dirname \"$0\")/edited\"\n");
    s.Shell.Settings.PathPrefix = c.Path("companions");
}

// Only the extension of the name on disk makes a program: text that merely
// holds ".bat" or ".com" somewhere is text.
TEST(ExecuteCommand, OnlyTheExtensionMakesABatchFileOrProgram) {
    struct Case {
        const char* name;
        bool handedOver;
    } cases[] = {
        {"go.bat", true},
        {"GO.BAT", true},
        {"tool.com", true},
        {"setup.Exe", true},
        {"my.battery.txt", false},
        {"notes.batch", false},
        {"my.computer.txt", false},
        {"old.exe.txt", false},
        {"bat", false},
        {".bat", false},
    };
    for (const Case& k : cases) {
        Drive c;
        c.Write(k.name, "echo ran > ran.txt\n");
        Session s(c, Keys({"x", "q", Key::Esc}));
        s.Run();
        EXPECT_EQ(s.Screen.HandOvers > 0, k.handedOver) << k.name;
        EXPECT_EQ(s.StatusShown(std::string("executing ") + s.App.List.CurrentFile + "..."),
                  k.handedOver)
            << k.name;
        if (!k.handedOver) {
            EXPECT_FALSE(c.Exists("ran.txt")) << k.name;
        }
    }
}

TEST(EditCommand, OnlyTheExtensionMakesAProgramThatIsNotEdited) {
    struct Case {
        const char* name;
        bool refused;
    } cases[] = {
        {"setup.exe", true},        {"SETUP.EXE", true},   {"tool.Com", true},
        {"my.computer.txt", false}, {"my.exe.txt", false}, {"go.bat", false},
        {"notes.comments", false},
    };
    for (const Case& k : cases) {
        Drive c;
        c.Write(k.name, "");
        Session s(c, Keys({"e", Key::Esc}));
        RecordingEditor(s, c);
        s.Run();
        EXPECT_EQ(s.StatusShown("can't edit exe..."), k.refused) << k.name;
        EXPECT_EQ(c.Exists("companions/edited"), !k.refused) << k.name;
        if (!k.refused) {
            EXPECT_EQ(c.Read("companions/edited"), std::string("[") + k.name + "]");
        }
    }
}

// Saved empty, the editor name still starts the default editor: a command
// line that began with the file would execute it.
TEST(EditCommand, AnEmptyEditorNameStartsTheDefaultEditor) {
    Drive c;
    c.WriteScript("-dash.sh", "echo ran > ran.txt\n");
    Session s(c, Keys({Key::CtrlE, Key::Esc, Key::Esc, "e", Key::Esc}));
    s.RecordCommandLines(c);
    RecordingEditor(s, c);
    s.Run();
    EXPECT_FALSE(c.Exists("ran.txt")) << "the file was executed";
    EXPECT_EQ(c.Read("companions/edited"), "[./-dash.sh]");
    EXPECT_EQ(c.Read("bin/lines"), "EDIT ./-dash.sh \n");
    EXPECT_EQ(s.App.Editor.EditorName, "");
    EXPECT_TRUE(c.Read("TROV.CFG").starts_with(",\r\n")) << "still saved empty";
}

}  // namespace
