/*
 * Checks where the state directory lies and how it is made, how a file is told from what later
 * stands under its name, how a path is resolved, and the content hash. The functions that touch
 * the disk return 0 or an errno value, which the tests compare directly, and hand results back
 * through a reference. The tests use real files and links in trees of their own. Some also change
 * state of the whole process, the environment variables and the umask, which has to be put back
 * for the tests that follow.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "drive.h"
#include "state_home.h"
#include "temp_tree.h"
#include "platform/content_hash.h"
#include "platform/file_identity.h"
#include "platform/state_directory.h"

namespace {

// Null removes the variable, while "" sets it to nothing; the table below tries both, as a program
// can tell them apart.
void SetOrUnset(const char* name, const char* value) {
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
}

TEST(StateDirectory, FollowsTheBaseDirectoryConvention) {
    StateHome home;  // puts both variables back afterwards
    // Only an absolute XDG_STATE_HOME is used; unset, empty and relative values all fall back to
    // HOME. A slash at the end of either one is not doubled.
    struct Case {
        const char* state;
        const char* home;
        const char* directory;
    } cases[] = {
        {"/x/state", "/home/ann", "/x/state/trov"},
        {"/x/state/", "/home/ann", "/x/state/trov"},
        {nullptr, "/home/ann", "/home/ann/.local/state/trov"},
        {"", "/home/ann", "/home/ann/.local/state/trov"},
        {"relative/state", "/home/ann/", "/home/ann/.local/state/trov"},
    };
    for (const Case& c : cases) {
        SetOrUnset("XDG_STATE_HOME", c.state);
        SetOrUnset("HOME", c.home);
        EXPECT_EQ(StateDirectory(), c.directory) << (c.state ? c.state : "(unset)");
    }
    ::unsetenv("XDG_STATE_HOME");
    ::unsetenv("HOME");
    // With neither variable set the home depends on who runs the test, so only the end of the path
    // can be compared.
    EXPECT_TRUE(StateDirectory().ends_with("/.local/state/trov")) << "the account's home";
}

TEST(StateDirectory, IsMadePrivateWithTheDirectoriesAboveIt) {
    Drive d;
    ASSERT_EQ(MakeStateDirectory(d.Path("a/b/trov")), 0);
    for (const char* dir : {"a", "a/b", "a/b/trov"}) {
        struct stat info {};
        ASSERT_EQ(::stat(d.Path(dir).c_str(), &info), 0) << dir;
        EXPECT_EQ(info.st_mode & 0777, 0700u) << dir;
    }
    EXPECT_EQ(MakeStateDirectory(d.Path("a/b/trov")), 0) << "there already";
    d.Write("file", "");
    EXPECT_EQ(MakeStateDirectory(d.Path("file")), ENOTDIR);
    EXPECT_EQ(MakeStateDirectory(d.Path("file/trov")), ENOTDIR);
    // The link leads to a directory that was accepted just above, so it is refused for being a
    // link and not for its target.
    ASSERT_EQ(::symlink(d.Path("a/b/trov").c_str(), d.Path("link").c_str()), 0);
    EXPECT_EQ(MakeStateDirectory(d.Path("link")), ELOOP);
    EXPECT_EQ(MakeStateDirectory(""), ENOENT);
}

TEST(FileIdentity, TellsAFileFromItsLaterSelves) {
    Drive d;
    d.Write("f.txt", "one\n");
    // A relative target is resolved from the directory of the link, so this finds the f.txt beside
    // it.
    ASSERT_EQ(::symlink("f.txt", d.Path("link").c_str()), 0);
    FileIdentity first, viaLink, again, rewritten, replaced;
    ASSERT_EQ(IdentifyFile(d.Path("f.txt"), first), 0);
    ASSERT_EQ(IdentifyFile(d.Path("link"), viaLink), 0);
    ASSERT_EQ(IdentifyFile(d.Path("f.txt"), again), 0);
    EXPECT_EQ(first, viaLink);
    EXPECT_EQ(first, again);
    EXPECT_EQ(first.Size, 4u);
    // The size grows from 4 to 8 bytes, so the identities differ even if both writes get the same
    // time stamp.
    d.Write("f.txt", "one\ntwo\n");
    ASSERT_EQ(IdentifyFile(d.Path("f.txt"), rewritten), 0);
    EXPECT_NE(first, rewritten);
    // Made while f.txt still exists, so the two cannot share an inode; after the rename the name
    // and the bytes are as before and the inode is another.
    d.Write("g.txt", "one\ntwo\n");
    ASSERT_EQ(::rename(d.Path("g.txt").c_str(), d.Path("f.txt").c_str()), 0);
    ASSERT_EQ(IdentifyFile(d.Path("f.txt"), replaced), 0);
    EXPECT_NE(rewritten.Inode, replaced.Inode);
    EXPECT_EQ(IdentifyFile(d.Path("missing"), replaced), ENOENT);
}

TEST(FileIdentity, TheRealPathHasNoLinksAndNoDots) {
    Drive d;
    d.Write("dir/f.txt", "");
    ASSERT_EQ(::symlink("dir", d.Path("to-dir").c_str()), 0);
    std::string expected, real;
    // The expected path comes from RealPathOf too, since the temporary directory may itself lie
    // below a link.
    ASSERT_EQ(RealPathOf(d.Path("dir/f.txt"), expected), 0);
    ASSERT_EQ(RealPathOf(d.Path("to-dir/../dir/./f.txt"), real), 0);
    EXPECT_EQ(real, expected);
    EXPECT_TRUE(real.starts_with("/"));
    EXPECT_EQ(RealPathOf(d.Path("dir/missing"), real), ENOENT);
    // It held the path found above, so a failed call clears it.
    EXPECT_EQ(real, "");
}

}  // namespace

namespace {
// Sets the variables for one test and puts them back after it.
class Environment {
public:
    ~Environment() {
        for (auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }
    void Set(const std::string& name, const char* value) {
        if (!saved_.contains(name)) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) ::setenv(name.c_str(), value, 1);
        else ::unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(StateDirectory, IsMadeWithEveryMissingLevelPrivate) {
    TempTree t;
    t.Dir("home");
    // Set by chmod, which the umask does not touch, so the later check knows the exact mode.
    ASSERT_EQ(::chmod(t.At("home").c_str(), 0755), 0);
    std::string dir = t.At("home/.local/state/trov");
    // With no umask to take bits away, the modes found below are those MakeStateDirectory itself
    // brings about.
    mode_t saved = ::umask(0);
    int error = MakeStateDirectory(dir);
    ::umask(saved);
    // Checked only after the umask is back, because a failing ASSERT leaves the test at once.
    ASSERT_EQ(error, 0);
    for (const char* level : {"home/.local", "home/.local/state", "home/.local/state/trov"}) {
        struct stat info {};
        ASSERT_EQ(::stat(t.At(level).c_str(), &info), 0) << level;
        EXPECT_TRUE(S_ISDIR(info.st_mode)) << level;
        EXPECT_EQ(info.st_mode & 07777, 0700u) << level;
    }
    struct stat home {};
    ASSERT_EQ(::stat(t.At("home").c_str(), &home), 0);
    EXPECT_EQ(home.st_mode & 07777, 0755u) << "a level that was there is left as it is";
    EXPECT_EQ(MakeStateDirectory(dir), 0) << "made already";
    t.Write("file", "");
    EXPECT_EQ(MakeStateDirectory(t.At("file")), ENOTDIR);
    EXPECT_EQ(MakeStateDirectory(t.At("file/below")), ENOTDIR);
    EXPECT_EQ(MakeStateDirectory(""), ENOENT);
}

TEST(ContentHash, IsTheSha256OfTheBytes) {
    EXPECT_EQ(ContentHash(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(ContentHash("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // The explicit length keeps the zero byte and the b after it; a hash that stopped at the zero
    // would equal that of "a". The 64 characters are two hex digits for each of 32 bytes.
    EXPECT_EQ(ContentHash(std::string("a\0b", 3)).size(), 64u);
    EXPECT_NE(ContentHash(std::string("a\0b", 3)), ContentHash("a"));
}
}  // namespace
