/*
 * Starts the program with a file name in the command tail and checks that the viewer opens that
 * file directly. The single Esc in the script closes the viewer and ends the program with it, and
 * the file list is still empty then.
 */
#include <gtest/gtest.h>

#include "platform/key_codes.h"
#include "session.h"

namespace {
// The status line is the listed name plus these 68 characters; the longest name below,
// "averylo~.mar" with 12, just fills the 80 columns.
const std::string HelpTail = " (f)ind, (a)gain, (b)ookmark, (g)oto bookmark, (l)ine, (e)dit, (esc)";
}  // namespace

// The name on the command line is found as any typed path is, and the viewer
// shows the real file under its listed name.
TEST(StartUp, NamedFileIsFoundInAnyCaseAndSpelling) {
    struct Case {
        const char* tail;
        const char* shown;
        const char* firstLine;
    };
    // Covers letter case, both slashes, a drive with and without a backslash, "..", a second
    // drive, and a long name that is listed in a short form.
    const Case cases[] = {
        {"Readme.TXT", "readme.txt", "the readme"},
        {"readme.txt", "readme.txt", "the readme"},
        {"README.TXT", "readme.txt", "the readme"},
        {"README.TXT /b", "readme.txt", "the readme"},
        {"sub\\z2.txt", "z2.txt", "in sub"},
        {"SUB/Z2.TXT", "z2.txt", "in sub"},
        {"c:\\a.txt", "a.txt", "at the root"},
        {"C:A.TXT", "a.txt", "at the root"},
        {"c:\\sub\\..\\Sub\\Z2.txt", "z2.txt", "in sub"},
        {"d:\\notes.txt", "notes.txt", "on d"},
        {"averylongname.markdown", "averylo~.mar", "long"},
    };
    for (const Case& k : cases) {
        Drive c("C"), d("D");
        c.Write("Readme.TXT", "the readme\n");
        c.Write("Sub/z2.txt", "in sub\n");
        c.Write("a.txt", "at the root\n");
        c.Write("AveryLongName.markdown", "long\n");
        d.Write("NOTES.TXT", "on d\n");
        Session s({&c, &d}, Keys({Key::Esc}), k.tail);
        s.Run();
        EXPECT_TRUE(s.StatusShown((k.shown + HelpTail).substr(0, 80))) << k.tail;
        EXPECT_EQ(s.RowText(1).substr(0, std::string(k.firstLine).size()), k.firstLine) << k.tail;
        EXPECT_EQ(s.App.List.CurrentFile, k.shown) << k.tail;
        EXPECT_EQ(s.Keyboard.Overruns(), 0) << k.tail;
        EXPECT_EQ(s.App.List.FileCount(), 0) << "the file manager does not start: " << k.tail;
    }
}
