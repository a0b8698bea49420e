#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "viewer_fixture.h"

namespace {

// A file that starts with an empty field as its first line, then "line 2" on.
std::string FieldFile(int lines) { return "     \n" + Lines(2, lines); }

void Downs(ScriptedKeyboard& keys, int times) {
    for (int i = 0; i < times; ++i) keys.Type(Key::Down);
}

TEST_F(ViewerTest, BookmarkRoundTrip) {
    std::string content = FieldFile(200);
    drive.Write("f.txt", content);
    Downs(keys, 39);
    keys.Type('b');
    View();
    EXPECT_TRUE(Shown("bookmark set, line:  39"));
    EXPECT_EQ(drive.Read("f.txt"), "39   " + content.substr(5)) << "only the field changed";
    EXPECT_EQ(keys.Overruns(), 0) << "the bookmark command ends the viewing";

    Type({'y', Key::Esc});
    View();
    EXPECT_TRUE(Shown(" go to bookmark, (y/n)"));
    EXPECT_TRUE(Shown(" one moment..."));
    EXPECT_EQ(Row(1), Padded("line 40"));
    EXPECT_EQ(keys.Overruns(), 0);
}

TEST_F(ViewerTest, DecliningTheBookmarkThenGoingThere) {
    drive.Write("f.txt", "39   \n" + Lines(2, 200));
    Type({'n', 'l', 'g', 'l', Key::Esc});
    View();
    EXPECT_EQ(Row(1), Padded("line 40"));
    EXPECT_TRUE(Shown("line:  1"));
    EXPECT_TRUE(Shown("line:  40"));
}

TEST_F(ViewerTest, EscAnswersNoToTheBookmark) {
    drive.Write("f.txt", "39   \n" + Lines(2, 200));
    Type({Key::Esc, Key::Esc});
    View();
    EXPECT_TRUE(Shown(" go to bookmark, (y/n)"));
    EXPECT_EQ(Row(1), Padded("39"));
}

TEST_F(ViewerTest, BookmarkOnTheFirstLineIsZeroAndAsksNothingNextTime) {
    drive.Write("f.txt", FieldFile(50));
    keys.Type('b');
    View();
    EXPECT_TRUE(Shown("bookmark set, line:  0"));
    EXPECT_EQ(drive.Read("f.txt").substr(0, 6), "0    \n");
    keys.Type(Key::Esc);
    View();
    EXPECT_FALSE(Shown(" go to bookmark, (y/n)"));
}

TEST_F(ViewerTest, NoBookmarkIsWrittenIntoOrdinaryText) {
    std::string content = "hello world\n" + Lines(2, 100);
    drive.Write("f.txt", content);
    Downs(keys, 10);
    keys.Type('b');
    View();
    EXPECT_TRUE(Shown("bookmark not stored: the file has no bookmark field"));
    EXPECT_EQ(drive.Read("f.txt"), content);
}

TEST_F(ViewerTest, NoBookmarkIsWrittenIntoAFileShorterThanTheField) {
    drive.Write("f.txt", "12");
    Type({'b'});
    View();
    EXPECT_FALSE(Shown(" go to bookmark, (y/n)"));
    EXPECT_TRUE(Shown("bookmark not stored: the file has no bookmark field"));
    EXPECT_EQ(drive.Read("f.txt"), "12");
}

TEST_F(ViewerTest, ABookmarkOfSixDigitsIsNotWritten) {
    std::string content = FieldFile(100030);
    drive.Write("f.txt", content);
    Type({Key::End, 'b'});
    View();
    EXPECT_TRUE(Shown("bookmark set, line:  100007"));
    EXPECT_TRUE(Shown("bookmark not stored: line number too large"));
    EXPECT_EQ(drive.Read("f.txt"), content);
}

TEST_F(ViewerTest, GoToBookmarkWithoutDigitsShowsTheEnd) {
    drive.Write("f.txt", "plain text\n" + Lines(2, 300));
    Type({'g', Key::Esc});
    View();
    EXPECT_EQ(Row(1), Padded("line 300"));
}

TEST_F(ViewerTest, AReadOnlyFileIsNotAskedAboutNorWritten) {
    std::string content = "39   \n" + Lines(2, 100);
    drive.Write("f.txt", content);
    ASSERT_EQ(::chmod(drive.Path("f.txt").c_str(), 0444), 0);
    Type({'b'});
    View();
    EXPECT_FALSE(Shown(" go to bookmark, (y/n)"));
    EXPECT_EQ(drive.Read("f.txt"), content);
}

}  // namespace
