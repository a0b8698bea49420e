/*
 * Feeds damaged configuration files to the reader and checks that a sound table comes out. Mangler
 * makes the bytes from a small valid file or from noise; the first test passes them through
 * ParseConfig and FormatConfig in memory, and the second puts them on a drive and calls ReadTree.
 * Seeds are fixed, so the round number in a failure message leads back to the same input, given
 * the same standard library.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <random>
#include <string>

#include "session.h"
#include "tree/config_file.h"
#include "tree/config_format.h"
#include "tree/tree_lines.h"

namespace {
// The literal is split before "dos" because d is a hex digit and would otherwise be read as part
// of the escape \xC4.
const std::string Sample =
    "vi,-R\r\n"
    "c:\\                                    \r\n"
    "\xC3\xC4\xC4\xC4"
    "dos                                C:\\DOS\r\n"
    "\xB3   \xC0\xC4\xC4\xC4"
    "zip                            C:\\DOS\\ZIP\r\n";

// Bytes that mean something to the reader, and a few that mean nothing.
const char Telling[] = {'\r', '\n', '\x1a', '\0', ',', '"', ' ', '\\', '\xB3', '\xC3', '\xFF', 'a'};

class Mangler {
public:
    explicit Mangler(unsigned seed) : random_(seed) {}

    std::string Next() {
        std::string bytes = Pick(4) == 0 ? Noise() : Sample;
        int changes = Pick(12);
        for (int i = 0; i < changes; ++i) Change(bytes);
        return bytes;
    }

private:
    // Gives 0 to below - 1. The argument must be at least 1, since 0 - 1 wraps round to the
    // largest size_t.
    std::size_t Pick(std::size_t below) {
        return std::uniform_int_distribution<std::size_t>(0, below - 1)(random_);
    }
    char AnyByte() { return static_cast<char>(Pick(256)); }

    std::string Noise() {
        std::string bytes(Pick(600), '\0');
        for (char& c : bytes) c = Pick(3) == 0 ? Telling[Pick(sizeof Telling)] : AnyByte();
        return bytes;
    }

    void Change(std::string& bytes) {
        // The + 1 lets a change fall at the very end, and keeps Pick's argument above 0 when the
        // bytes are empty.
        std::size_t at = Pick(bytes.size() + 1);
        switch (Pick(5)) {
        case 0: bytes.insert(at, 1, Telling[Pick(sizeof Telling)]); break;
        case 1: bytes.insert(at, 1, AnyByte()); break;
        case 2: bytes.erase(at, Pick(40)); break;
        case 3:  // repeated stretches make long lines and many lines
            // Keeps the growth in bounds: one run adds at most 199 * 299 = 59,501 bytes, so a run
            // never takes the text past 99,500.
            if (bytes.size() < 40'000) {
                std::string piece = bytes.substr(at, Pick(200));
                std::string run;
                for (std::size_t n = Pick(300); n > 0; --n) run += piece;
                bytes.insert(at, run);
            }
            break;
        default: bytes.resize(at); break;
        }
    }

    std::mt19937 random_;
};

// An ASSERT leaves just this function, not the test that called it, so the caller wraps the call
// in ASSERT_NO_FATAL_FAILURE.
void ExpectSound(const ConfigContent& content, const std::string& bytes) {
    ASSERT_LE(content.Tree.size(), static_cast<std::size_t>(MaxTreeLines));
    for (const TreeEntry& entry : content.Tree) {
        ASSERT_EQ(TreeLine(entry).size(), static_cast<std::size_t>(TreeLineWidth));
        ASSERT_EQ(entry.TreePath.find_first_of(std::string("\r\n\x1a", 3)), std::string::npos);
    }
    ASSERT_EQ(content.EditorName.find(','), std::string::npos);
    // Both settings are cut from the first line, so together they can't be longer than the file.
    ASSERT_LE(content.EditorName.size() + content.EditorSwitches.size(), bytes.size());
}

// HasEditorLine is left out of the comparison because it may rightly change: an empty file has no
// editor line, but its empty settings are written as "," and a line end, which reads back as one.
bool SameContent(const ConfigContent& a, const ConfigContent& b) {
    if (a.EditorName != b.EditorName || a.EditorSwitches != b.EditorSwitches) return false;
    if (a.Tree.size() != b.Tree.size()) return false;
    for (std::size_t i = 0; i < a.Tree.size(); ++i)
        if (TreeLine(a.Tree[i]) != TreeLine(b.Tree[i]) || a.Tree[i].TreePath != b.Tree[i].TreePath)
            return false;
    return true;
}
}  // namespace

// Whatever the file holds, what is read from it is a sound table, and
// writing that out and reading it again gives the same table back.
TEST(ConfigFuzz, MangledFilesReadAsSoundTablesThatWriteBackTheSame) {
    Mangler mangler(20240611);
    for (int round = 0; round < 4000; ++round) {
        std::string bytes = mangler.Next();
        ConfigContent content = ParseConfig(bytes);
        ASSERT_NO_FATAL_FAILURE(ExpectSound(content, bytes)) << "round " << round;
        std::string written = FormatConfig(content.EditorName, content.EditorSwitches, content.Tree);
        ConfigContent again = ParseConfig(written);
        ASSERT_TRUE(SameContent(content, again)) << "round " << round;
        // The second writing must match the first byte for byte, so a file no longer changes once
        // it has been through the program.
        ASSERT_EQ(FormatConfig(again.EditorName, again.EditorSwitches, again.Tree), written)
            << "round " << round;
    }
}

// The same files as the drive's own, and now and then a directory or a fifo
// in the file's place.
TEST(ConfigFuzz, MangledFilesOnADriveLeaveASoundTable) {
    Drive d("D");
    // One Session serves all 300 rounds, so each read starts from the table the round before left
    // behind.
    Session s(d, {});
    Mangler mangler(7);
    for (int round = 0; round < 300; ++round) {
        // Clears the name whatever stood there, since a directory or fifo from an earlier round
        // would be in the way of the next file.
        std::filesystem::remove_all(d.Path("trov.cfg"));
        if (round % 50 == 10) d.MakeDir("trov.cfg");
        else if (round % 50 == 20) ASSERT_EQ(::mkfifo(d.Path("trov.cfg").c_str(), 0644), 0);
        else d.Write("trov.cfg", mangler.Next());
        ReadTree(s.App);
        const std::vector<TreeEntry>& tree = s.App.Tree.Tree;
        // Never empty: even a file without tree lines, a directory or a fifo leaves at least the
        // root line, which TreeIndex 1 then points to.
        ASSERT_GE(tree.size(), 1u) << "round " << round;
        ASSERT_LE(tree.size(), static_cast<std::size_t>(MaxTreeLines)) << "round " << round;
        for (const TreeEntry& entry : tree) ASSERT_EQ(TreeLine(entry).size(), 35u) << "round " << round;
        ASSERT_EQ(s.App.Tree.TreeIndex, 1);
    }
}
