/*
 * Runs whole viewings of small files from scripted keys, then checks the screen, the logged status
 * messages and the keys left over. Each test writes its file and queues its keys before the viewer
 * starts, because the call returns only when the viewing has ended. The checks therefore see the
 * last screen, while the log still holds the messages passed on the way. A test that must act or
 * look in the middle of a viewing sets Trigger and Action on the keyboard beforehand.
 */
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "viewer_fixture.h"

namespace {

TEST_F(ViewerTest, ShowsTheFirstPageAndTheHelpLine) {
    drive.Write("f.txt", Lines(1, 100));
    keys.Type(Key::Esc);
    View();
    EXPECT_EQ(Row(1), Padded("line 1"));
    EXPECT_EQ(Row(24), Padded("line 24"));
    EXPECT_EQ(Row(25), Padded("f.txt" + HelpTail));
    EXPECT_EQ(screen.At(25, 1).Attr, 0x1F);
    EXPECT_FALSE(screen.CursorVisible());
    EXPECT_EQ(keys.Overruns(), 0);
}

TEST_F(ViewerTest, DrawsEverythingInItsOwnColourAndLayout) {
    MemoryScreen tall(50, 80);
    Console tallCon(tall, keys);
    drive.Write("f.txt", Lines(1, 100));
    keys.Type(Key::Esc);
    // View draws on the fixture's 25 rows, so the viewer is called directly here. The name differs
    // from the path in case, which tells which of the two the help line shows.
    ViewFile(tallCon, files, drive.Path("f.txt"), "F.TXT", 0x07, true);
    EXPECT_EQ(tall.RowText(49), Padded("line 49"));
    EXPECT_EQ(tall.RowText(50), Padded("F.TXT" + HelpTail));
    EXPECT_EQ(tall.At(50, 1).Attr, 0x07);
    EXPECT_EQ(tall.At(1, 1).Attr, 0x07);
}

TEST_F(ViewerTest, SpaceEnterAndPageDownPageAlike) {
    for (int key : {static_cast<int>(Key::Space), static_cast<int>(Key::Enter), Key::PgDn}) {
        drive.Write("f.txt", Lines(1, 100));
        Type({key, Key::Esc});
        View();
        EXPECT_EQ(Row(1), Padded("line 25")) << key;
        EXPECT_EQ(keys.Overruns(), 0) << key;
    }
}

TEST_F(ViewerTest, ELeavesAndHandsTheEditKeyOn) {
    for (int key : {'e', 'E'}) {
        drive.Write("f.txt", Lines(1, 10));
        Type({key});
        View();
        // A capital E comes out as the small letter too. Polling it also empties the queue for the
        // next round.
        EXPECT_EQ(keys.PollKey(), 'e') << "the command loop reads e next";
        EXPECT_EQ(keys.Overruns(), 0);
    }
}

TEST_F(ViewerTest, WhatCannotBeViewedReturnsAtOnce) {
    drive.MakeDir("dir");
    // A plain open for reading blocks on a FIFO until a writer comes, so the test would hang if
    // the viewer opened it that way.
    ASSERT_EQ(::mkfifo(drive.Path("fifo").c_str(), 0600), 0);
    for (const char* name : {"missing.txt", "dir", "fifo"}) {
        screen.Fill(1, 1, 25, 80, 'x', 0x07);
        Type({'l'});
        View(name);
        EXPECT_EQ(Row(1), std::string(80, 'x')) << name;
        EXPECT_EQ(Row(25), std::string(80, 'x')) << name;
        EXPECT_TRUE(log.empty()) << name;
        EXPECT_EQ(keys.PollKey(), 'l') << name << ": no key was read";
    }
}

TEST_F(ViewerTest, FindBringsTheMatchToTheTop) {
    drive.Write("f.txt", Lines(1, 50) + "the NEEDLE here\n" + Lines(52, 90));
    keys.Type('f');
    keys.Type("needle");
    Type({Key::Enter, Key::Esc});
    View();
    EXPECT_TRUE(Shown("find:"));
    EXPECT_TRUE(Shown("finding..."));
    EXPECT_EQ(Row(1), Padded("the NEEDLE here"));
    EXPECT_EQ(Row(25), Padded("f.txt" + HelpTail));
    EXPECT_FALSE(screen.CursorVisible());
}

// Typed in Cyrillic capitals, the find text finds the lower-case word: the
// line it is on comes to the top.
TEST_F(ViewerTest, FindTakesTextOfAnyScriptInEitherCase) {
    // The word here begins with U+043F and the typed one with its capital, U+041F; the other five
    // letters are the same in both.
    drive.Write("f.txt",
                Lines(1, 50) + "say \xd0\xbf\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82\n" + Lines(52, 90));
    keys.Type('f');
    for (char32_t c : std::u32string(U"\u041f\u0440\u0438\u0432\u0435\u0442"))
        keys.Type(Key::Unicode(c));
    Type({Key::Enter, 'l', Key::Esc});
    View();
    EXPECT_TRUE(Shown("finding..."));
    EXPECT_FALSE(Shown("not found"));
    EXPECT_TRUE(Shown("line:  51"));
}

TEST_F(ViewerTest, FindTakesTheFieldWhateverKeyEndsIt) {
    drive.Write("f.txt", Lines(1, 50) + "needle\n");
    keys.Type('F');
    keys.Type("needle");
    // The first Esc ends the field and the search still runs; the second leaves the viewer.
    Type({Key::Esc, Key::Esc});
    View();
    EXPECT_EQ(Row(1), Padded("needle"));
}

TEST_F(ViewerTest, FirstSearchSkipsByteOneAndNotFoundStartsOver) {
    drive.Write("f.txt", "word one\n" + Lines(2, 60) + "word two\n" + Lines(62, 120));
    keys.Type("fword");
    keys.Type(Key::Enter);
    keys.Type("a");  // nothing after the second: not found
    keys.Type("a");  // from the top again: the first byte now
    keys.Type(Key::Esc);
    View();
    EXPECT_TRUE(Shown("not found"));
    EXPECT_EQ(Row(1), Padded("word one"));
    EXPECT_EQ(keys.Overruns(), 0);
}

TEST_F(ViewerTest, FindAgainContinuesAfterTheLastMatch) {
    drive.Write("f.txt", Lines(1, 30) + "word a\n" + Lines(32, 60) + "word b\n" + Lines(62, 120));
    keys.Type("fword");
    Type({Key::Enter, 'a', Key::Esc});
    View();
    EXPECT_EQ(Row(1), Padded("word b"));
    EXPECT_FALSE(Shown("not found"));
}

TEST_F(ViewerTest, FindAgainFindsTheLastByteAndThenNothing) {
    drive.Write("f.txt", "abcxx");
    // Starts as true so that the check fails if the action does not run. The capital A sets the
    // second again apart from the first, and the action reads the log before that key is acted on.
    bool notFoundBeforeSecondAgain = true;
    keys.Trigger = 'A';
    keys.Action = [&] { notFoundBeforeSecondAgain = Shown("not found"); };
    keys.Type("fx");
    Type({Key::Enter, 'a', 'A', Key::Esc});  // a match on byte 4, then on byte 5, then none
    View();
    EXPECT_FALSE(notFoundBeforeSecondAgain) << "the search from the last byte finds it";
    EXPECT_TRUE(Shown("not found")) << "nothing lies after the last byte";
    EXPECT_EQ(keys.Overruns(), 0);
}

TEST_F(ViewerTest, PatternLongerThanTheFileIsNotFound) {
    drive.Write("f.txt", "abc");
    keys.Type("fabcdef");
    Type({Key::Enter, Key::Esc});
    View();
    EXPECT_TRUE(Shown("not found"));
}

TEST_F(ViewerTest, LineShowsTheTopLineNumberAlsoAtTheEnd) {
    drive.Write("f.txt", Lines(1, 100));
    Type({Key::Down, Key::Down, Key::Down, 'l', Key::End, 'L', Key::Esc});
    View();
    EXPECT_TRUE(Shown("line:  4"));
    EXPECT_TRUE(Shown("line:  78"));
}

TEST_F(ViewerTest, AKeyTypedBeforeTheFirstPageIsNotLost) {
    drive.Write("f.txt", Lines(1, 100));
    Type({'l', Key::Esc});
    View();
    EXPECT_TRUE(Shown("line:  1"));
}

TEST_F(ViewerTest, VanishedFileEndsTheSearchAndTheViewer) {
    drive.Write("f.txt", Lines(1, 100));
    std::string path = drive.Path("f.txt");
    keys.Trigger = 'a';
    keys.Action = [path] { ::unlink(path.c_str()); };
    // No Esc follows, so the viewer has to end by itself once the file is gone.
    Type({'a'});
    View();
    EXPECT_TRUE(Shown("file not found"));
    EXPECT_EQ(keys.Overruns(), 0) << "nothing waits for a key after the end";
}

TEST_F(ViewerTest, FileGoneBeforeItOpensReturnsWithoutWaiting) {
    drive.Write("f.txt", Lines(1, 100));
    std::string path = drive.Path("f.txt");
    // With a bookmark stored the viewer asks its question before it opens the file, which gives
    // the action a moment to remove it.
    ASSERT_EQ(StoreBookmark(files, path, 39), 0);
    keys.Trigger = 'y';
    keys.Action = [path] { ::unlink(path.c_str()); };
    Type({'y', 'z'});
    View();
    EXPECT_TRUE(Shown(" go to bookmark, (y/n)"));
    EXPECT_EQ(keys.PollKey(), 'z') << "no key was read after the failed open";
    EXPECT_EQ(keys.Overruns(), 0);
}

}  // namespace
