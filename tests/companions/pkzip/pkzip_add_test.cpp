#include <map>
#include <random>
#include <set>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include "pkzip_fixture.h"

namespace {
std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& b : bytes) b = static_cast<char>(generator());
    return bytes;
}

// Text that deflates well but not trivially, like source code.
std::string Prose(std::size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    const char* words[] = {"archive ", "entry ", "deflate ", "name ", "the ", "file\n", "of ", "zip "};
    std::string text;
    while (text.size() < size) text += words[generator() % 8];
    text.resize(size);
    return text;
}

// Each entry's method in the rows of `unzip -v`, by name.
std::map<std::string, std::string> MethodsOf(const std::string& details) {
    std::map<std::string, std::string> methods;
    std::istringstream rows(details);
    for (std::string row; std::getline(rows, row);) {
        std::istringstream fields(row);
        std::string length, method, size, ratio, date, time, crc, name;
        if (fields >> length >> method >> size >> ratio >> date >> time >> crc >> name &&
            ratio.ends_with('%'))
            methods[name] = method;
    }
    return methods;
}

TEST_F(PkzipTest, ArchivesPassUnzipTestAndHoldTheFilesAsTheyWere) {
    c.Write("notes.txt", Prose(5000, 1));
    c.Write("noise.bin", RandomBytes(70000, 2));
    c.Write("empty.txt", "");
    ProgramRun run = Pkzip({"out.zip", "notes.txt", "noise.bin", "empty.txt"});
    ASSERT_EQ(run.Status, 0) << run.Output;
    ExpectSound("out.zip");
    EXPECT_EQ(Listed("out.zip"), (Names{"notes.txt", "noise.bin", "empty.txt"}));
    EXPECT_EQ(Printed("out.zip", "notes.txt"), c.Read("notes.txt"));
    EXPECT_EQ(Printed("out.zip", "noise.bin"), c.Read("noise.bin"));
    EXPECT_NE(run.Output.find("  adding: notes.txt (deflated "), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("  adding: empty.txt (stored 0%)"), std::string::npos) << run.Output;
}

// Files larger than one piece are compressed piece by piece on several
// threads and joined into one stream; each piece starts from the tail of the
// one before.
TEST_F(PkzipTest, LargeFilesComeBackWholeAtEveryLevel) {
    std::string mixed = Prose(700000, 3) + RandomBytes(600000, 4) + Prose(300001, 5);
    c.Write("big.dat", mixed);
    c.Write("small.txt", "small");
    for (std::string level : {"-0", "-1", "-6", "-9"}) {
        SCOPED_TRACE(level);
        ProgramRun run = Pkzip({level, "levels" + level, "big.dat", "small.txt"});
        ASSERT_EQ(run.Status, 0) << run.Output;
        std::string archive = "levels" + level + ".zip";
        ExpectSound(archive);
        EXPECT_TRUE(Printed(archive, "big.dat") == mixed);
        std::string details = Unzip({"-v", c.Path(archive)}).Output;
        EXPECT_EQ(details.find("Defl:") == std::string::npos, level == "-0") << details;
    }
    EXPECT_LT(c.Read("levels-9.zip").size(), c.Read("levels-0.zip").size() * 3 / 4);
}

