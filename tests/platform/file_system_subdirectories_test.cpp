/*
 * Checks which entries FileSystem::ListSubdirectories reports for a directory, in what order and
 * with which flags, in a temporary tree that serves as drive C. The tests put entries into the
 * tree, and List turns what comes back into Seen values that are compared as whole vectors, so a
 * missing, extra or wrongly flagged entry fails the same comparison. One test takes its expected
 * order from readdir, while those with mounts or links sort by name first. Tests that need a proc
 * file system skip where the host offers none.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <linux/magic.h>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "temp_tree.h"

namespace {
struct Seen {
    std::string name;
    bool link = false, system = false;
    bool operator==(const Seen&) const = default;
};

// GoogleTest finds this operator through the namespace of Seen and uses it in failure messages,
// where a link to proc reads "toproc link system".
std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << s.name << (s.link ? " link" : "") << (s.system ? " system" : "");
}

class Subdirectories : public ::testing::Test {
protected:
    std::vector<Seen> List(const std::string& dir) {
        std::vector<SubdirectoryEntry> found;
        // EXPECT, because ASSERT returns without a value and so cannot stand in a function that
        // returns one; after a failure the comparison goes on with whatever was found.
        EXPECT_EQ(fs.ListSubdirectories(dir, found), 0) << dir;
        std::vector<Seen> seen;
        for (const auto& e : found) seen.push_back({e.RealName, e.IsLink, e.IsSystem});
        return seen;
    }
    // The directory's own order, as readdir gives it, of the names wanted.
    std::vector<std::string> HostOrder(const std::string& dir, const std::vector<std::string>& wanted) {
        std::vector<std::string> order;
        DIR* d = ::opendir(dir.c_str());
        // A directory that cannot be opened gives an empty order instead of a crash; the caller's
        // check on the size catches it.
        while (const dirent* e = d ? ::readdir(d) : nullptr)
            if (std::find(wanted.begin(), wanted.end(), e->d_name) != wanted.end())
                order.push_back(e->d_name);
        if (d) ::closedir(d);
        return order;
    }
    // Asks for the file system's type, since a plain directory may also bear the name /proc; a
    // failed statfs counts as no.
    bool IsProc(const char* path) {
        struct statfs info {};
        return ::statfs(path, &info) == 0 && info.f_type == PROC_SUPER_MAGIC;
    }

    // Must stay above fs, whose initializer calls t.Root().
    TempTree t;
    FileSystem fs{{{'C', t.Root()}}, t.Root()};
};

TEST_F(Subdirectories, OnlyDirectoriesInTheHostsOrder) {
    for (const char* dir : {"DOS", "util", ".hidden", "Work Files", "zeta", "alpha", "M"}) t.Dir(dir);
    t.Dir("util/zip");                 // below, not listed
    ::chmod(t.At("zeta").c_str(), 0);  // unreadable still counts
    t.Write("readme.txt", "r");
    t.Write(".profile", "p");
    ASSERT_EQ(::mkfifo(t.At("pipe").c_str(), 0644), 0);
    t.Link("tofile", t.At("readme.txt"));
    t.Link("broken", t.At("nowhere"));
    t.Link("todir", t.At("util"));
    // Read only after the last entry is made, since another one could change the directory's
    // order. Of the three links only todir is wanted: the others lead to a file and to nothing.
    std::vector<std::string> names = HostOrder(
        t.Root(), {"DOS", "util", ".hidden", "Work Files", "zeta", "alpha", "M", "todir"});
    std::vector<Seen> expected;
    for (const auto& name : names) expected.push_back({name, name == "todir", false});
    // Seven directories and todir; without this, a short host listing could match an equally short
    // result.
    ASSERT_EQ(expected.size(), 8u);
    EXPECT_EQ(List(t.Root()), expected);
}

TEST_F(Subdirectories, WhatCannotBeListedIsAnError) {
    t.Write("file", "x");
    // Starts with an entry in it, so the check for empty shows that a failed call clears the list.
    std::vector<SubdirectoryEntry> found{{"stale"}};
    EXPECT_EQ(fs.ListSubdirectories(t.At("missing"), found), ENOENT);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(fs.ListSubdirectories(t.At("file"), found), ENOTDIR);
    t.Dir("empty");
    EXPECT_EQ(fs.ListSubdirectories(t.At("empty"), found), 0);
    EXPECT_TRUE(found.empty());
}

// Kernel file systems mounted below the drive; a tmpfs, which devtmpfs
// resembles in every statfs field, holds real files and is not one of them.
TEST_F(Subdirectories, PseudoFileSystemsAreSystemDirectories) {
    struct Case {
        const char* type;
        bool system;
    };
    const Case cases[] = {{"proc", true},     {"sysfs", true},  {"cgroup2", true},
                          {"devtmpfs", true}, {"devpts", true}, {"tmpfs", false}};
    std::vector<std::unique_ptr<TestMount>> mounts;
    std::vector<Seen> expected = {{"plain", false, false}};
    for (const auto& k : cases) {
        mounts.push_back(std::make_unique<TestMount>(t.Dir(k.type), k.type));
        // A type that cannot be mounted here drops out of the test, and its directory goes too, or
        // it would be listed as a plain one nobody expects.
        if (mounts.back()->Mounted()) expected.push_back({k.type, false, k.system});
        else ::rmdir(t.At(k.type).c_str());
    }
    if (!mounts.front()->Mounted()) GTEST_SKIP() << mounts.front()->Reason();
    t.Dir("plain");
    std::vector<Seen> seen = List(t.Root());
    auto byName = [](const Seen& a, const Seen& b) { return a.name < b.name; };
    std::sort(seen.begin(), seen.end(), byName);
    std::sort(expected.begin(), expected.end(), byName);
    EXPECT_EQ(seen, expected);
    // Relies on tmpfs being the last case.
    if (mounts.back()->Mounted()) {
        t.Dir("tmpfs/inside");
        EXPECT_EQ(List(t.At("tmpfs")), (std::vector<Seen>{{"inside", false, false}}));
    }
}

TEST_F(Subdirectories, ALinkToAPseudoFileSystemIsBothLinkAndSystem) {
    if (!IsProc("/proc")) GTEST_SKIP() << "no proc file system at /proc";
    t.Link("toproc", "/proc");
    t.Link("toplain", t.Dir("plain"));
    std::vector<Seen> seen = List(t.Root());
    std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return a.name < b.name; });
    EXPECT_EQ(seen, (std::vector<Seen>{
                        {"plain", false, false}, {"toplain", true, false}, {"toproc", true, true}}));
}

// A drive whose root is itself on proc: everything below is the kernel's.
TEST_F(Subdirectories, EverythingBelowAPseudoRootIsSystem) {
    if (!IsProc("/proc")) GTEST_SKIP() << "no proc file system at /proc";
    std::vector<Seen> seen = List("/proc");
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(seen.empty());
    for (const auto& s : seen) EXPECT_TRUE(s.system) << s;
}
}  // namespace
