/*
 * Covers files whose short lower-case names would look the same, or whose script code page 437
 * lacks: how they are shown, and that each command acts on the very file that was picked.
 * WriteEach gives a file its own name as contents, so a command that took the wrong one is found
 * out when the file is read back. TagAt picks entries by position, which makes the tests depend on
 * the list order in which the name vectors are written.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "fileops_fixture.h"
#include "platform/key_codes.h"

namespace {
// Files whose lower-case short names would look alike, in list order.
const std::vector<std::string> Twins = {"README.txt", "Readme.txt", "readme.txt"};
// All three begin with the same eight characters, report-2, so cutting off the end would show one
// name three times. The shown form keeps the tail instead, as in re~24-01.txt.
const std::vector<std::string> Series = {"report-2024-01.txt", "report-2024-02.txt",
                                         "report-2024-03.txt"};

void WriteEach(Drive& c, const std::vector<std::string>& names) {
    for (const std::string& name : names) c.Write(name, name);
}

// Down `steps` times from the top, then Space: tags the entry there.
std::vector<int> TagAt(int steps) {
    // The parentheses matter: with braces the vector would hold the two values themselves and not
    // `steps` copies of Key::Down.
    std::vector<int> keys(static_cast<std::size_t>(steps), Key::Down);
    keys.push_back(' ');
    return keys;
}

// Takes the names from the screen, where files start in row 2 and names in the second column. A
// name ends at its first blank, so this works only for names without blanks.
std::vector<std::string> ShownNames(const Session& s) {
    std::vector<std::string> names;
    for (int row = 2; row <= 1 + s.App.List.FileCount(); ++row) {
        std::string shown = s.Row(row).substr(1);
        names.push_back(shown.substr(0, shown.find(' ')));
    }
    return names;
}
}  // namespace

TEST(NamesOnScreen, LookAlikeNamesAreToldApart) {
    Drive c;
    WriteEach(c, Twins);
    WriteEach(c, Series);
    c.Write("Привет.txt", "");
    // The Cyrillic name has no twin and is shown in lower case, while the three spellings of
    // readme.txt keep their case because it is all that differs.
    Session s(c, Keys({Snap}));
    s.Run();
    // The sort compares the code page 437 forms, in which Cyrillic has no glyphs.
    EXPECT_EQ(ShownNames(s),
              (std::vector<std::string>{"привет.txt", "README.txt", "Readme.txt", "readme.txt",
                                        "re~24-01.txt", "re~24-02.txt", "re~24-03.txt"}));
}

TEST(NamesOnScreen, EveryScriptShowsAndTheColumnsStayInPlace) {
    Drive c;
    // Besides the scripts there are an emoji beyond 16 bits, a combining accent, bytes that are no
    // valid UTF-8 and a name too wide for its column.
    for (const char* name : {"Привет.txt", "日本語.txt", "Ελληνικά.txt", "\U0001F600.txt",
                             "cafe\u0301.txt", "bad\xFF\x01.txt", "日本語のファイル名.txt"})
        c.Write(name, "12345");
    Session s(c, Keys({Snap}));
    s.Run();
    // The stray byte FF shows as a no-break blank and the control character as a question mark.
    // Japanese characters are two cells wide, so 日~ル名 takes seven of eight cells and one more
    // would not fit.
    const std::vector<std::string> names = {"bad\u00A0?.txt", "cafe\u0301.txt", "ελληνικά.txt",
                                            "привет.txt",     "\U0001F600.txt", "日本語.txt",
                                            "日~ル名.txt"};
    // The order is left open here: names found on the rows are gathered and then compared sorted.
    std::vector<std::string> seen;
    for (int row = 2; row < 2 + static_cast<int>(names.size()); ++row) {
        const std::string& text = s.Shot().Row(row);
        for (const std::string& name : names)
            if (text.starts_with(" " + name + " ")) seen.push_back(name);
        // The size and the attributes stand in their columns whatever the script.
        EXPECT_EQ(s.Shot().Cells[row - 1][16].Char, U'5') << text;
        // Rows count from 1 but Cells from 0. Cells are checked because wide and multi-byte
        // characters shift the byte positions within the text.
        EXPECT_EQ(s.Shot().Cells[row - 1][43].Char, U'a') << text;
    }
    std::sort(seen.begin(), seen.end());
    std::vector<std::string> all = names;
    std::sort(all.begin(), all.end());
    EXPECT_EQ(seen, all);
}

TEST(NamesOnDisk, DeleteRemovesTheTaggedTwinOnly) {
    Drive c;
    WriteEach(c, Twins);
    Session s(c, Keys({TagAt(1), "d"}));
    s.Run();
    EXPECT_TRUE(c.Exists("README.txt"));
    EXPECT_FALSE(c.Exists("Readme.txt"));
    EXPECT_TRUE(c.Exists("readme.txt"));
}

TEST(NamesOnDisk, RenameActsOnTheHighlightedTwin) {
    Drive c;
    WriteEach(c, Series);
    Session s(c, Keys({Key::Down, "r", "second.txt", Key::Enter}));
    s.Run();
    // The contents are the old name, which proves that the second entry was the one renamed.
    EXPECT_EQ(c.Read("second.txt"), "report-2024-02.txt");
    EXPECT_TRUE(c.Exists("report-2024-01.txt"));
    EXPECT_TRUE(c.Exists("report-2024-03.txt"));
}

// The question and the progress say the names on disk, which alone tell
// the twins apart.
TEST(NamesOnDisk, CopyAsksAboutTheRealTargetAndCopiesTheRightFile) {
    Drive c;
    WriteEach(c, Twins);
    c.Write("out/Readme.txt", "old");
    // TagAt(1) tags Readme.txt and steps down, so the extra Space tags readme.txt. Only the first
    // exists in out with that exact spelling, so one y is enough.
    Session s(c, Keys({TagAt(1), " ", "c", "out", Key::Enter, "y"}));
    s.Run();
    EXPECT_TRUE(s.StatusShown("out\\Readme.txt exists, overwrite?"));
    EXPECT_TRUE(s.StatusShown("copying: Readme.txt to out\\Readme.txt"));
    EXPECT_TRUE(s.StatusShown("copying: readme.txt to out\\readme.txt"));
    EXPECT_EQ(c.Read("out/Readme.txt"), "Readme.txt");
    EXPECT_EQ(c.Read("out/readme.txt"), "readme.txt");
    EXPECT_FALSE(c.Exists("out/README.txt"));
}

TEST(NamesOnDisk, CopyAndMoveSpeakTheirNamesInTheirOwnScript) {
    Drive c;
    c.Write("Привет.txt", "p");
    c.Write("report-2024-01.txt", "r");
    c.MakeDir("out");
    Session s(c, Keys({"a", "m", "out", Key::Enter}));
    s.Run();
    // The status line gives the Cyrillic name in lower case, but the file arrives with its capital
    // letter, as the read below shows.
    EXPECT_TRUE(s.StatusShown("copying: привет.txt to out\\привет.txt"));
    EXPECT_TRUE(s.StatusShown("copying: report-2024-01.txt to out\\report-2024-01.txt"));
    EXPECT_EQ(c.Read("out/Привет.txt"), "p");
    EXPECT_EQ(c.Read("out/report-2024-01.txt"), "r");
    EXPECT_FALSE(c.Exists("Привет.txt"));
}

// A line that another file would also give, or that lacks the name's
// glyphs, is the name on disk; the others keep the short lower-case form.
TEST(NamesOnDisk, TheListFileNamesEveryFileApart) {
    Drive c;
    WriteEach(c, Twins);
    WriteEach(c, Series);
    c.Write("Привет.txt", "");
    c.Write("A.TXT", "");
    Session s(c, Keys({"a", "l", "list", Key::Enter}));
    s.Run();
    // A.TXT has no twin and becomes a.txt with seven blanks. The report names have 18 characters,
    // already past twelve, so they are written uncut and without padding.
    EXPECT_EQ(c.Read("list"),
              "Привет.txt  \r\na.txt       \r\nREADME.txt  \r\nReadme.txt  \r\nreadme.txt  \r\n"
              "report-2024-01.txt\r\nreport-2024-02.txt\r\nreport-2024-03.txt\r\n");
}

TEST(NamesOnDisk, ViewOpensTheHighlightedTwin) {
    Drive c;
    WriteEach(c, Twins);
    // Two Downs reach the third twin, and Snap takes the screen before Esc closes the view.
    Session s(c, Keys({Key::Down, Key::Down, Key::Enter, Snap, Key::Esc}));
    s.Run();
    EXPECT_EQ(s.Shot().Row(1).substr(0, 10), "readme.txt");
}

TEST(NamesOnDisk, ProgramsAreNamedInTheirOwnScriptAndTwinsAsOnDisk) {
    Drive c;
    c.Write("Привет.bat", "true\n");
    c.Write("RUN.bat", "true\n");
    c.Write("run.bat", "true\n");
    // Down moves from the Cyrillic program to RUN.bat, whose twin run.bat forces the name on disk
    // into the message.
    Session s(c, Keys({"x", "q", Key::Down, "x", "q", Key::Esc}));
    s.Run();
    EXPECT_TRUE(s.StatusShown("executing привет.bat..."));
    EXPECT_TRUE(s.StatusShown("executing RUN.bat..."));
}
