#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/directory_batches.h"
#include "platform/directory_stretches.h"
#include "platform/file_descriptor.h"
#include "platform/processors.h"
#include "temp_tree.h"

namespace {
// Long names, some not ASCII, so that a directory of a few thousand is past
// the size where reading it in stretches pays.
std::string MakeDirectory(const TempTree& tree, const std::string& name, int files) {
    std::string dir = tree.Dir(name);
    for (int i = 0; i < files; ++i) {
        std::string file = dir + "/" + (i % 7 == 0 ? "αρχείο_" : "a_long_enough_name_of_file_") +
                           std::to_string(i) + ".txt";
        Descriptor made;
        made.Take(::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
        if (made.Get() < 0) ADD_FAILURE() << file;
    }
    ::mkdir((dir + "/sub").c_str(), 0755);
    ::symlink("sub", (dir + "/link").c_str());
    return dir;
}

int OpenDirectory(const std::string& dir) {
    return ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// A directory open for reading, and its state then.
struct Opened {
    explicit Opened(const std::string& dir) {
        fd.Take(OpenDirectory(dir));
        EXPECT_EQ(::fstat(fd.Get(), &self), 0) << dir;
    }
    Descriptor fd;
    struct stat self {};
};

// The names in the order read, each checked to have its place in that order.
std::vector<std::string> Flatten(const std::vector<NameBatch>& batches,
                                 std::vector<std::string> names = {}) {
    for (const NameBatch& batch : batches) {
        EXPECT_FALSE(batch.Names.empty());
        for (const BatchName& name : batch.Names) names.push_back(name.Name);
    }
    return names;
}

std::vector<std::string> ReadInOne(int fd) {
    std::vector<NameBatch> batches;
    EXPECT_EQ(::lseek(fd, 0, SEEK_SET), 0);
    EXPECT_EQ(ReadAllNames(fd, batches), 0);
    std::size_t place = 0;
    for (const NameBatch& batch : batches) {
        EXPECT_EQ(batch.First, place);
        place += batch.Names.size();
    }
    return Flatten(batches);
}

// The test's own look at the file system: the program's, were it wrong,
// would make the tests that need one skip rather than fail.
bool IsHashedExt4(int fd) {
    struct statfs kind {};
    int flags = 0;
    return ::fstatfs(fd, &kind) == 0 && kind.f_type == EXT4_SUPER_MAGIC &&
           ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_INDEX_FL) != 0;
}

struct Stretches {
    std::vector<std::string> Names;
    bool Meet = true;  // each ends at just the record the next begins with
};

// Each stretch read on its own through a fresh descriptor.
Stretches ReadEachStretch(const std::string& dir, const std::vector<std::int64_t>& starts) {
    Stretches read;
    std::string nextFirst;
    for (std::size_t k = starts.size(); k-- > 0;) {
        Descriptor fd;
        fd.Take(OpenDirectory(dir));
        EXPECT_EQ(::lseek(fd.Get(), starts[k], SEEK_SET), starts[k]);
        ReadPlace place;
        place.At = starts[k];
        if (k + 1 < starts.size()) place.Until = starts[k + 1];
        std::vector<NameBatch> batches;
        EXPECT_EQ(ReadAllNames(fd.Get(), batches, &place), 0);
        EXPECT_TRUE(place.Ordered);
        if ((place.Stopped ? place.StoppedAt : "") != nextFirst) read.Meet = false;
        nextFirst = place.FirstRecord;
        std::vector<std::string> stretch = Flatten(batches);
        read.Names.insert(read.Names.begin(), stretch.begin(), stretch.end());
    }
    return read;
}

constexpr std::int64_t HashMiddle = std::int64_t{0x40000000} << 32;
constexpr std::int64_t Past = INT64_MAX - 1;

TEST(DirectoryStretches, AnyCutGivesTheNamesOfOneReadInItsOrder) {
    TempTree tree;
    // Cuts before the first record, between two, past the last, several
    // stretches empty; a small directory is hashed but not indexed. A read
    // sees only the position after each record, so a stretch that holds no
    // record keeps the first one it meets: the next stretch's first, which
    // then is read twice, and the stretches do not meet.
    struct Cut {
        std::vector<std::int64_t> Starts;
        bool Meet;
    };
    const std::vector<Cut> cuts = {
        {{0}, true},
        {{0, 0}, true},
        {{0, 13}, true},
        {{0, HashMiddle}, true},
        {{0, Past}, true},
        {{0, std::int64_t{1} << 32, HashMiddle / 3, HashMiddle, HashMiddle + HashMiddle / 2 + 12345},
         true},
        {{0, HashMiddle / 4, HashMiddle / 2, HashMiddle, Past - 1, Past}, true},
        {{0, 1000, 2000, std::int64_t{0x7ffffffe} << 32}, false},
        {{0, HashMiddle, HashMiddle + 1}, false},
    };
    for (int files : {40, 9000}) {
        std::string dir = MakeDirectory(tree, "d" + std::to_string(files), files);
        Descriptor fd;
        fd.Take(OpenDirectory(dir));
        ASSERT_GE(fd.Get(), 0);
        std::vector<std::string> whole = ReadInOne(fd.Get());
        ASSERT_EQ(whole.size(), static_cast<std::size_t>(files) + 2);
        for (std::size_t c = 0; c < cuts.size(); ++c) {
            SCOPED_TRACE(std::to_string(files) + " files, cut " + std::to_string(c));
            const std::vector<std::int64_t>& starts = cuts[c].Starts;
            if (IsHashedExt4(fd.Get()) && files > 40) {
                Stretches read = ReadEachStretch(dir, starts);
                EXPECT_EQ(read.Meet, cuts[c].Meet);
                if (read.Meet) {
                    EXPECT_EQ(read.Names, whole);
                }
            }
            for (unsigned threads : {1u, 2u, 3u}) {
                std::vector<NameBatch> batches;
                ASSERT_EQ(ReadAllNamesInStretches(fd.Get(), starts, threads, batches), 0);
                EXPECT_EQ(Flatten(batches), whole) << threads << " threads";
                std::size_t place = 0;
                for (const NameBatch& batch : batches) {
                    EXPECT_EQ(batch.First, place);
                    place += batch.Names.size();
                }
            }
        }
    }
}

TEST(DirectoryStretches, ABigHashedDirectoryIsCutIntoNearlyEvenStretches) {
    TempTree tree;
    Opened big(MakeDirectory(tree, "big", 9000));
    Descriptor& fd = big.fd;
    const struct stat& self = big.self;
    if (!IsHashedExt4(fd.Get()) || UsableProcessors() < 2)
        GTEST_SKIP() << "needs a hashed ext4 directory and two processors";
    std::vector<std::int64_t> starts = StretchStarts(fd.Get(), self);
    ASSERT_GE(starts.size(), 2u);
    EXPECT_EQ(starts.front(), 0);

    std::vector<NameBatch> upToSecond;
    ReadPlace place;
    place.Until = starts[1];
    ASSERT_EQ(::lseek(fd.Get(), 0, SEEK_SET), 0);
    ASSERT_EQ(ReadAllNames(fd.Get(), upToSecond, &place), 0);
    double share = static_cast<double>(Flatten(upToSecond).size()) / 9000;
    EXPECT_GT(share, 0.6 / starts.size());
    EXPECT_LT(share, 1.4 / starts.size());

    std::vector<NameBatch> batches;
    ASSERT_EQ(ReadWholeDirectory(fd.Get(), self, batches), 0);
    EXPECT_EQ(Flatten(batches), ReadInOne(fd.Get()));
}

TEST(DirectoryStretches, ASmallOrUnhashedDirectoryIsReadInOne) {
    TempTree tree;
    Opened small(MakeDirectory(tree, "small", 40));
    EXPECT_TRUE(StretchStarts(small.fd.Get(), small.self).empty());
    Opened proc("/proc");
    proc.self.st_size = 1 << 30;
    EXPECT_TRUE(StretchStarts(proc.fd.Get(), proc.self).empty());
}
}  // namespace
