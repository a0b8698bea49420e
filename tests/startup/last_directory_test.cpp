#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

#include "platform/key_codes.h"
#include "session.h"
#include "startup/last_directory.h"

namespace fs = std::filesystem;

// The directory the user moved to, as a host path without a line end, in
// place of the empty file the shell made for it; its mode stays the shell's.
TEST(LastDirectory, IsWhereTheRunEnded) {
    Drive c("C"), t("T");
    c.Write("top.txt", "");
    c.Write("Proj/Src/code.txt", "");
    t.Write("lastdir", "");
    t.SetMode("lastdir", 0600);
    Session s(c, Keys({"p", "proj\\src", Key::Enter, Key::Esc}));
    s.Run();
    ASSERT_EQ(s.App.List.CurrentDir, "C:\\Proj\\Src");
    EXPECT_EQ(WriteLastDirectory(s.Files, t.Path("lastdir")), 0);
    EXPECT_EQ(t.Read("lastdir"), c.Path("Proj/Src"));
    struct stat info {};
    ASSERT_EQ(::stat(t.Path("lastdir").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A link in the file's place could lead anywhere: nothing is written through
// it, and it stays a link.
TEST(LastDirectory, ALinkIsNotWrittenThrough) {
    Drive c("C"), t("T");
    c.Write("top.txt", "");
    t.Write("precious", "keep");
    fs::create_symlink(t.Path("precious"), t.Path("lastdir"));
    Session s(c, Keys({Key::Esc}));
    s.Run();
    EXPECT_EQ(WriteLastDirectory(s.Files, t.Path("lastdir")), ELOOP);
    EXPECT_EQ(t.Read("precious"), "keep");
    EXPECT_TRUE(fs::is_symlink(t.Path("lastdir")));
}