// Small files travel to the compressing threads and back in batches, which
// a file of several pieces, an empty file or a directory interrupts; each
// file must come back as it was, under the method chosen for it, on one
// processor and on all of them.
TEST_F(PkzipTest, ManySmallFilesComeBackExactlyUnderTheirOwnMethod) {
    std::map<std::string, std::string> files;
    std::set<std::string> growing;  // what deflating would make larger
    for (int i = 0; i < 600; ++i) {
        std::string name = "tree/d" + std::to_string(i % 7) + "/f" + std::to_string(i);
        std::string& bytes = files[name];
        if (i == 300) bytes = Prose(900000, 20) + RandomBytes(400000, 21);
        else if (i % 4 == 0) bytes = RandomBytes(30 + i % 300, 100 + i), growing.insert(name);
        else if (i % 9 == 1) bytes = std::string(1 + i % 3, 'x'), growing.insert(name);
        else if (i % 11 == 2) bytes = "";
        else bytes = Prose(200 + i * 7 % 900, 1000 + i);
        c.Write(name, bytes);
    }
    cpu_set_t allowed, first;
    ASSERT_EQ(::sched_getaffinity(0, sizeof allowed, &allowed), 0);
    int cpu = 0;
    while (!CPU_ISSET(cpu, &allowed)) ++cpu;
    CPU_ZERO(&first);
    CPU_SET(cpu, &first);
    for (bool one : {true, false}) {
        SCOPED_TRACE(one ? "one processor" : "every processor");
        std::string archive = one ? "one.zip" : "all.zip";
        ProgramRun run = Pkzip({"-r", archive, "tree"}, "", [&] {
            if (one) ::sched_setaffinity(0, sizeof first, &first);
        });
        ASSERT_EQ(run.Status, 0) << run.Output;
        ExpectSound(archive);
        std::map<std::string, std::string> methods = MethodsOf(Unzip({"-v", c.Path(archive)}).Output);
        std::string out = one ? "out-one" : "out-all";
        ASSERT_EQ(Unzip({"-q", c.Path(archive), "-d", c.Path(out)}).Status, 0);
        for (const auto& [name, bytes] : files) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(c.Read(out + "/" + name) == bytes);
            bool stored = methods[name] == "Stored";
            EXPECT_EQ(stored, bytes.empty() || growing.count(name) > 0) << methods[name];
            std::string said = stored ? "(stored 0%)" : "(deflated ";
            EXPECT_NE(run.Output.find("  adding: " + name + " " + said), std::string::npos)
                << run.Output;
        }
    }
}

TEST_F(PkzipTest, RecursionStoresPathsRelativeToTheWorkingDirectory) {
    c.Write("proj/src/main.c", "int main;");
    c.Write("proj/src/lib/util.c", "util");
    c.MakeDir("proj/empty");
    c.Write("proj/readme", "r");
    c.Write("proj/src/lone.c", "not named");
    ProgramRun run = Pkzip({"-r", "all", "src", "readme", "empty"}, "proj");
    ASSERT_EQ(run.Status, 0) << run.Output;
    ExpectSound("proj/all.zip");
    EXPECT_EQ(Listed("proj/all.zip"), (Names{"src/", "src/lib/", "src/lib/util.c", "src/lone.c",
                                             "src/main.c", "readme", "empty/"}));

    // Without -r a directory is passed over, and said so.
    run = Pkzip({"flat", "src", "readme"}, "proj");
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(Listed("proj/flat.zip"), (Names{"readme"}));
    EXPECT_NE(run.Output.find("skipping: src"), std::string::npos) << run.Output;
}

TEST_F(PkzipTest, ListFileNamesArePaddedToTwelveWithCarriageReturns) {
    c.Write("README.TXT", "read me");
    c.Write("a.c", "a");
    c.Write("Sub/Deep.txt", "deep");
    c.Write("averylongname.markdown", "long");
    c.Write("PKTMP.LST", "readme.txt  \r\na.c         \r\nsub\\deep.txt\r\naverylo~.mar\r\n\r\n");
    ProgramRun run = Pkzip({"-a", "tagged", "@PKTMP.LST"});
    ASSERT_EQ(run.Status, 0) << run.Output;
    ExpectSound("tagged.zip");
    // The names are found in any case, or as TROV shows them, and stored as
    // the host spells them.
    EXPECT_EQ(Listed("tagged.zip"),
              (Names{"README.TXT", "a.c", "Sub/Deep.txt", "averylongname.markdown"}));
    EXPECT_EQ(Printed("tagged.zip", "Sub/Deep.txt"), "deep");
}

