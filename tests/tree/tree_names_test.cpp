#include <gtest/gtest.h>

#include "platform/key_codes.h"
#include "session.h"

namespace {
// The tree shows directories by their names in their own script, as the
// list shows files; TROV.CFG keeps the code page 437 form of its lines.
TEST(TreeNames, DirectoriesShowInTheirOwnScript) {
    Drive c;
    c.MakeDir("Каталог/日本語");
    c.MakeDir("report-2024-01");
    c.MakeDir("report-2024-02");
    c.Write("a.txt", "");
    Session s(c, Keys({"t", Snap, Key::Esc}));
    s.Run();
    EXPECT_EQ(s.Shot().Row(2).substr(45), "c:\\" + std::string(32, ' '));
    EXPECT_EQ(s.Shot().Row(3).substr(45), "\u251C\u2500\u2500\u2500rep~-2024-01" + std::string(19, ' '));
    EXPECT_EQ(s.Shot().Row(4).substr(45), "\u251C\u2500\u2500\u2500rep~-2024-02" + std::string(19, ' '));
    EXPECT_EQ(s.Shot().Row(5).substr(45), "\u2514\u2500\u2500\u2500каталог" + std::string(24, ' '));
    EXPECT_EQ(s.Shot().Row(6).substr(45), "    \u2514\u2500\u2500\u2500日本語" + std::string(21, ' '));
}
}  // namespace
