#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "drive.h"
#include "filelist/sorted_files.h"
#include "platform/file_system.h"

namespace {

// Runs the calling thread, and the listing threads it starts, on the first
// `count` of the processors it may use now; the old set comes back after.
class OnProcessors {
public:
    explicit OnProcessors(int count) {
        CPU_ZERO(&old_);
        ::sched_getaffinity(0, sizeof old_, &old_);
        cpu_set_t fewer;
        CPU_ZERO(&fewer);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < count; ++cpu)
            if (CPU_ISSET(cpu, &old_)) CPU_SET(cpu, &fewer), ++taken;
        ::sched_setaffinity(0, sizeof fewer, &fewer);
    }
    ~OnProcessors() { ::sched_setaffinity(0, sizeof old_, &old_); }
    OnProcessors(const OnProcessors&) = delete;
    OnProcessors& operator=(const OnProcessors&) = delete;

private:
    cpu_set_t old_;
};

// The process in `dir` while it lives; back where it was after.
class InDirectory {
public:
    explicit InDirectory(const std::string& dir)
        : old_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        EXPECT_EQ(::chdir(dir.c_str()), 0);
    }
    ~InDirectory() {
        EXPECT_EQ(::fchdir(old_), 0);
        ::close(old_);
    }
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;

private:
    int old_;
};

int ProcessorsNow() {
    cpu_set_t set;
    CPU_ZERO(&set);
    ::sched_getaffinity(0, sizeof set, &set);
    return CPU_COUNT(&set);
}

std::string Described(const std::string& name, const FileDetails& d) {
    return name + " " + std::to_string(d.Size) + " " + std::to_string(d.Year) + "-" +
           std::to_string(d.Month) + "-" + std::to_string(d.Day) + " " + std::to_string(d.Hour) + ":" +
           std::to_string(d.Minute) + ":" + std::to_string(d.Second) + " " +
           std::to_string(d.Attributes);
}

std::vector<std::string> Described(const std::vector<FileEntry>& list) {
    std::vector<std::string> out;
    for (const FileEntry& e : list)
        out.push_back(Described(e.RealName, e.Details) + " " + std::to_string(e.ShownHash) +
                      (e.Twin ? " twin" : ""));
    return out;
}

std::vector<std::string> Described(const std::vector<DirectoryEntry>& list) {
    std::vector<std::string> out;
    for (const DirectoryEntry& e : list)
        out.push_back(Described(e.RealName, e.Details) + " " + e.DisplayName +
                      (e.IsDirectory ? " dir" : "") + (e.IsLink ? " link" : ""));
    return out;
}

// A directory of many batches, so that several threads share its lookups,
// with the kinds of entry that take another path through them: links to
// files and to directories, dangling links, a fifo, read-only and hidden
// files, names in three scripts and names that differ only in case.
struct ListingThreads : ::testing::Test {
    static constexpr int Plain = 6000;
    static constexpr int TwinPairs = 20;
    Drive c{"C"};

    void SetUp() override {
        for (int i = 0; i < Plain; ++i) {
            std::string name = (i % 3 ? "file" : "a_longer_file_name_") + std::to_string(i) + ".txt";
            c.Write(name, std::string(static_cast<std::size_t>(i % 7), 'x'));
            SetTime(name, 700000000 + (i % 50) * 86401);
        }
        for (const char* name : {"Ελληνικά.txt", "русский текст.doc", "日本語のファイル.txt", "Same.TXT",
                                 "same.txt", ".hidden", "locked.txt"})
            c.Write(name, name);
        // Pairs apart only in case, whose hashes fall on both halves.
        for (int i = 0; i < TwinPairs; ++i) {
            c.Write("Pair" + std::to_string(i) + ".TXT", "upper");
            c.Write("pair" + std::to_string(i) + ".txt", "lower");
        }
        c.SetMode("locked.txt", 0444);
        c.MakeDir("Sub");
        ::symlink(c.Path("Sub").c_str(), c.Path("ToSub").c_str());
        ::symlink(c.Path("same.txt").c_str(), c.Path("ToFile").c_str());
        ::symlink(c.Path("nowhere").c_str(), c.Path("Dangling").c_str());
        ::mkfifo(c.Path("pipe").c_str(), 0644);
    }
    void SetTime(const std::string& name, std::time_t when) const {
        const struct timespec times[2] = {{when, 0}, {when, 0}};
        ::utimensat(AT_FDCWD, c.Path(name).c_str(), times, AT_SYMLINK_NOFOLLOW);
    }
    FileSystem Files() const { return FileSystem({{'C', c.Root()}}, c.Root()); }
    std::vector<std::string> Sorted(const FileSystem& files, FileTotals& totals) const {
        std::vector<FileEntry> list;
        EXPECT_EQ(ReadSortedFiles(files, c.Root(), list, totals), 0);
        MarkTwins(list);
        return Described(list);
    }
    std::vector<std::string> HostOrder(const FileSystem& files) const {
        std::vector<DirectoryEntry> entries;
        EXPECT_EQ(files.ListDirectory(c.Root(), entries), 0);
        return Described(entries);
    }
};

}  // namespace