// A line that names a file as it stands is that file; only a line that
// names none loses the blanks that pad it.
TEST_F(PkzipTest, ListLinesNamingAFileAsWrittenKeepTheirBlanks) {
    const std::pair<const char*, const char*> files[] = {
        {"note.txt", "plain"}, {"note.txt ", "trailing"}, {" note.txt", "leading"}, {"   ", "blanks"}};
    for (auto [name, content] : files) c.Write(name, content);
    for (auto [name, content] : files) {
        c.Write("PKTMP.LST", std::string(name) + "\r\n");
        std::filesystem::remove(c.Path("tagged.zip"));
        ProgramRun run = Pkzip({"tagged", "@PKTMP.LST"});
        ASSERT_EQ(run.Status, 0) << run.Output;
        EXPECT_EQ(Unzip({"-Z1", c.Path("tagged.zip")}).Output, name + std::string("\n"))
            << "[" << name << "]";
        EXPECT_EQ(Unzip({"-p", c.Path("tagged.zip")}).Output, content) << "[" << name << "]";
    }
}

// A new archive may be named by its host path, the way TROV hands it on;
// its last name is still found in any case.
TEST_F(PkzipTest, AnArchiveNamedByItsHostPathIsMadeOrAddedTo) {
    c.Write("work/a.txt", "a");
    c.Write("work/b.txt", "b");
    c.MakeDir("dst");
    ASSERT_EQ(Pkzip({c.Path("dst/t1"), "a.txt"}, "work").Status, 0);
    EXPECT_EQ(FilesIn("dst"), Names{"t1.zip"});
    ASSERT_EQ(Pkzip({c.Path("dst/T1"), "b.txt"}, "work").Status, 0);
    EXPECT_EQ(FilesIn("dst"), Names{"t1.zip"});
    EXPECT_EQ(Listed("dst/t1.zip"), (Names{"a.txt", "b.txt"}));
    ProgramRun missing = Pkzip({c.Path("nowhere/t1"), "a.txt"}, "work");
    EXPECT_EQ(missing.Status, 1) << missing.Output;
    EXPECT_FALSE(c.Exists("nowhere"));
}

TEST_F(PkzipTest, AnArchiveNameWithoutExtensionGetsZip) {
    c.Write("a.txt", "a");
    c.Write("b.txt", "b");
    ASSERT_EQ(Pkzip({"backup", "a.txt"}).Status, 0);
    EXPECT_EQ(FilesIn(), (Names{"a.txt", "b.txt", "backup.zip"}));
    // Typed in another case, the same archive is found and added to.
    ASSERT_EQ(Pkzip({"BACKUP", "b.txt"}).Status, 0);
    EXPECT_EQ(FilesIn(), (Names{"a.txt", "b.txt", "backup.zip"}));
    EXPECT_EQ(Listed("backup.zip"), (Names{"a.txt", "b.txt"}));
    // A name with an extension keeps it.
    ASSERT_EQ(Pkzip({"keep.arc", "a.txt"}).Status, 0);
    EXPECT_TRUE(c.Exists("keep.arc"));
}

TEST_F(PkzipTest, AnEmptyFileIsAnArchiveWithNothingInItYet) {
    c.Write("a.txt", "a");
    c.Write("touched.zip", "");
    ProgramRun run = Pkzip({"touched", "a.txt"});
    ASSERT_EQ(run.Status, 0) << run.Output;
    ExpectSound("touched.zip");
    EXPECT_EQ(Listed("touched.zip"), (Names{"a.txt"}));
}

TEST_F(PkzipTest, TheArchiveIsNeverAddedToItself) {
    c.Write("dir/a.txt", "a");
    ASSERT_EQ(Pkzip({"-r", "self", "."}, "dir").Status, 0);
    ASSERT_EQ(Pkzip({"-r", "self", ".", "self.zip", "SELF.ZIP"}, "dir").Status, 0);
    ExpectSound("dir/self.zip");
    EXPECT_EQ(Listed("dir/self.zip"), (Names{"a.txt"}));
}

