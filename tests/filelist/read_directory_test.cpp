/*
 * Sets up small real directories on a test drive, reads them with ReadDirectory and compares the
 * resulting list, header line and status messages with fixed texts. The files have to be there
 * before the reading. Tests that first change directory or paint the screen build the session
 * themselves instead of going through the fixture's shortcut. Two further tests check HeaderText
 * alone, with a table of headers, widths and shortened results.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

#include "filelist/read_directory.h"
#include "filelist/entry_format.h"
#include "platform/key_codes.h"
#include "platform/shown_text.h"
#include "screen/screen_writer.h"
#include "session.h"

namespace {

// ReadDirectory alone on a drive, without the command loop.
struct ReadDirectoryTest : ::testing::Test {
    // Declared before the session that is built on it, so it is destroyed after it.
    Drive c{"C"};
    std::unique_ptr<Session> s;

    // Builds a new session with no keys to play and reads the drive's root once. The reference
    // returned points into `s`, so it ends when a test replaces the session.
    Trov& Read() {
        s = std::make_unique<Session>(c, std::vector<int>{});
        s->App.Con.NormalColour = 0x1F;
        ReadDirectory(s->App);
        return s->App;
    }
    // Needs a session to exist already; `s` is null until a test or Read() makes one.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : s->App.List.FileList) names.push_back(EntryName(e));
        return names;
    }
};

}  // namespace

TEST_F(ReadDirectoryTest, EntriesSortedAndFormatted) {
    for (const char* name : {"AB", "a1", "A.BAT", "A", "zz.txt"}) c.Write(name, "xx");
    c.Touch("A", "1992-06-30 14:05:31");
    Trov& app = Read();
    // The order comes from the upper-case names padded with blanks: a blank sorts before '.', '.'
    // before '1', and '1' before 'B'.
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "a.bat", "a1", "ab", "zz.txt"}));
    EXPECT_EQ(EntryRow(app.List.FileList[0]), " a              2        14:05 06-30-92 ---a");
    EXPECT_EQ(app.List.FileList[0].RealName, "A");
    EXPECT_EQ(app.List.FileList[2].RealName, "a1");
    EXPECT_EQ(app.List.FileCount(), 5);
    EXPECT_FALSE(app.List.NoFiles);
}

// The upper-case key shows in the place of "_a.txt": '_' lies after 'B' but before 'b', so a
// lower-case key would put it ahead of "b.txt".
TEST_F(ReadDirectoryTest, EqualShownNamesGoByRealNameAndTheKeyIsUpperCase) {
    // Made out of order, so the order the directory lists them in is not the answer.
    for (const char* name :
         {"b.txt", "averylong-b.markdown", "_a.txt", "averylong-c.markdown", "averylong-a.markdown"})
        c.Write(name, "");
    Trov& app = Read();
    std::vector<std::string> shown, real;
    for (const FileEntry& e : app.List.FileList) {
        shown.push_back(EntryName(e));
        real.push_back(e.RealName);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"averylo~.mar", "averylo~.mar", "averylo~.mar", "b.txt",
                                               "_a.txt"}));
    EXPECT_EQ(real, (std::vector<std::string>{"averylong-a.markdown", "averylong-b.markdown",
                                              "averylong-c.markdown", "b.txt", "_a.txt"}));
}

TEST_F(ReadDirectoryTest, LongAndNonAsciiNamesKeepTheirRealNames) {
    c.Write("averylongname.markdown", "");
    c.Write("caf\xc3\xa9.txt", "");
    Trov& app = Read();
    ASSERT_EQ(app.List.FileCount(), 2);
    EXPECT_EQ(EntryRow(app.List.FileList[0]).substr(1, 12), "averylo~.mar");
    EXPECT_EQ(app.List.FileList[0].RealName, "averylongname.markdown");
    // The two UTF-8 bytes of é become the single code page 437 byte 0x82, so the shown name is
    // eight bytes long and four blanks fill it up to twelve.
    EXPECT_EQ(EntryRow(app.List.FileList[1]).substr(1, 12), "caf\x82.txt    ");
    EXPECT_EQ(app.List.FileList[1].RealName, "caf\xc3\xa9.txt");
}

TEST_F(ReadDirectoryTest, HeaderAndSummary) {
    c.Write("small", std::string(100, 'x'));
    c.Write("unit", std::string(2048, 'x'));
    c.MakeDir("Sub/Dir");
    c.Write("Sub/Dir/hidden", "");
    s = std::make_unique<Session>(c, std::vector<int>{});
    ASSERT_EQ(s->Files.ChangeDirectory("sub\\dir"), 0);
    ReadDirectory(s->App);
    // The path was typed in lower case, yet CurrentDir has the case found on disk, while the
    // header is lower case throughout.
    EXPECT_EQ(s->App.List.CurrentDir, "C:\\Sub\\Dir");
    EXPECT_EQ(s->App.List.HeaderLine, " directory of c:\\sub\\dir");
    EXPECT_EQ(s->RowText(1), PadCut(" directory of c:\\sub\\dir", 80));
    EXPECT_EQ(s->StatusLog.front(), "reading directory...");
    EXPECT_TRUE(s->StatusLog.back().starts_with(" 1 file(s), 0 bytes, 2,048 bytes on disk, "));

    ASSERT_EQ(s->Files.ChangeDirectory("\\"), 0);
    ReadDirectory(s->App);
    EXPECT_EQ(s->App.List.PreviousDir, "C:\\Sub\\Dir");
    // Space on disk is size / 2048 * 2048 + 2048 for each file: 100 bytes take 2,048 and exactly
    // 2,048 bytes take 4,096, together 6,144. The directory Sub is not counted.
    EXPECT_TRUE(s->StatusLog.back().starts_with(" 2 file(s), 2,148 bytes, 6,144 bytes on disk, "))
        << s->StatusLog.back();
    EXPECT_TRUE(s->StatusLog.back().ends_with(" bytes free"));
    // Reading the same directory again makes the previous directory equal to the current one.
    ReadDirectory(s->App);
    EXPECT_EQ(s->App.List.PreviousDir, s->App.List.CurrentDir);
}

TEST_F(ReadDirectoryTest, NoFilesPicture) {
    c.MakeDir("only-a-directory");
    s = std::make_unique<Session>(c, std::vector<int>{});
    // Painted with '#' beforehand, so that the rows below show exactly which columns the reading
    // overwrites: 1 to 46 in rows 2 and 3, and the whole of row 25.
    s->Screen.Fill(1, 1, 25, 80, '#', 0x07);
    ReadDirectory(s->App);
    EXPECT_TRUE(s->App.List.NoFiles);
    EXPECT_EQ(s->App.List.FileCount(), 0);
    EXPECT_EQ(s->RowText(2).substr(0, 47), " no files" + std::string(37, ' ') + "#");
    EXPECT_EQ(s->RowText(3).substr(0, 47), std::string(46, ' ') + "#");
    EXPECT_EQ(s->RowText(25), std::string(80, ' '));
    // An empty list brings no summary, so the opening message is still the last one.
    EXPECT_EQ(s->StatusLog.back(), "reading directory...");
}

TEST_F(ReadDirectoryTest, UnreadableDirectoryHasNoFiles) {
    c.Write("locked/a", "1");
    c.Write("gone/a", "1");
    s = std::make_unique<Session>(c, std::vector<int>{});
    // Root lists every directory; scripts/test-unprivileged runs this part as nobody.
    if (::geteuid() != 0) {
        c.SetMode("locked", 0111);  // may be entered, not listed
        ASSERT_EQ(s->Files.ChangeDirectory("locked"), 0);
        ReadDirectory(s->App);
        EXPECT_TRUE(s->App.List.NoFiles);
    }
    // A directory removed under our feet reads as empty too, also for root.
    ASSERT_EQ(s->Files.ChangeDirectory("\\gone"), 0);
    // Removed only after the change into it, which needs the directory to exist.
    std::filesystem::remove_all(c.Path("gone"));
    ReadDirectory(s->App);
    EXPECT_TRUE(s->App.List.NoFiles);
    EXPECT_EQ(s->App.List.FileCount(), 0);
}

TEST_F(ReadDirectoryTest, HiddenReadOnlyAndSystemFilesAreListed) {
    c.Write(".hidden", "");
    c.SetMode(".hidden", 0444);
    ASSERT_EQ(::mkfifo(c.Path("pipe").c_str(), 0644), 0);
    Trov& app = Read();
    ASSERT_EQ(app.List.FileCount(), 2);
    // The attribute letters start at offset 40 of the row. Mode 0444 gives 'r' and the leading dot
    // gives 'h'; the fifo below gets 's'.
    EXPECT_EQ(EntryRow(app.List.FileList[0]).substr(40), "rh-a");
    EXPECT_EQ(EntryRow(app.List.FileList[1]).substr(40, 3), "--s");
}

TEST_F(ReadDirectoryTest, ManyFilesAreCountedPastSixteenBits) {
    // More than 32767, the largest signed 16-bit number. At 2,048 bytes for each empty file the
    // space on disk is 33000 * 2048 = 67,584,000.
    constexpr int count = 33000;
    for (int i = 0; i < count; ++i) {
        std::FILE* f = std::fopen(c.Path("f" + std::to_string(i)).c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    Trov& app = Read();
    EXPECT_EQ(app.List.FileCount(), count);
    EXPECT_TRUE(s->StatusLog.back().starts_with(" 33000 file(s), 0 bytes, 67,584,000 bytes on disk"));
}

// A header too long for its row keeps the drive and the end of the path,
// from a backslash where one is in reach; one that fits stays whole.
TEST(HeaderText, ALongPathKeepsItsEnd) {
    struct Case {
        std::string_view header;
        std::size_t width;
        std::string_view shown;
    };
    // " directory of c:\" takes 17 columns and the dots 3. Width 32 leaves 12 for the end,
    // "a\beta\gamma", which is cut on to its first backslash. Width 30 leaves 10, and in the last
    // case these hold no backslash, so all ten are kept.
    const Case cases[] = {
        {" directory of c:\\a\\b", 80, " directory of c:\\a\\b"},
        {" directory of c:\\alpha\\beta\\gamma", 30, " directory of c:\\...\\gamma"},
        {" directory of c:\\alpha\\beta\\gamma", 33, " directory of c:\\alpha\\beta\\gamma"},
        {" directory of c:\\alpha\\beta\\gamma", 32, " directory of c:\\...\\beta\\gamma"},
        {" directory of c:\\averyveryverylongname", 30, " directory of c:\\...rylongname"},
    };
    for (const Case& c : cases) {
        std::string shown = HeaderText(c.header, c.width);
        EXPECT_EQ(shown, c.shown) << c.header << " in " << c.width;
        EXPECT_LE(shown.size(), c.width) << c.header;
    }
}

// A path in another script is measured and cut in columns, never through a
// character, and shown in its own letters.
TEST(HeaderText, APathInAnyScriptIsCutByColumns) {
    struct Case {
        std::string_view header;
        std::size_t width;
        std::string_view shown;
    };
    // The Cyrillic letters take one column each and the Japanese ones two: at width 30 the ten
    // columns left hold five characters.
    const Case cases[] = {
        {" directory of c:\\фото\\альбом", 80, " directory of c:\\фото\\альбом"},
        {" directory of c:\\фото\\альбом", 26, " directory of c:\\...альбом"},
        {" directory of c:\\фото\\альбом", 27, " directory of c:\\...\\альбом"},
        {" directory of c:\\写真\\日本語の写真", 30, " directory of c:\\...本語の写真"},
    };
    for (const Case& c : cases) {
        std::string shown = HeaderText(c.header, c.width);
        EXPECT_EQ(shown, c.shown) << c.header << " in " << c.width;
        // Measured in columns, because the UTF-8 text has more bytes than columns.
        EXPECT_LE(Shown::Width(shown), static_cast<int>(c.width)) << c.header;
    }
}

TEST_F(ReadDirectoryTest, TheHeaderShowsTheDirectoryInItsOwnScript) {
    c.Write("\xd0\xa4\xd0\xbe\xd1\x82\xd0\xbe/a.txt", "1");  // Фото
    s = std::make_unique<Session>(c, std::vector<int>{});
    ASSERT_EQ(s->Files.ChangeDirectory("\xd0\xa4\xd0\xbe\xd1\x82\xd0\xbe"), 0);
    ReadDirectory(s->App);
    // The 25 bytes are 17 of ASCII and four letters of two bytes each. The capital Ф of the name
    // on disk is shown as ф, so lower case reaches beyond ASCII.
    EXPECT_EQ(s->Row(1).substr(0, 25), " directory of c:\\\xd1\x84\xd0\xbe\xd1\x82\xd0\xbe");  // фото
}
