/*
 * Checks three helpers of copying without running a session: the step from errno to the numbers
 * shown to users, the backslash added to a target, and the percentage on the status line. The
 * progress tests draw on a screen in memory and call ShowStatus first, since the percentage is
 * laid over the right end of that message.
 */
#include <cerrno>

#include <gtest/gtest.h>

#include "fileops/copy_one.h"
#include "fileops/copy_progress.h"
#include "fileops/dos_error.h"
#include "platform/scripted_keyboard.h"
#include "platform/screen.h"
#include "screen/screen_writer.h"

TEST(DosErrorNumber, LinuxCodesBecomeTheNumbersUsersKnow) {
    struct Case {
        int Errno;
        int Dos;
    };
    // Several codes share a number: ENOSPC, EDQUOT and EFBIG all give 61, the number a session
    // shows when the disk is full.
    const Case cases[] = {
        {0, 0},        {ENOENT, 53},    {ENOTDIR, 76},     {EMFILE, 78},       {ENFILE, 78},
        {EACCES, 75},  {EPERM, 75},     {EISDIR, 75},      {ETXTBSY, 75},      {EMLINK, 67},
        {ENOSPC, 61},  {EDQUOT, 61},    {EFBIG, 61},       {ENAMETOOLONG, 64}, {ENXIO, 68},
        {EROFS, 70},   {ENOMEDIUM, 71}, {EMEDIUMTYPE, 72}, {ENOLCK, 85},       {EIO, 57},
        {ENOMEM, 127}, {EXDEV, 127},
    };
    for (const Case& c : cases) EXPECT_EQ(DosErrorNumber(c.Errno), c.Dos) << "errno " << c.Errno;
}

TEST(AppendBackslash, OnlyWhenTheTargetEndsInNeitherBackslashNorColon) {
    struct Case {
        const char* Typed;
        const char* Result;
    };
    const Case cases[] = {
        {"a:", "a:"},
        {"c:\\temp\\", "c:\\temp\\"},
        {"c:\\temp", "c:\\temp\\"},
        {"out", "out\\"},
        {"\\", "\\"},
        {"..", "..\\"},
    };
    for (const Case& c : cases) {
        std::string target = c.Typed;
        AppendBackslash(target);
        EXPECT_EQ(target, c.Result);
        AppendBackslash(target);
        EXPECT_EQ(target, c.Result) << "a second call adds nothing";
    }
}

class CopyProgressTest : public ::testing::Test {
protected:
    // Con is built from Screen and Keyboard and must stay declared after them, as members are
    // constructed in this order.
    MemoryScreen Screen{25, 80};
    ScriptedKeyboard Keyboard;
    Console Con{Screen, Keyboard};
};

TEST_F(CopyProgressTest, ShowsTheShareAtTheRightEndAndKeepsTheMessage) {
    std::string message = "copying: big.dat to c:\\out\\big.dat";
    ShowStatus(Con, message);
    CopyProgress progress(Con);
    progress(ProgressThreshold / 2, ProgressThreshold);
    // The message keeps columns 1 to 75 and the share fills the last five.
    EXPECT_EQ(Screen.RowText(25), PadCut(message, 75) + "  50%");
    progress(ProgressThreshold, ProgressThreshold);
    EXPECT_EQ(Screen.RowText(25).substr(75), " 100%");
    EXPECT_EQ(Screen.RowText(25).substr(0, message.size()), message);
    EXPECT_EQ(Screen.At(25, 80).Attr, Con.NormalColour);
}

TEST_F(CopyProgressTest, SmallFilesShowNothing) {
    ShowStatus(Con, "copying: a to b");
    CopyProgress progress(Con);
    // The total decides, not the amount done: one under the threshold draws nothing.
    progress(10, ProgressThreshold - 1);
    EXPECT_EQ(Screen.RowText(25), PadCut("copying: a to b", 80));
}