TEST_F(PkzipTest, OptionsCombineInEitherCaseWithDashOrSlash) {
    c.Write("d/x.txt", Prose(3000, 6));
    struct Case {
        std::string options;
        bool stored;
    };
    const Case cases[] = {{"-r0", true}, {"/R0", true}, {"-R9", false}, {"/ar", false}};
    int number = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.options);
        std::string archive = "opt" + std::to_string(++number);
        ProgramRun run = Pkzip({test.options, archive, "d"});
        ASSERT_EQ(run.Status, 0) << run.Output;
        EXPECT_EQ(Listed(archive + ".zip"), (Names{"d/", "d/x.txt"}));
        std::string details = Unzip({"-v", c.Path(archive + ".zip")}).Output;
        EXPECT_EQ(details.find("Defl:") == std::string::npos, test.stored) << details;
    }
}

// Only line ends and what a terminal prints as it is: no escape sequence,
// no carriage return, no DEL, no C1 control in its UTF-8 form.
bool SafeForATerminal(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\n') || c == 0x7f) return false;
        if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xa0)
            return false;
    }
    return true;
}

// The entries' names as stored, byte for byte.
Names StoredNames(const std::string& hostPath) {
    Names names;
    zip_t* archive = zip_open(hostPath.c_str(), ZIP_RDONLY, nullptr);
    if (archive == nullptr) return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
        names.push_back(zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW));
    zip_discard(archive);
    return names;
}

// Names are the host's bytes: the archive keeps them, updates find them, and
// the terminal is shown '?' for each control character or byte that is no
// UTF-8, as PKUNZIP shows them.
TEST_F(PkzipTest, NamesReachTheTerminalWithoutControlCharacters) {
    const Names hostile = {
        "a\x1b]0;title\x07"
        "b.txt",
        "c\rd.txt",
        "e\nf.txt",
        "g\x7fh.txt",
        "i\xc2\x9b"
        "2Jj.txt",
        "caf\xe9.txt"};
    const Names shown = {"a?]0;title?b.txt", "c?d.txt", "e?f.txt", "g?h.txt", "i?2Jj.txt", "caf?.txt"};
    for (const std::string& name : hostile) c.Write("d/" + name, name);
    c.MakeDir(
        "d/sub\x1b"
        "c");
    ProgramRun run = Pkzip({"-r", "arc", "d"});
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_TRUE(SafeForATerminal(run.Output)) << run.Output;
    for (const std::string& name : shown)
        EXPECT_NE(run.Output.find("  adding: d/" + name), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("  adding: d/sub?c/"), std::string::npos) << run.Output;
    Names stored = StoredNames(c.Path("arc.zip"));
    EXPECT_EQ(stored.size(), hostile.size() + 2);
    for (const std::string& name : hostile)
        EXPECT_NE(std::find(stored.begin(), stored.end(), "d/" + name), stored.end()) << name;

    ProgramRun view = Pkzip({"-v", "arc"});
    EXPECT_TRUE(SafeForATerminal(view.Output)) << view.Output;
    for (const std::string& name : shown)
        EXPECT_NE(view.Output.find("  d/" + name + "\n"), std::string::npos) << view.Output;

    for (const std::string& name : {hostile[0], hostile[5]}) {
        c.Write("d/" + name, "changed");
        SetTime("d/" + name, 2000000000);
    }
    ProgramRun update = Pkzip({"-u", "arc", "d/" + hostile[0]});
    EXPECT_TRUE(SafeForATerminal(update.Output)) << update.Output;
    EXPECT_NE(update.Output.find("updating: d/" + shown[0]), std::string::npos) << update.Output;
    update = Pkzip({"-f", "arc"});
    EXPECT_NE(update.Output.find("updating: d/" + shown[5]), std::string::npos) << update.Output;
    EXPECT_EQ(StoredNames(c.Path("arc.zip")), stored);

    ProgramRun remove = Pkzip({"-d", "arc", "d/e\nf.txt", "d/" + hostile[0]});
    EXPECT_TRUE(SafeForATerminal(remove.Output)) << remove.Output;
    EXPECT_NE(remove.Output.find("deleting: d/e?f.txt"), std::string::npos) << remove.Output;
    EXPECT_NE(remove.Output.find("deleting: d/" + shown[0]), std::string::npos) << remove.Output;

    ProgramRun missing = Pkzip({"arc", "no\x1b[2Jsuch.txt"});
    EXPECT_EQ(missing.Status, 1);
    EXPECT_TRUE(SafeForATerminal(missing.Output)) << missing.Output;
    EXPECT_NE(missing.Output.find("no?[2Jsuch.txt"), std::string::npos) << missing.Output;
}

