#include <gtest/gtest.h>

#include <algorithm>

#include "platform/key_codes.h"
#include "session.h"
#include "variable_set.h"

#ifdef COMPANION_DIR
namespace {
// An editor that fails says why above " - any key -" until a key is pressed,
// and that key is no command; one that succeeds is followed by the list at once.
TEST(EditWithCompanion, AFailedEditorWaitsForAKeyASuccessfulOneDoesNot) {
    for (int status : {3, 0}) {
        Drive c;
        c.Write("readme.txt", "text");
        c.WriteScript("bin/editor", "echo cannot edit >&2\nexit " + std::to_string(status) + "\n");
        VariableSet visual("VISUAL", c.Path("bin/editor"));
        // "u": the unzip prompt shows only when the key is read as a command.
        Session s(c, Keys({"e", Snap, "u", Key::Esc, Key::Esc}));
        s.Shell.Settings.PathPrefix = COMPANION_DIR;
        s.Run();
        bool waited = false;
        for (const std::string& row : s.Shot(0).Glyphs)
            waited = waited || row.starts_with(" - any key -");
        EXPECT_EQ(waited, status != 0) << status;
        EXPECT_EQ(s.StatusShown("unzip to: "), status == 0) << status;
        EXPECT_TRUE(s.StatusShown("editing: readme.txt...")) << status;
    }
}
}  // namespace
#endif
