// Names beyond ASCII unpacked in the C locale, the one cron, ssh and
// containers run in: file names are bytes, written as the archive spells them.

#include <gtest/gtest.h>

#include <clocale>

#include "crafted_archive.h"
#include "pkunzip_harness.h"

namespace pkunzip_test {
namespace {

const std::vector<std::string> Names = {"naïve/日本.txt", "naïve/café", "Ünïcödé.md"};

// Python's zipfile marks names beyond ASCII as UTF-8; its tarfile keeps
// them in pax records, which are UTF-8 too.
std::string PythonArchive(const std::string& kind, const std::string& path, int copies) {
    return "python3 -c '\n"
           "import sys, io, zipfile, tarfile\n"
           "names = [n + (str(i) if i else \"\") for i in range(" +
           std::to_string(copies) +
           ") for n in sys.argv[1:]]\n"
           "if \"" +
           kind +
           "\" == \"zip\":\n"
           "    with zipfile.ZipFile(\"" +
           path +
           "\", \"w\", zipfile.ZIP_DEFLATED) as z:\n"
           "        for n in names: z.writestr(n, n * 3)\n"
           "else:\n"
           "    with tarfile.open(\"" +
           path +
           "\", \"w\", format=tarfile.PAX_FORMAT) as t:\n"
           "        for n in names:\n"
           "            data = (n * 3).encode(); info = tarfile.TarInfo(n); info.size = len(data)\n"
           "            t.addfile(info, io.BytesIO(data))\n"
           "' '" +
           Names[0] + "' '" + Names[1] + "' '" + Names[2] + "'";
}

RunOptions CLocale(const TempDir& dir) {
    RunOptions options = In(dir.Root());
    options.Environment = {"LC_ALL=C"};
    return options;
}

void ExpectNamesWritten(const TempDir& dir, const std::string& out, int copies) {
    for (int i = 0; i < copies; ++i) {
        for (const std::string& name : Names) {
            std::string path = name + (i ? std::to_string(i) : "");
            EXPECT_EQ(dir.Read(out + "/" + path), path + path + path) << path;
        }
    }
}

TEST(PkunzipCLocale, Utf8NamesAreWrittenAsTheirBytes) {
    struct Case {
        std::string Archive;
        std::string Make;
        int Copies;
    };
    const Case cases[] = {
        {"py.zip", PythonArchive("zip", "py.zip", 1), 1},
        // Enough files for several threads.
        {"many.zip", PythonArchive("zip", "many.zip", 60), 60},
        {"py.tar", PythonArchive("tar", "py.tar", 1), 1},
        {"info.zip",
         "mkdir src && cd src && " + PythonArchive("tar", "../s.tar", 1) +
             " && tar xf ../s.tar && LC_ALL=C.UTF-8 zip -qr ../info.zip .",
         1},
        {"gnu.tar",
         "mkdir src && cd src && " + PythonArchive("tar", "../s.tar", 1) +
             " && tar xf ../s.tar && LC_ALL=C.UTF-8 tar --format=pax -cf ../gnu.tar *",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Archive);
        TempDir dir;
        Shell(dir.Root(), c.Make);
        RunResult run = Pkunzip({c.Archive, "out"}, CLocale(dir));
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Err, "");
        ExpectNamesWritten(dir, "out", c.Copies);
        EXPECT_NE(run.Out.find(": naïve/日本.txt\n"), std::string::npos) << run.Out;
    }
}

// The names as a 7z archive keeps them, in UTF-16, written in a UTF-8
// locale as bsdtar would be run.
void WriteSevenZip(const std::string& path) {
    std::string before = std::setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    std::vector<CraftedEntry> entries;
    for (const std::string& name : Names) entries.push_back(File(name, name + name + name));
    WriteCraftedArchive(path, Format::SevenZip, entries);
    std::setlocale(LC_CTYPE, before.c_str());
}

TEST(PkunzipCLocale, SevenZipNamesToo) {
    TempDir dir;
    WriteSevenZip(dir.Path("a.7z"));
    RunResult run = Pkunzip({"a.7z", "out"}, CLocale(dir));
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    ExpectNamesWritten(dir, "out", 1);
}

// Info-ZIP unzip writes the same names in the same locale; listing and
// testing show them too.
TEST(PkunzipCLocale, AsUnzipDoesAndListedAndTestedAlike) {
    TempDir dir;
    Shell(dir.Root(), PythonArchive("zip", "py.zip", 1) + " && LC_ALL=C unzip -q py.zip -d theirs");
    RunResult run = Pkunzip({"py.zip", "ours"}, CLocale(dir));
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(dir.Listing("ours"), dir.Listing("theirs"));
    RunResult list = Pkunzip({"-v", "py.zip"}, CLocale(dir));
    EXPECT_EQ(list.Status, 0) << list.Err;
    EXPECT_NE(list.Out.find(" naïve/日本.txt\n"), std::string::npos) << list.Out;
    RunResult test = Pkunzip({"-t", "py.zip"}, CLocale(dir));
    EXPECT_EQ(test.Status, 0) << test.Err;
    EXPECT_NE(test.Out.find("    testing: naïve/日本.txt  OK\n"), std::string::npos) << test.Out;
    RunResult picked = Pkunzip({"py.zip", "picked", "naïve/café"}, CLocale(dir));
    EXPECT_EQ(picked.Status, 0) << picked.Err;
    EXPECT_EQ(dir.Listing("picked"), (std::vector<std::string>{"naïve", "naïve/café"}));
}

}  // namespace
}  // namespace pkunzip_test
