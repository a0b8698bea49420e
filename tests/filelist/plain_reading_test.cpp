#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <sched.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "filelist/entry_format.h"
#include "filelist/read_directory.h"
#include "platform/cp437.h"
#include "screen/screen_writer.h"
#include "session.h"

namespace {
namespace fs = std::filesystem;

std::string AttributeLetters(std::uint8_t bits) {
    std::string letters = "----";
    if (bits & Attribute::ReadOnly) letters[0] = 'r';
    if (bits & Attribute::Hidden) letters[1] = 'h';
    if (bits & Attribute::System) letters[2] = 's';
    if (bits & Attribute::Archive) letters[3] = 'a';
    return letters;
}

// A file's row as drawn and its name on disk.
struct PlainEntry {
    std::string Text;
    std::string RealName;
};

struct PlainReading {
    std::vector<PlainEntry> List;
    std::uint64_t Bytes = 0;
    std::uint64_t OnDisk = 0;
};

// The file list as the simplest reading makes it: every name of the
// directory but the directories, each looked up on its own, its entry built
// column by column, sorted by the upper-case shown name and then the real one.
PlainReading ReadPlainly(const FileSystem& files, const std::string& dir) {
    std::vector<std::pair<std::string, PlainEntry>> keyed;
    PlainReading plain;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        FileDetails d;
        if (files.IsDirectory(e.path()) || files.Details(e.path(), d) != 0) continue;
        std::string shown = DisplayName(name);
        std::string text = " " + PadCut(PadCut(Cp437::Lower(shown), 12), 14) +
                           PadCut(" " + std::to_string(d.Size), 10) + TwoDigits(d.Hour) + ":" +
                           TwoDigits(d.Minute) + " " + TwoDigits(d.Month) + "-" + TwoDigits(d.Day) +
                           "-" + TwoDigits(d.Year) + " " + AttributeLetters(d.Attributes);
        keyed.push_back({PadCut(Cp437::Upper(shown), 12), {text, name}});
        plain.Bytes += d.Size;
        plain.OnDisk += d.Size / 2048 * 2048 + 2048;
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second.RealName < b.second.RealName;
    });
    for (auto& [key, entry] : keyed) plain.List.push_back(std::move(entry));
    return plain;
}

// Several thousand files, so that the names come in several stretches, are
// looked up on several threads and make a list big enough to be freed aside
// when read again, of every kind a directory holds, and a few directories;
// returns how many files it made.
std::size_t MakeMixedDirectory(Drive& c) {
    std::mt19937 random(15);
    const std::string odd[] = {"new\nline",
                               "bad\xFF\xFEutf8",
                               "caf\xC3\xA9.txt",
                               "\xC3\x89"
                               "COLE.TXT",
                               " lead space",
                               "README",
                               "readme",
                               "ReadMe",
                               std::string(255, 'n'),
                               "a.b.c.d",
                               "trailing.",
                               ".hidden",
                               ".Hidden.TXT",
                               "\x01\x1b[2J"};
    std::vector<std::string> names(std::begin(odd), std::end(odd));
    for (int i = 0; i < 2600; ++i) names.push_back("f" + std::to_string(i) + ".txt");
    for (int i = 0; i < 800; ++i)
        names.push_back("Long_Report_" + std::to_string(i) + "_final.markdown");
    // Shown alike and equal far past the first bytes of their real names.
    for (int i = 0; i < 400; ++i)
        names.push_back("a_shared_beginning_longer_than_any_key_" + std::to_string(i) + ".log");
    for (int i = 0; i < 300; ++i) names.push_back(".dot" + std::to_string(i));
    for (const std::string& name : names) {
        c.Write(name, std::string(random() % 5000, 'x'));
        timeval times[2] = {{static_cast<time_t>(random() % 2000000000), 0}, {}};
        times[1] = times[0];
        EXPECT_EQ(::utimes(c.Path(name).c_str(), times), 0) << name;
        if (random() % 7 == 0) c.SetMode(name, 0444);
        // Regular files keep the Samba attribute where the file system has room for it.
        if (random() % 3 == 0) {
            std::string value = random() % 2 ? "0x20" : "0x1";
            ::setxattr(c.Path(name).c_str(), "user.DOSATTRIB", value.data(), value.size(), 0);
        }
    }
    for (int i = 0; i < 40; ++i) {
        c.MakeDir("sub" + std::to_string(i));
        fs::create_symlink(c.Path(names[random() % names.size()]), c.Path("link" + std::to_string(i)));
        fs::create_symlink(c.Path("gone" + std::to_string(i)), c.Path("dangling" + std::to_string(i)));
        fs::create_directory_symlink(c.Path("sub0"), c.Path("dirlink" + std::to_string(i)));
        EXPECT_EQ(::mkfifo(c.Path("pipe" + std::to_string(i)).c_str(), 0644), 0);
    }
    return names.size() + 3 * 40;
}

// The first one and two processors of this thread's set, and the whole set.
std::vector<cpu_set_t> ProcessorSets() {
    cpu_set_t all;
    CPU_ZERO(&all);
    if (::sched_getaffinity(0, sizeof all, &all) != 0) return {};
    std::vector<cpu_set_t> sets;
    cpu_set_t some;
    CPU_ZERO(&some);
    for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&some) < 2; ++cpu) {
        if (!CPU_ISSET(cpu, &all)) continue;
        CPU_SET(cpu, &some);
        if (CPU_COUNT(&some) < CPU_COUNT(&all)) sets.push_back(some);
    }
    sets.push_back(all);
    return sets;
}

}  // namespace

TEST(PlainReading, TheListIsTheSameOnAnyNumberOfProcessors) {
    Drive c{"C"};
    std::size_t made = MakeMixedDirectory(c);
    Session s(c, std::vector<int>{});
    PlainReading plain = ReadPlainly(s.Files, c.Root());
    ASSERT_EQ(plain.List.size(), made);
    std::vector<cpu_set_t> sets = ProcessorSets();
    ASSERT_FALSE(sets.empty());
    for (const cpu_set_t& set : sets) {
        ASSERT_EQ(::sched_setaffinity(0, sizeof set, &set), 0);
        ReadDirectory(s.App);
        const std::vector<FileEntry>& list = s.App.List.FileList;
        ASSERT_EQ(list.size(), plain.List.size()) << CPU_COUNT(&set) << " processors";
        for (std::size_t i = 0; i < list.size(); ++i) {
            ASSERT_EQ(EntryRow(list[i]), plain.List[i].Text)
                << i << ", " << CPU_COUNT(&set) << " processors";
            ASSERT_EQ(list[i].RealName, plain.List[i].RealName) << i;
        }
        EXPECT_TRUE(s.StatusLog.back().starts_with(
            " " + std::to_string(list.size()) + " file(s), " +
            WithCommas(static_cast<long long>(plain.Bytes)) + " bytes, " +
            WithCommas(static_cast<long long>(plain.OnDisk)) + " bytes on disk, "))
            << s.StatusLog.back();
    }
}
