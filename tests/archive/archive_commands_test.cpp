#include <gtest/gtest.h>

#include "archive/file_name.h"
#include "archive/typed_path.h"
#include "platform/key_codes.h"
#include "session.h"

namespace {
// Archivers first on PATH that note their command line and, for PKZIP, the
// list file as it was while PKZIP ran; an interpreter that notes each line.
void RecordingArchivers(Session& s, Drive& c, const std::string& listing = "  listing line\n") {
    s.RecordCommandLines(c);
    // The tests expect the list file to be gone after the command, so the script copies it while
    // it still exists. It takes the last argument and strips the @, which turns @PKTMP.LST into
    // PKTMP.LST.
    c.WriteScript("bin/PKZIP",
                  "for a; do last=$a; done\ncat \"${last#@}\" > \"$(dirname \"$0\")/list\"\n");
    // The listing becomes printf's format inside single quotes, so it must hold no single quote,
    // and a % or backslash in it would be interpreted.
    c.WriteScript("bin/PKUNZIP", "printf '" + listing + "'\n");
    s.Shell.Settings.PathPrefix = c.Path("bin");
}

// Mode 1 is expected to leave the name alone and give the part behind the first dot in upper case
// without trailing blanks. Mode 3 is expected to cut the name at that dot and leave the part
// untouched.
TEST(FILENAME, SplitsAtTheFirstDot) {
    struct Case {
        const char* name;
        int mode;
        const char* name_after;
        const char* part;
    };
    const Case cases[] = {
        {"a.b.c", 1, "a.b.c", "B.C"},
        {"readme", 1, "readme", ""},
        {"readme.zip   ", 1, "readme.zip   ", "ZIP"},
        {"readme.zip", 3, "readme", "-"},
        {"a.b.c", 3, "a", "-"},
        {"nodot", 3, "nodot", "-"},
    };
    for (const Case& k : cases) {
        std::string name = k.name;
        // The dash marks a part that was not written, which an empty string could not show: mode 1
        // turns it into "" for readme, and mode 3 leaves it.
        std::string part = "-";
        FILENAME(name, part, k.mode);
        EXPECT_EQ(name, k.name_after) << k.name;
        EXPECT_EQ(part, k.part) << k.name;
    }
}

TEST(ZipCommand, OffersTheHighlightedArchivesNameOnly) {
    for (auto [file, offered] : {std::pair{"README.ZIP", "readme"}, std::pair{"README.TXT", ""}}) {
        Drive c;
        c.Write(file, "");
        Session s(c, Keys({"z", Snap, Key::Esc, Key::Esc}));
        s.Run();
        // The expected text is padded to the ten columns compared, so characters left behind the
        // name would be noticed; for README.TXT all ten must be blank.
        EXPECT_EQ(s.Shot(0).Row(25).substr(9, 10), (offered + std::string(10, ' ')).substr(0, 10));
        EXPECT_EQ(s.Screen.HandOvers, 0);
    }
}

// The options as typed; the archive by its host path, found as copy and move
// find their target.
TEST(ZipCommand, WritesTheListAndTheCommandLine) {
    for (auto [options, line] :
         {std::pair{"-a", "PKZIP -a {}/arch @PKTMP.LST"}, std::pair{"", "PKZIP  {}/arch @PKTMP.LST"}}) {
        Drive c;
        c.Write("A.TXT", "");
        c.Write("B.TXT", "");
        c.Write("c.txt", "");
        Session s(c, Keys({" ", " ", "z", "arch", Key::Enter, options, Key::Enter, Key::Esc}));
        RecordingArchivers(s, c);
        s.Run();
        // The drive's root is known only at run time, so it replaces the {} here. With empty
        // options the blanks on both sides of them remain, hence two in a row.
        std::string expected = line;
        expected.replace(expected.find("{}"), 2, c.Root());
        EXPECT_EQ(c.Read("bin/lines"), expected + "\n");
        // Two presses of the blank key tag the first two files, and c.txt stays out. Each name is
        // in lower case, filled up to 12 characters and ended by CR and LF.
        EXPECT_EQ(c.Read("bin/list"), "a.txt       \r\nb.txt       \r\n");
        EXPECT_FALSE(c.Exists("PKTMP.LST"));
        EXPECT_TRUE(s.StatusShown("zipping arch..."));
    }
}

// Look-alike names reach the archiver as the files they are.
TEST(ZipCommand, TwinsAndASeriesAreListedByTheirNamesOnDisk) {
    Drive c;
    for (const char* name : {"README.txt", "Readme.txt", "readme.txt", "report-2024-01.txt",
                             "report-2024-02.txt", "Привет.txt"})
        c.Write(name, "");
    Session s(c, Keys({"a", "z", "arch", Key::Enter, Key::Enter, Key::Esc}));
    RecordingArchivers(s, c);
    s.Run();
    // The filling shows which form a name took: readme.txt has two blanks to reach 12 characters,
    // while its twins README.txt and Readme.txt stand bare, exactly as on disk.
    EXPECT_EQ(c.Read("bin/list"),
              "Привет.txt\r\nREADME.txt\r\nReadme.txt\r\nreadme.txt  \r\n"
              "report-2024-01.txt\r\nreport-2024-02.txt\r\n");
}

TEST(ZipCommand, NamesThatTheFieldCannotFindAreListedAsOnDisk) {
    Drive c;
    c.Write("averylongname.markdown", "");
    c.Write("README.TXT", "");
    c.Write("readme.txt", "");
    Session s(c, Keys({"a", "z", "arch", Key::Enter, Key::Enter, Key::Esc}));
    RecordingArchivers(s, c);
    s.Run();
    // readme.txt finds itself; README.TXT would find readme.txt.
    EXPECT_EQ(c.Read("bin/list"), "averylongname.markdown\r\nREADME.TXT\r\nreadme.txt  \r\n");
}

TEST(ZipCommand, ANameWithALineBreakIsLeftOutAndSaidSo) {
    Drive c;
    // The list holds one name to a line, so this name would reach the archiver as two. The other
    // tagged file must still be zipped.
    c.Write("two\nlines", "");
    c.Write("z.txt", "");
    Session s(c, Keys({"a", "z", "arch", Key::Enter, Key::Enter, Key::Esc}));
    RecordingArchivers(s, c);
    s.Run();
    EXPECT_EQ(c.Read("bin/list"), "z.txt       \r\n");
    EXPECT_TRUE(s.StatusShown("1 name(s) with a line break left out"));
}

TEST(ZipCommand, AUsersOwnWorkListIsLeftAlone) {
    Drive c;
    c.Write("a.txt", "");
    // The user's file differs from the work list PKTMP.LST in case alone, and that must be enough
    // to stop the command before it writes or runs anything.
    c.Write("pktmp.lst", "mine");
    Session s(c, Keys({" ", "z", "arch", Key::Enter, Key::Enter, Key::Esc}));
    RecordingArchivers(s, c);
    s.Run();
    EXPECT_EQ(c.Read("pktmp.lst"), "mine");
    EXPECT_FALSE(c.Exists("PKTMP.LST"));
    EXPECT_FALSE(c.Exists("bin/lines"));
}

TEST(ZipCommand, EscInEitherFieldRunsNothing) {
    Drive c;
    c.Write("a.txt", "");
    // The first Esc leaves the archive field; the second round fills that field and leaves the
    // options field instead.
    Session s(c, Keys({" ", "z", "arch", Key::Esc, "z", "arch", Key::Enter, "-a", Key::Esc, Key::Esc}));
    RecordingArchivers(s, c);
    s.Run();
    EXPECT_FALSE(c.Exists("bin/lines"));
    EXPECT_FALSE(c.Exists("PKTMP.LST"));
}

TEST(UnzipCommand, AnEmptyTargetLeavesATrailingBlank) {
    Drive c;
    c.Write("arch.zip", "");
    c.Write("it's.zip", "");
    Session s(c, Keys({"u", Key::Enter, Key::Down, "u", "out", Key::Enter, Key::Esc}));
    RecordingArchivers(s, c);
    s.Run();
    // A single quote cannot stand inside single quotes in the shell, so the name is closed,
    // followed by an escaped quote, and opened again: 'it'\''s.zip'.
    EXPECT_EQ(c.Read("bin/lines"), "PKUNZIP arch.zip \nPKUNZIP 'it'\\''s.zip' " + c.Path("out") + "\n");
    EXPECT_TRUE(s.StatusShown("unzipping: arch.zip"));
}

// The target by its host path, quoted; right below the host root it cannot
// pass for the archiver's slash options.
TEST(UnzipCommand, TheTargetIsHandedOnByItsHostPath) {
    Drive c;
    c.Write("arch.zip", "");
    c.MakeDir("Dst");
    Session s(c, Keys({"u", "c:\\dst\\new dir", Key::Enter, "u", "z:\\dvd", Key::Enter, Key::Esc}));
    // Z stands for the host's root, so that z:\dvd becomes a path of one step below it.
    s.Files = FileSystem({{'C', c.Root()}, {'Z', "/"}}, c.Root());
    RecordingArchivers(s, c);
    s.Run();
    // dst finds the existing Dst, while new dir does not exist and stays as typed; its blank is
    // what calls for the quotes. /./dvd names the same directory as /dvd.
    EXPECT_EQ(c.Read("bin/lines"),
              "PKUNZIP arch.zip '" + c.Path("Dst/new dir") + "'\nPKUNZIP arch.zip /./dvd\n");
}

TEST(ViewArchiveCommand, ShowsTheListingAndRemovesTheWorkList) {
    Drive c;
    c.Write("arch.zip", "");
    Session s(c, Keys({"v", Snap, Key::Esc, Key::Esc}));
    RecordingArchivers(s, c);
    s.Run();
    // The shell sends PKUNZIP's output into the work list, and the viewer shows that file. The
    // snapshot catches it before the first Esc closes the viewer.
    EXPECT_EQ(c.Read("bin/lines"), "PKUNZIP arch.zip /V > PKTMP.LST\n");
    EXPECT_EQ(s.Shot(0).Row(1).substr(0, 14), "  listing line");
    EXPECT_FALSE(c.Exists("PKTMP.LST"));
    EXPECT_EQ(s.Row(2).substr(0, 9), " arch.zip");
}

TEST(ViewArchiveCommand, AUsersOwnWorkListSurvives) {
    Drive c;
    c.Write("arch.zip", "");
    c.Write("PKTMP.LST", "mine");
    // One Esc is enough here, since no viewer opens when the command refuses to overwrite the
    // file.
    Session s(c, Keys({"v", Key::Esc}));
    RecordingArchivers(s, c);
    s.Run();
    EXPECT_EQ(c.Read("PKTMP.LST"), "mine");
    EXPECT_FALSE(c.Exists("bin/lines"));
}
}  // namespace

