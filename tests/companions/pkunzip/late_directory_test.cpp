// Directories listed after what they hold (tar --no-recursion, 7z): they get
// their own modes and times all the same, as tar gives them.

#include <gtest/gtest.h>

#include "crafted_archive.h"
#include "pkunzip_harness.h"

namespace pkunzip_test {
namespace {

// The archives in these tests give this moment to both directories, so one left with the time of
// the run shows at once.
constexpr std::time_t Stamp = 981173106;  // 2001-02-03 04:05:06 UTC

// Runs PKUNZIP under the umask tar is run under here.
RunResult PkunzipMasked(const std::string& dir, const std::string& args) {
    // With sh -c the word after the script becomes $0, so PKUNZIP_PATH needs no quoting of its
    // own. The args are pasted into the script and split by the shell, so names in them must hold
    // no spaces or shell characters.
    return RunProgram({"/bin/sh", "-c", "umask 022 && exec \"$0\" " + args, PKUNZIP_PATH}, In(dir));
}

// A zip from Python's zipfile: `files` files in top/d, then top/d/ of mode
// 0700 and top/ of mode 0750, all with Unix modes.
std::string LateZip(const std::string& path, int files) {
    // The script stands in single quotes for the shell, so the Python in it may use only double
    // quotes. The upper 16 bits of external_attr hold the Unix mode with its file type, and 0x10
    // is the MS-DOS directory flag. The date has no time zone and equals Stamp only when read as
    // UTC.
    return "python3 -c '\n"
           "import sys, zipfile\n"
           "with zipfile.ZipFile(sys.argv[1], \"w\") as z:\n"
           "    for i in range(int(sys.argv[2])):\n"
           "        info = zipfile.ZipInfo(\"top/d/f%d\" % i, (2001, 2, 3, 4, 5, 6))\n"
           "        info.external_attr = 0o100644 << 16\n"
           "        z.writestr(info, \"x\")\n"
           "    for name, mode in ((\"top/d/\", 0o700), (\"top/\", 0o750)):\n"
           "        info = zipfile.ZipInfo(name, (2001, 2, 3, 4, 5, 6))\n"
           "        info.external_attr = ((0o040000 | mode) << 16) | 0x10\n"
           "        z.writestr(info, \"\")\n"
           "' " +
           path + " " + std::to_string(files);
}

// The whole st_mode is compared, type included, so mode must hold permission bits alone and
// anything but a directory fails.
void ExpectDirectory(const TempDir& dir, const std::string& path, unsigned mode, std::time_t modified) {
    struct stat info = dir.Info(path);
    EXPECT_EQ(info.st_mode, S_IFDIR | mode) << path;
    EXPECT_EQ(info.st_mtime, modified) << path;
}

TEST(PkunzipLateDirectory, TarNoRecursionComesOutAsTarUnpacksIt) {
    TempDir dir;
    // The touch comes after the files are made, since making a file in a directory changes that
    // directory's time. Without --no-recursion, tar would add the contents of src/d/e and the
    // others again.
    Shell(dir.Root(),
          "mkdir -p src/d/e && echo x > src/d/e/f && echo y > src/d/g && "
          "chmod 700 src/d && chmod 750 src/d/e && chmod 755 src && "
          "touch -d '2001-02-03 04:05:06 UTC' src/d/e src/d src && "
          "tar --no-recursion -cf late.tar src/d/e/f src/d/g src/d/e src/d src && "
          "mkdir theirs && umask 022 && tar xf late.tar -C theirs");
    RunResult run = PkunzipMasked(dir.Root(), "late.tar ours");
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    ExpectDirectory(dir, "ours/src/d", 0700, Stamp);
    ExpectDirectory(dir, "ours/src/d/e", 0750, Stamp);
    // Here tar's own result is the measure, and src is checked only this way. The mask drops the
    // file type, which ExpectDirectory adds again.
    for (const char* path : {"src", "src/d", "src/d/e"}) {
        struct stat want = dir.Info(std::string("theirs/") + path);
        ExpectDirectory(dir, std::string("ours/") + path, want.st_mode & 07777, want.st_mtime);
    }
    EXPECT_EQ(dir.Read("ours/src/d/e/f"), "x\n");
}

TEST(PkunzipLateDirectory, SevenZipKeepsDirectoriesAfterTheirFiles) {
    TempDir dir;
    CraftedEntry inner = Directory("top/d");
    inner.Mode = 0700;
    inner.Modified = Stamp;
    CraftedEntry outer = Directory("top");
    outer.Mode = 0750;
    outer.Modified = Stamp;
    // The file comes first, so top and top/d have to exist before their own entries, with their
    // modes and times, are reached.
    WriteCraftedArchive(dir.Path("a.7z"), Format::SevenZip, {File("top/d/x", "x"), inner, outer});
    RunResult run = PkunzipMasked(dir.Root(), "a.7z out");
    EXPECT_EQ(run.Status, 0) << run.Err;
    ExpectDirectory(dir, "out/top/d", 0700, Stamp);
    ExpectDirectory(dir, "out/top", 0750, Stamp);
    EXPECT_EQ(dir.Read("out/top/d/x"), "x");
}

// A few files for one thread, many for several.
TEST(PkunzipLateDirectory, ZipDirectoriesAfterTheirFiles) {
    for (int files : {3, 300}) {
        SCOPED_TRACE(files);
        TempDir dir;
        Shell(dir.Root(), LateZip("late.zip", files));
        RunResult run = PkunzipMasked(dir.Root(), "late.zip out");
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Err, "");
        ExpectDirectory(dir, "out/top/d", 0700, Stamp);
        ExpectDirectory(dir, "out/top", 0750, Stamp);
        EXPECT_EQ(dir.Read("out/top/d/f" + std::to_string(files - 1)), "x");
        // LateZip writes top/ last, so its line must end the output even when several threads
        // unpack, and though the directory was needed earlier for the files.
        EXPECT_EQ(Lines(run.Out).back(), "   creating: top/");
    }
}

// One that was there before the run keeps its mode, as Info-ZIP unzip keeps it.
TEST(PkunzipLateDirectory, ADirectoryThatWasThereKeepsItsMode) {
    for (int files : {3, 300}) {
        SCOPED_TRACE(files);
        TempDir dir;
        // The tar is built from what unzip unpacked, so it carries the same directory modes. It
        // holds just f0 and the two directories, whatever the number of files in the zip.
        Shell(dir.Root(), LateZip("late.zip", files) +
                              " && mkdir late && unzip -q late.zip -d late && "
                              "tar --no-recursion -cf late.tar -C late top/d/f0 top/d top");
        for (const char* archive : {"late.zip", "late.tar"}) {
            SCOPED_TRACE(archive);
            std::string out = std::string("out-") + archive;
            // 755 and 711 differ from the archive's 0750 and 0700, so a mode taken from the
            // archive would show. Each archive has its own target, so the second run finds nothing
            // left by the first.
            Shell(dir.Root(), "mkdir -p " + out + "/top/d && chmod 755 " + out + "/top && chmod 711 " +
                                  out + "/top/d");
            RunResult run = PkunzipMasked(dir.Root(), std::string(archive) + " " + out);
            EXPECT_EQ(run.Status, 0) << run.Err;
            EXPECT_EQ(dir.Info(out + "/top/d").st_mode, S_IFDIR | 0711u);
            EXPECT_EQ(dir.Info(out + "/top").st_mode, S_IFDIR | 0755u);
            EXPECT_EQ(dir.Read(out + "/top/d/f0"), "x");
        }
    }
}

}  // namespace
}  // namespace pkunzip_test
