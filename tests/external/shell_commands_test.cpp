/*
 * Checks two commands that take the list off the screen: "o" hands the terminal to the
 * interpreter, while "b" blanks the screen without a hand-over. Both must bring the list back,
 * which the tests read from the drawn rows after the scripted keys.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/key_codes.h"
#include "session.h"

namespace {
// An interpreter that, started interactively, makes a file and leaves.
std::string FileMakingInterpreter(Drive& c) {
    // Given arguments it makes nothing, so the file also proves that the shell was started without
    // them.
    c.Write("bin/shell", "#!/bin/sh\n[ $# -eq 0 ] && echo made > shellmade\n");
    std::string path = c.Path("bin/shell");
    ::chmod(path.c_str(), 0755);
    return path;
}

TEST(ShellCommand, HandsTheTerminalOverAndListsWhatTheShellMade) {
    Drive c;
    c.Write("a.txt", "");
    c.Write("b.txt", "");
    Session s(c, Keys({Key::Down, "o", Key::Esc}));
    s.Shell.Settings.Comspec = FileMakingInterpreter(c);
    s.Run();
    EXPECT_EQ(s.Screen.HandOvers, 1);
    EXPECT_EQ(s.Screen.TakeBacks, 1);
    EXPECT_EQ(c.Read("shellmade"), "made\n");
    EXPECT_EQ(s.Row(4).substr(0, 10), " shellmade");
    // The highlight is still on b.txt, though the list has grown.
    EXPECT_EQ(s.App.List.CursorIndex, 2);
    EXPECT_EQ(s.Row(1).substr(0, 17), " directory of c:\\");
    // Esc follows "o" directly: a wait for a key after the shell would have swallowed it.
    EXPECT_EQ(s.Keyboard.Overruns(), 0);
}

TEST(ShellCommand, ABrokenInterpreterStillRedrawsTheList) {
    Drive c;
    c.Write("a.txt", "");
    Session s(c, Keys({"O", Key::Esc}));
    s.Shell.Settings.Comspec = c.Path("no-such-shell");
    s.Run();
    EXPECT_EQ(s.Screen.TakeBacks, 1);
    EXPECT_EQ(s.Row(2).substr(0, 6), " a.txt");
}

TEST(BlankScreen, StaysBlackUntilAKeyThatIsNoCommand) {
    Drive c;
    c.Write("a.txt", "");
    Session s(c, Keys({"b", Snap, "h", Snap, Key::Esc}));
    s.Run();
    const ScreenShot& blank = s.Shot(0);
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(blank.Row(row), std::string(80, ' ')) << row;
        // ASSERT stops at the first wrong cell, where EXPECT could report 2000 of them.
        for (int column = 1; column <= 80; ++column) ASSERT_EQ(blank.Attr(row, column), 0x07);
    }
    EXPECT_FALSE(blank.CursorVisible);
    // "h" only woke the screen; it must not also act as the help command.
    EXPECT_FALSE(s.App.Loop.HelpShown);
    EXPECT_EQ(s.Shot(1).Row(2).substr(0, 6), " a.txt");
    EXPECT_EQ(s.Shot(1).Attr(1, 1), 0x1F);
    EXPECT_EQ(s.Screen.HandOvers, 0);
    EXPECT_EQ(s.Keyboard.Overruns(), 0);
}
}  // namespace