// Besides the DOS time (even seconds, local time, 1980 to 2107) each entry
// carries its time of last change in UTC seconds, as unzip reads it back in
// any time zone.
TEST_F(PkzipTest, TimesAreKeptToTheSecondInUtc) {
    const std::time_t times[] = {1000000001, 300000007, 2000000003};  // 2001, 1979, 2033
    Names names;
    for (std::time_t time : times) {
        names.push_back("t" + std::to_string(time) + ".txt");
        c.Write(names.back(), "time");
        SetTime(names.back(), time);
    }
    std::vector<std::string> args = {"times"};
    args.insert(args.end(), names.begin(), names.end());
    ASSERT_EQ(Pkzip(args).Status, 0);
    ProgramRun unpack = RunProgram({"/usr/bin/unzip", "-q", c.Path("times.zip"), "-d", c.Path("out")},
                                   c.Root(), {"PATH=/usr/bin:/bin", "TZ=Asia/Tokyo"});
    ASSERT_EQ(unpack.Status, 0) << unpack.Output;
    for (std::size_t i = 0; i < names.size(); ++i) {
        struct stat info {};
        ASSERT_EQ(::stat(c.Path("out/" + names[i]).c_str(), &info), 0) << names[i];
        EXPECT_EQ(info.st_mtime, times[i]) << names[i];
    }
    std::string details =
        RunProgram({"/usr/bin/zipinfo", "-v", c.Path("times.zip")}, c.Root(), Environment()).Output;
    EXPECT_NE(details.find("(UT extra field modtime): 2001 Sep 9 01:46:41 UTC"), std::string::npos)
        << details;

    // Update sees a change within the two seconds a DOS time cannot tell
    // apart, and the replaced entry carries one timestamp, the new one.
    c.Write("same.txt", "first");
    SetTime("same.txt", 1000000000);
    ASSERT_EQ(Pkzip({"times", "same.txt"}).Status, 0);
    c.Write("same.txt", "second");
    SetTime("same.txt", 1000000001);
    ProgramRun update = Pkzip({"-u", "times", "same.txt"});
    EXPECT_NE(update.Output.find("updating: same.txt"), std::string::npos) << update.Output;
    EXPECT_EQ(Printed("times.zip", "same.txt"), "second");
    details =
        RunProgram({"/usr/bin/zipinfo", "-v", c.Path("times.zip")}, c.Root(), Environment()).Output;
    std::size_t fields = 0;
    for (std::size_t at = details.find("ID 0x5455"); at != std::string::npos;
         at = details.find("ID 0x5455", at + 1))
        ++fields;
    EXPECT_EQ(fields, names.size() + 1) << details;
}

