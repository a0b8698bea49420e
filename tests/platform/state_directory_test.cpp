#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "platform/content_hash.h"
#include "platform/state_directory.h"
#include "temp_tree.h"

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

TEST(StateDirectory, FollowsTheBaseDirectoryConvention) {
    struct Case { const char* state; const char* home; const char* expected; };
    const Case cases[] = {
        {"/srv/state", "/home/ann", "/srv/state/trov"},
        {"/srv/state/", "/home/ann", "/srv/state/trov"},
        {nullptr, "/home/ann", "/home/ann/.local/state/trov"},
        {"", "/home/ann/", "/home/ann/.local/state/trov"},
        {"relative/state", "/home/ann", "/home/ann/.local/state/trov"},
        {nullptr, nullptr, ""},
        {nullptr, "relative", ""},
    };
    for (const Case& k : cases) {
        Environment env;
        env.Set("XDG_STATE_HOME", k.state);
        env.Set("HOME", k.home);
        EXPECT_EQ(StateDirectory(), k.expected)
            << (k.state ? k.state : "(unset)") << " " << (k.home ? k.home : "(unset)");
    }
}

TEST(StateDirectory, IsMadeWithEveryMissingLevelPrivate) {
    TempTree t;
    t.Dir("home");
    ASSERT_EQ(::chmod(t.At("home").c_str(), 0755), 0);
    std::string dir = t.At("home/.local/state/trov");
    mode_t saved = ::umask(0);
    int error = MakeStateDirectory(dir);
    ::umask(saved);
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
    EXPECT_EQ(ContentHash(std::string("a\0b", 3)).size(), 64u);
    EXPECT_NE(ContentHash(std::string("a\0b", 3)), ContentHash("a"));
}
}  // namespace
