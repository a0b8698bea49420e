#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "viewer_fixture.h"

namespace {

void Downs(ScriptedKeyboard& keys, int times) {
    for (int i = 0; i < times; ++i) keys.Type(Key::Down);
}

// Digits at the start of a file are data, not a bookmark: viewing asks
// nothing about them and setting a bookmark leaves every byte as it was.
TEST_F(ViewerTest, ADataFileIsNeverWritten) {
    std::string content = "10000,20000\n" + Lines(2, 100);
    drive.Write("numbers.csv", content);
    // The leading 'n' would answer a bookmark question if one came, so a wrong question fails the
    // check below instead of putting the later keys out of step.
    Type({'n', Key::PgDn, 'b'});
    View("numbers.csv");
    EXPECT_FALSE(Shown(" go to bookmark, (y/n)"));
    EXPECT_TRUE(Shown("bookmark set, line:  24"));
    EXPECT_EQ(drive.Read("numbers.csv"), content);

    Type({'y', Key::Esc});
    View("numbers.csv");
    EXPECT_TRUE(Shown(" go to bookmark, (y/n)"));
    EXPECT_EQ(Row(1), Padded("line 25"));
    EXPECT_EQ(drive.Read("numbers.csv"), content);
    EXPECT_EQ(keys.Overruns(), 0);
}

TEST_F(ViewerTest, BookmarkRoundTrip) {
    std::string content = Lines(1, 200);
    drive.Write("f.txt", content);
    Downs(keys, 39);
    keys.Type('b');
    View();
    EXPECT_TRUE(Shown("bookmark set, line:  39"));
    EXPECT_EQ(drive.Read("f.txt"), content);
    EXPECT_EQ(keys.Overruns(), 0) << "the bookmark command ends the viewing";

    Type({'y', Key::Esc});
    View();
    EXPECT_TRUE(Shown(" go to bookmark, (y/n)"));
    EXPECT_TRUE(Shown(" one moment..."));
    EXPECT_EQ(Row(1), Padded("line 40"));
    EXPECT_EQ(keys.Overruns(), 0);
}

TEST_F(ViewerTest, AFileChangedSinceHasNoBookmark) {
    drive.Write("f.txt", Lines(1, 200));
    drive.Write("g.txt", Lines(1, 200));
    Downs(keys, 39);
    keys.Type('b');
    View();
    ASSERT_TRUE(Shown("bookmark set, line:  39"));
    drive.Write("f.txt", Lines(1, 201));
    // Esc is the one key queued here: a bookmark question would take it as its answer and leave no
    // key to end the viewing.
    keys.Type(Key::Esc);
    View();
    EXPECT_FALSE(Shown(" go to bookmark, (y/n)"));
    EXPECT_EQ(Row(1), Padded("line 1"));
    keys.Type(Key::Esc);
    View("g.txt");
    EXPECT_FALSE(Shown(" go to bookmark, (y/n)")) << "another file of the same text";
    EXPECT_EQ(keys.Overruns(), 0);
}

TEST_F(ViewerTest, DecliningTheBookmarkThenGoingThere) {
    drive.Write("f.txt", Lines(1, 200));
    ASSERT_EQ(StoreBookmark(files, drive.Path("f.txt"), 39), 0);
    Type({'n', 'l', 'g', 'l', Key::Esc});
    View();
    EXPECT_TRUE(Shown(" go to bookmark, (y/n)"));
    EXPECT_EQ(Row(1), Padded("line 40"));
    EXPECT_TRUE(Shown("line:  1"));
    EXPECT_TRUE(Shown("line:  40"));
}

TEST_F(ViewerTest, EscAnswersNoToTheBookmark) {
    drive.Write("f.txt", Lines(1, 200));
    ASSERT_EQ(StoreBookmark(files, drive.Path("f.txt"), 39), 0);
    // The first Esc answers the question, the second ends the viewing.
    Type({Key::Esc, Key::Esc});
    View();
    EXPECT_TRUE(Shown(" go to bookmark, (y/n)"));
    EXPECT_EQ(Row(1), Padded("line 1"));
}

TEST_F(ViewerTest, BookmarkOnTheFirstLineIsZeroAndAsksNothingNextTime) {
    drive.Write("f.txt", Lines(1, 50));
    ASSERT_EQ(StoreBookmark(files, drive.Path("f.txt"), 20), 0);
    Type({'n', 'b'});
    View();
    EXPECT_TRUE(Shown("bookmark set, line:  0"));
    keys.Type(Key::Esc);
    View();
    EXPECT_FALSE(Shown(" go to bookmark, (y/n)"));
}

TEST_F(ViewerTest, ABookmarkOfSixDigitsIsKept) {
    std::string content = Lines(1, 100030);
    drive.Write("f.txt", content);
    Type({Key::End, 'b'});
    View();
    EXPECT_TRUE(Shown("bookmark set, line:  100007"));
    EXPECT_EQ(drive.Read("f.txt"), content);
    Type({'y', Key::Esc});
    View();
    EXPECT_EQ(Row(1), Padded("line 100008"));
}

TEST_F(ViewerTest, GoToBookmarkWithoutOneShowsTheEnd) {
    drive.Write("f.txt", "12345 text\n" + Lines(2, 300));
    Type({'g', Key::Esc});
    View();
    EXPECT_FALSE(Shown(" go to bookmark, (y/n)"));
    EXPECT_EQ(Row(1), Padded("line 300"));
}

// The file is only read, so one that may not be written has its bookmark too.
TEST_F(ViewerTest, AReadOnlyFileKeepsABookmarkAndStaysAsItWas) {
    std::string content = Lines(1, 100);
    drive.Write("f.txt", content);
    ASSERT_EQ(::chmod(drive.Path("f.txt").c_str(), 0444), 0);
    Downs(keys, 10);
    // Keys for both viewings: 'b' ends the first, 'y' and Esc serve the second.
    Type({'b', 'y', Key::Esc});
    View();
    View();
    EXPECT_TRUE(Shown(" go to bookmark, (y/n)"));
    EXPECT_EQ(Row(1), Padded("line 11"));
    EXPECT_EQ(drive.Read("f.txt"), content);
}

TEST_F(ViewerTest, ABookmarkThatCannotBeKeptIsSaidSo) {
    drive.Write("f.txt", Lines(1, 100));
    // A file where the state directory would have to be.
    state.Dir().Write("state", "");
    Downs(keys, 10);
    keys.Type('b');
    View();
    EXPECT_TRUE(Shown("bookmark set, line:  10"));
    EXPECT_TRUE(Shown("bookmark not stored: not a directory"));
    EXPECT_EQ(keys.Overruns(), 0);
}

}  // namespace
