#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/key_codes.h"
#include "session.h"

namespace {
struct NamedFile {
    const char* name;
    bool executeBit;
};

// Whatever its name holds, the highlighted file is what runs: a blank or a
// shell character in it never splits it into other words or commands.
TEST(ExecuteCommand, ANameWithBlanksOrShellCharactersRunsAsOneName) {
    const NamedFile cases[] = {
        {"my go.bat", false},
        {"a;touch pwned.bat", false},
        {"$(touch pwned).bat", false},
        {"-x.bat", false},
        {"my tool", true},
        {"a;touch pwned", true},
    };
    for (const NamedFile& k : cases) {
        Drive c;
        c.Write(k.name, "echo ran > ran.txt\n");
        ::chmod(c.Path(k.name).c_str(), k.executeBit ? 0755 : 0644);
        Session s(c, Keys({"x", "q", Key::Esc}));
        s.Run();
        EXPECT_TRUE(c.Exists("ran.txt")) << k.name;
        EXPECT_FALSE(c.Exists("pwned")) << k.name;
    }
}
}  // namespace