TEST_F(ListingThreads, OneThreadAndSeveralListTheSameFilesInTheSameOrder) {
    if (ProcessorsNow() < 2) GTEST_SKIP() << "one processor: nothing to share";
    FileTotals alone, shared;
    std::vector<std::string> one, several, oneInHostOrder, severalInHostOrder;
    {
        OnProcessors single(1);
        one = Sorted(Files(), alone);
        oneInHostOrder = HostOrder(Files());
    }
    several = Sorted(Files(), shared);
    severalInHostOrder = HostOrder(Files());
    // Every file but the directory and the link to it; nothing twice.
    EXPECT_EQ(one.size(), static_cast<std::size_t>(Plain + 2 * TwinPairs + 7 + 3));
    // Same.TXT and same.txt and the pairs, and nothing else, are twins.
    EXPECT_EQ(
        std::count_if(one.begin(), one.end(), [](const std::string& e) { return e.ends_with(" twin"); }),
        2 * TwinPairs + 2);
    EXPECT_EQ(several, one);
    EXPECT_EQ(severalInHostOrder, oneInHostOrder);
    EXPECT_EQ(shared.Bytes, alone.Bytes);
    EXPECT_EQ(shared.OnDisk, alone.OnDisk);
}

// The current directory is looked into from the working directory when the
// process is in it, else from its descriptor: both give the same list.
TEST_F(ListingThreads, TheWorkingDirectoryListsAsAnyOther) {
    FileTotals elsewhere, inside;
    std::vector<std::string> fromOutside, fromOutsideInHostOrder, fromInside, fromInsideInHostOrder;
    {
        InDirectory away("/");
        fromOutside = Sorted(Files(), elsewhere);
        fromOutsideInHostOrder = HostOrder(Files());
    }
    {
        InDirectory in(c.Root());
        fromInside = Sorted(Files(), inside);
        fromInsideInHostOrder = HostOrder(Files());
    }
    EXPECT_EQ(fromOutside.size(), static_cast<std::size_t>(Plain + 2 * TwinPairs + 7 + 3));
    EXPECT_EQ(fromInside, fromOutside);
    EXPECT_EQ(fromInsideInHostOrder, fromOutsideInHostOrder);
    EXPECT_EQ(inside.Bytes, elsewhere.Bytes);
}

// The tree scan and the look for a file in any case read the current
// directory just before the file list does, and leave its names for it.
TEST_F(ListingThreads, NamesLeftByTheTreeScanListAsAFreshRead) {
    std::vector<std::string> fresh = HostOrder(Files());
    FileSystem files = Files();
    std::vector<SubdirectoryEntry> subdirectories;
    ASSERT_EQ(files.ListSubdirectories(c.Root(), subdirectories), 0);
    EXPECT_EQ(subdirectories.size(), 2u);
    ASSERT_TRUE(files.Resolve("C:\\NOSUCH.CFG"));
    EXPECT_EQ(HostOrder(files), fresh);
    FileTotals totals, freshTotals;
    ASSERT_EQ(files.ListSubdirectories(c.Root(), subdirectories), 0);
    EXPECT_EQ(Sorted(files, totals), Sorted(Files(), freshTotals));
}

TEST_F(ListingThreads, NamesLeftBeforeAChangeAreNotUsed) {
    FileSystem files = Files();
    std::vector<SubdirectoryEntry> subdirectories;
    ASSERT_EQ(files.ListSubdirectories(c.Root(), subdirectories), 0);
    c.Write("new.txt", "new");
    ASSERT_EQ(::unlink(c.Path("file1.txt").c_str()), 0);
    std::vector<std::string> listed = HostOrder(files);
    EXPECT_EQ(listed, HostOrder(Files()));
    std::size_t news = 0, gone = 0;
    for (const std::string& e : listed) {
        news += e.rfind("new.txt ", 0) == 0;
        gone += e.rfind("file1.txt ", 0) == 0;
    }
    EXPECT_EQ(news, 1u);
    EXPECT_EQ(gone, 0u);
}