// What deflating would make larger is stored: a few bytes, and bytes that
// do not deflate.
TEST_F(PkzipTest, WhatDeflatingWouldGrowIsStored) {
    c.Write("tiny.txt", "ab");
    c.Write("noise.bin", RandomBytes(100000, 8));
    c.Write("prose.txt", Prose(100000, 9));
    ProgramRun run = Pkzip({"grown", "tiny.txt", "noise.bin", "prose.txt"});
    ASSERT_EQ(run.Status, 0) << run.Output;
    ExpectSound("grown.zip");
    EXPECT_NE(run.Output.find("  adding: tiny.txt (stored 0%)"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("  adding: noise.bin (stored 0%)"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("  adding: prose.txt (deflated "), std::string::npos) << run.Output;
    std::string details = Unzip({"-v", c.Path("grown.zip")}).Output;
    EXPECT_NE(details.find("       2  Stored        2   0% "), std::string::npos) << details;
    EXPECT_NE(details.find("  100000  Stored   100000   0% "), std::string::npos) << details;
    EXPECT_NE(details.find("  100000  Defl:N "), std::string::npos) << details;
    EXPECT_EQ(Printed("grown.zip", "noise.bin"), c.Read("noise.bin"));
    EXPECT_EQ(Printed("grown.zip", "tiny.txt"), "ab");
    // The local headers say the same as the central directory.
    std::string bytes = c.Read("grown.zip");
    EXPECT_EQ(bytes.substr(8, 2), std::string("\0\0", 2))
        << "tiny.txt is not stored in its local header";
}

// A link to a directory is skipped also when it is named, as inside a tree.
TEST_F(PkzipTest, RecursionSkipsANamedLinkToADirectory) {
    c.Write("real/x.txt", "x");
    ASSERT_EQ(::symlink("real", c.Path("link").c_str()), 0);
    ProgramRun run = Pkzip({"-r", "links", "link", "real"});
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(Listed("links.zip"), (Names{"real/", "real/x.txt"}));
    EXPECT_NE(run.Output.find("  skipping: link (a link to a directory)"), std::string::npos)
        << run.Output;
    run = Pkzip({"flat", "link", "real/x.txt"});
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(Listed("flat.zip"), (Names{"real/x.txt"}));
    EXPECT_NE(run.Output.find("  skipping: link (a link to a directory)"), std::string::npos)
        << run.Output;
}

// Inside a tree a link to a file is zipped as the file, and what is no
// regular file or directory is passed over and said so.
TEST_F(PkzipTest, RecursionFollowsLinksToFilesOnly) {
    c.Write("tree/a.txt", "a");
    c.Write("tree/sub/b.txt", "b");
    ASSERT_EQ(::symlink("a.txt", c.Path("tree/file-link").c_str()), 0);
    ASSERT_EQ(::symlink("sub", c.Path("tree/dir-link").c_str()), 0);
    ASSERT_EQ(::symlink("missing", c.Path("tree/dangling").c_str()), 0);
    ASSERT_EQ(::mkfifo(c.Path("tree/fifo").c_str(), 0600), 0);
    ProgramRun run = Pkzip({"-r", "walked", "tree"});
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(Listed("walked.zip"),
              (Names{"tree/", "tree/a.txt", "tree/file-link", "tree/sub/", "tree/sub/b.txt"}));
    EXPECT_EQ(Printed("walked.zip", "tree/file-link"), "a");
    for (const char* line : {"  skipping: tree/dangling (a link that leads nowhere)",
                             "  skipping: tree/dir-link (a link to a directory)",
                             "  skipping: tree/fifo (not a regular file)"})
        EXPECT_NE(run.Output.find(line), std::string::npos) << run.Output;
}

TEST_F(PkzipTest, ViewListsTheEntries) {
    c.Write("one.txt", Prose(2000, 7));
    c.Write("two/three.txt", "3");
    ASSERT_EQ(Pkzip({"-r", "v", "one.txt", "two"}).Status, 0);
    ProgramRun run = Pkzip({"-v", "v"});
    ASSERT_EQ(run.Status, 0) << run.Output;
    std::vector<std::string> rows;
    std::istringstream lines(run.Output);
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    ASSERT_EQ(rows.size(), 8u) << run.Output;
    EXPECT_TRUE(rows[3].starts_with("      2000  Defl  ")) << rows[3];
    EXPECT_TRUE(rows[3].ends_with("  one.txt")) << rows[3];
    EXPECT_TRUE(rows[5].ends_with("  two/three.txt")) << rows[5];
    EXPECT_TRUE(rows[7].ends_with(" 3 file(s)")) << rows[7];
}
}  // namespace