namespace {
TEST(TypedHostPath, FindsWhatExistsAndKeepsNewDirectoriesAsTyped) {
    Drive c;
    c.MakeDir("Dst/Sub");
    c.MakeDir("work");
    FileSystem files({{'C', c.Root()}}, c.Path("work"));
    struct Case {
        const char* typed;
        std::optional<std::string> below;  // the host path below the root
    };
    // Steps that exist are matched whatever their case, and missing ones are kept as typed, even
    // several in a row. A .. behind a missing directory gives no path, nor does a drive letter
    // that is not mapped.
    const Case cases[] = {
        {"c:\\dst\\sub", "Dst/Sub"},
        {"C:/DST/new", "Dst/new"},
        {"out", "work/out"},
        {"..\\dst\\", "Dst"},
        {"c:\\new\\deeper\\t1", "new/deeper/t1"},
        {"\\new\\deeper\\", "new/deeper"},
        {"c:\\new\\..\\x", std::nullopt},
        {"q:\\x", std::nullopt},
        {"q:", std::nullopt},
    };
    for (const Case& k : cases) {
        std::optional<std::string> host = TypedHostPath(files, k.typed);
        if (!k.below) {
            EXPECT_FALSE(host) << k.typed << " gave " << host.value_or("");
            continue;
        }
        // The fallback turns a missing path into a plain mismatch that names the typed text,
        // without reading an empty optional.
        EXPECT_EQ(host.value_or("none"), c.Root() + "/" + *k.below) << k.typed;
    }
}
}  // namespace
