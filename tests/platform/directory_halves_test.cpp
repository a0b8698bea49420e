/*
 * Directories filled with real files are read in one pass and again in two parts split at a chosen
 * position, and both must give the same names in the same order. ReadInOne supplies the reference,
 * ReadStretches drives the two parts by hand through ReadPlace, and ReadAllNamesInHalves does the
 * whole in one call. HalvingPoint must offer a middle for a big indexed ext4 directory, but none
 * for a small one or for /proc. Checks that need such a file system ask IsIndexedExt4 first.
 */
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
#include "platform/directory_halves.h"
#include "platform/file_descriptor.h"
#include "platform/processors.h"
#include "temp_tree.h"

namespace {
// Long names, some not ASCII, so that a directory of a few thousand is past
// the size where reading it in halves pays.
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

// The names in the order read, each checked to have its place in that order.
std::vector<std::string> Flatten(const std::vector<NameBatch>& batches) {
    std::vector<std::string> names;
    for (const NameBatch& batch : batches) {
        EXPECT_FALSE(batch.Names.empty());
        // First is the place of the batch's first name in the whole list: after batches of 3 and 2
        // names the next one must say 5.
        EXPECT_EQ(batch.First, names.size());
        for (const BatchName& name : batch.Names) names.push_back(name.Name);
    }
    return names;
}

std::vector<std::string> ReadInOne(int fd) {
    std::vector<NameBatch> batches;
    // The descriptor keeps its position from earlier reads, so without rewinding only the rest of
    // the directory would be read.
    EXPECT_EQ(::lseek(fd, 0, SEEK_SET), 0);
    EXPECT_EQ(ReadAllNames(fd, batches), 0);
    return Flatten(batches);
}

bool IsIndexedExt4(int fd) {
    struct statfs kind {};
    int flags = 0;
    // The order matters: each call is made only if the checks before it held, so kind and flags
    // are filled in before they are looked at.
    return ::fstatfs(fd, &kind) == 0 && kind.f_type == EXT4_SUPER_MAGIC &&
           ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_INDEX_FL) != 0;
}

// The stretch before `middle` and the one from there, each read on its own,
// checked to meet at one record.
std::vector<std::string> ReadStretches(const std::string& dir, int fd, std::int64_t middle) {
    EXPECT_EQ(::lseek(fd, 0, SEEK_SET), 0);
    std::vector<NameBatch> first, second;
    ReadPlace before;
    before.Until = middle;
    EXPECT_EQ(ReadAllNames(fd, first, &before), 0);
    // The directory is opened anew because a duplicated descriptor would share its file position
    // with fd, and moving one would move the other.
    Descriptor other;
    other.Take(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    EXPECT_EQ(::lseek(other.Get(), middle, SEEK_SET), middle);
    ReadPlace after;
    after.At = middle;
    EXPECT_EQ(ReadAllNames(other.Get(), second, &after), 0);
    EXPECT_TRUE(before.Ordered && after.Ordered);
    EXPECT_EQ(before.FirstRecord, ".");
    if (before.Stopped) {
        // If the first part stopped early, the record it stopped at must be the one the second
        // part begins with, or a name would be lost or read twice. If it ran to the end, the
        // second part must find no record at all.
        EXPECT_EQ(before.StoppedAt, after.FirstRecord);
    } else {
        EXPECT_EQ(after.FirstRecord, "");
    }
    std::vector<std::string> names = Flatten(first);
    for (const NameBatch& batch : second)
        for (const BatchName& name : batch.Names) names.push_back(name.Name);
    return names;
}

// This is 2^62, half of the positive range of a signed 64-bit position.
constexpr std::int64_t HashMiddle = std::int64_t{0x40000000} << 32;

TEST(DirectoryHalves, AnyMiddleGivesTheNamesOfOneReadInItsOrder) {
    TempTree tree;
    for (int files : {40, 9000}) {
        std::string dir = MakeDirectory(tree, "d" + std::to_string(files), files);
        Descriptor fd;
        fd.Take(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        ASSERT_GE(fd.Get(), 0);
        std::vector<std::string> whole = ReadInOne(fd.Get());
        // The subdirectory and the link come on top of the files, so 40 files give 42 names; "."
        // and ".." are not among them.
        ASSERT_EQ(whole.size(), static_cast<std::size_t>(files) + 2);
        // A middle may fall before the first record, between two, or past the
        // last; a small directory is hashed but not indexed.
        for (std::int64_t middle :
             {std::int64_t{0}, std::int64_t{13}, std::int64_t{1000}, std::int64_t{1} << 32,
              HashMiddle / 3, HashMiddle, HashMiddle + HashMiddle / 2 + 12345,
              std::int64_t{0x7ffffffe} << 32, INT64_MAX - 1}) {
            SCOPED_TRACE(std::to_string(files) + " files, middle " + std::to_string(middle));
            // The two parts are compared by hand only on an indexed ext4 directory, while
            // ReadAllNamesInHalves below must give the right names on whatever file system holds
            // the tree.
            if (IsIndexedExt4(fd.Get())) {
                EXPECT_EQ(ReadStretches(dir, fd.Get(), middle), whole);
            }
            std::vector<NameBatch> batches;
            ASSERT_EQ(ReadAllNamesInHalves(fd.Get(), middle, batches), 0);
            EXPECT_EQ(Flatten(batches), whole);
        }
    }
}

TEST(DirectoryHalves, ABigHashedDirectoryIsReadInTwoNearlyEvenHalves) {
    TempTree tree;
    std::string dir = MakeDirectory(tree, "big", 9000);
    Descriptor fd;
    fd.Take(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat self {};
    ASSERT_EQ(::fstat(fd.Get(), &self), 0);
    if (!IsIndexedExt4(fd.Get()) || UsableProcessors() < 2)
        GTEST_SKIP() << "needs a hashed ext4 directory and two processors";
    std::optional<std::int64_t> middle = HalvingPoint(fd.Get(), self);
    ASSERT_TRUE(middle.has_value());

    std::vector<NameBatch> upToMiddle;
    ReadPlace place;
    place.Until = *middle;
    ASSERT_EQ(ReadAllNames(fd.Get(), upToMiddle, &place), 0);
    std::size_t before = Flatten(upToMiddle).size();
    EXPECT_TRUE(place.Stopped);
    // Hashing spreads the names only roughly evenly, so anything between 3600 and 5400 names
    // before the middle will do.
    EXPECT_GT(before, 9000 * 4 / 10);
    EXPECT_LT(before, 9000 * 6 / 10);

    std::vector<NameBatch> batches;
    // The descriptor still stands where the partial read left it, so the result is whole only if
    // this call starts again from the beginning by itself.
    ASSERT_EQ(ReadWholeDirectory(fd.Get(), self, batches), 0);
    EXPECT_EQ(Flatten(batches), ReadInOne(fd.Get()));
}

TEST(DirectoryHalves, ASmallOrUnhashedDirectoryIsReadInOne) {
    TempTree tree;
    std::string dir = MakeDirectory(tree, "small", 40);
    Descriptor fd;
    fd.Take(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat self {};
    ASSERT_EQ(::fstat(fd.Get(), &self), 0);
    EXPECT_FALSE(HalvingPoint(fd.Get(), self).has_value());
    Descriptor root;
    root.Take(::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_EQ(::fstat(root.Get(), &self), 0);
    // A pretended size of 1 GiB rules out smallness as the reason, so the refusal has to come from
    // the kind of file system.
    self.st_size = 1 << 30;
    EXPECT_FALSE(HalvingPoint(root.Get(), self).has_value());
}
}  // namespace
