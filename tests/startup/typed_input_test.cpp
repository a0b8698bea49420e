// What is typed or pasted reaches only what it was meant for: a paste is never
// a run of commands, and text for a field stays in the field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "platform/terminal_key_decoder.h"
#include "session.h"

namespace {
const char* const FiveFiles[] = {"one.txt", "two.txt", "three.txt", "four.txt", "five.txt"};

void WriteFiveFiles(Drive& c, const std::string& dir = "") {
    for (const char* name : FiveFiles) c.Write(dir + name, name);
}

void ExpectFiveFiles(const Drive& c, const std::string& dir = "") {
    for (const char* name : FiveFiles) EXPECT_EQ(c.Read(dir + name), name) << dir << name;
}

std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A 67-character path whose first 60 characters name its grandparent.
const std::string LongDir = "projects/customer-reports/quarterly-summaries/north-wing/qa/data";
const std::string LongPath = "C:\\projects\\customer-reports\\quarterly-summaries\\north-wing\\qa\\data";

// Text as the terminal's decoder turns its UTF-8 into keys.
std::vector<int> TerminalKeys(const std::string& utf8) {
    TerminalKeyDecoder decoder;
    decoder.Feed(utf8);
    std::vector<int> keys;
    while (int key = decoder.Next(true)) keys.push_back(key);
    return keys;
}

int TreeLineOf(Drive& c, const std::string& path) {
    Session s(c, {});
    s.Run();
    const auto& tree = s.App.Tree.Tree;
    for (std::size_t i = 0; i < tree.size(); ++i)
        if (tree[i].TreePath == path) return static_cast<int>(i) + 1;
    return 0;
}
}  // namespace

// "a dog" as keys: tag all, untag one, delete four, open a shell.
TEST(PastedText, InTheFileListIsDroppedWhole) {
    Drive c;
    WriteFiveFiles(c);
    Session s(c, Keys({Pasted("a dog"), Pasted("\r"), Snap, Key::Esc}));
    s.Run();
    ExpectFiveFiles(c);
    EXPECT_EQ(s.Screen.HandOvers, 0);
    for (int row = 2; row <= 6; ++row) EXPECT_EQ(s.Shot().Row(row)[0], ' ') << row;  // none tagged
    EXPECT_EQ(s.Keyboard.Overruns(), 0);
}

TEST(PastedText, InTheTreeIsDroppedWhole) {
    Drive c;
    WriteFiveFiles(c);
    c.MakeDir("sub");
    Session s(c, Keys({"t", Pasted("ad\r"), Key::Esc, Key::Esc}));
    s.Run();
    ExpectFiveFiles(c);
    EXPECT_EQ(s.App.List.CurrentDir, "C:\\");
    EXPECT_EQ(s.Keyboard.Overruns(), 0);
}

// E in the viewer would leave it to edit the file.
TEST(PastedText, InTheViewerIsDroppedWhole) {
    Drive c;
    WriteFiveFiles(c);
    Session s(c, Keys({Key::Enter, Pasted("e"), Key::Esc, Key::Esc}));
    s.Run();
    EXPECT_EQ(s.Screen.HandOvers, 0);
    EXPECT_EQ(s.Keyboard.Overruns(), 0);
}

TEST(PastedText, IsNoAnswerToTheOverwriteQuestion) {
    Drive c;
    c.Write("a.txt", "new");
    c.Write("out/a.txt", "old");
    Session s(c, Keys({" ", "c", "out", Key::Enter, Pasted("y"), "n"}));
    s.Run();
    EXPECT_EQ(c.Read("out/a.txt"), "old");
    EXPECT_TRUE(s.StatusShown(" 0 file(s) copied"));
}

// The line break in the paste neither accepts the field nor lets the rest run.
TEST(PastedText, InAFieldStaysTextOfTheField) {
    Drive c;
    c.Write("a.txt", "a");
    Session s(c, Keys({"r", Pasted("renamed.txt\r\nkeep all"), Snap, Key::Esc, Key::Esc}));
    s.Run();
    EXPECT_EQ(s.Shot().Row(25).substr(0, 32), "rename file: renamed.txtkeep all");
    EXPECT_EQ(c.Read("a.txt"), "a");
    EXPECT_EQ(s.Screen.HandOvers, 0);
    EXPECT_EQ(s.Keyboard.Overruns(), 0);

    Session t(c, Keys({"r", Pasted("renamed.txt\r\n"), Key::Enter, Key::Esc}));
    t.Run();
    EXPECT_EQ(c.Read("renamed.txt"), "a");
}

// Typed past the 60 cells of the field, the path goes on; before, the field
// was accepted at its 60th character and "qa\data" ran as commands in the
// directory it had changed to.
TEST(LongAnswers, APathLongerThanTheFieldIsTypedWhole) {
    Drive c;
    WriteFiveFiles(c, "projects/customer-reports/quarterly-summaries/north-wing/");
    WriteFiveFiles(c, LongDir + "/");
    Session s(c, Keys({"p", LongPath.c_str(), Key::Enter, Key::Esc}));
    s.Run();
    EXPECT_EQ(s.App.List.CurrentDir, LongPath);
    ExpectFiveFiles(c, "projects/customer-reports/quarterly-summaries/north-wing/");
    ExpectFiveFiles(c, LongDir + "/");
    EXPECT_EQ(s.Keyboard.Overruns(), 0);
}

TEST(LongAnswers, ALongEditorPathStaysOutOfTheSwitches) {
    Drive c;
    c.Write("a.txt", "a");
    const std::string editor = "/usr/local/bin/my-favourite-editor";
    Session s(c, Keys({5, editor.c_str(), Key::Enter, "-n", Key::Enter, Key::Esc}));
    s.Run();
    EXPECT_EQ(s.App.Editor.EditorName, editor);
    EXPECT_EQ(s.App.Editor.EditorSwitches, "-n");
    EXPECT_EQ(s.Keyboard.Overruns(), 0);
}

// Ctrl-A and Ctrl-K edit the pre-filled target instead of accepting it.
TEST(LongAnswers, ControlKeysEditAPrefilledTarget) {
    Drive c;
    c.Write("a.txt", "a");
    c.Write("b.txt", "b");
    c.MakeDir("qi");
    c.MakeDir("fig");
    constexpr int CtrlA = 1, CtrlK = 11;
    Session s(c, Keys({Key::Down, " ", "c", "qi", Key::Enter, Key::Up, " ", "m", CtrlA, CtrlK, "fig",
                       Key::Enter, Key::Esc}));
    s.Run();
    EXPECT_EQ(c.Read("qi/b.txt"), "b");
    EXPECT_EQ(c.Read("fig/a.txt"), "a");
    EXPECT_FALSE(c.Exists("qi/a.txt"));
    EXPECT_EQ(s.Keyboard.Overruns(), 0);
}

// Keys typed in one go after the key that ends a field were meant for the
// field: they are dropped, never run as commands.
TEST(LongAnswers, KeysTypedOnAfterAFieldEndsAreDropped) {
    Drive c;
    WriteFiveFiles(c, "sub/");
    Session s(c, Keys({"p", ScriptedKeyboard::Burst({'s', 'u', 'b', Key::Tab, 'a', 'd'}), Key::Esc}));
    s.Run();
    EXPECT_EQ(s.App.List.CurrentDir, "C:\\sub");
    ExpectFiveFiles(c, "sub/");
    EXPECT_EQ(s.Keyboard.Overruns(), 0);
}

// A target chosen in the tree that is longer than the field is offered whole
// next time; before, its first 60 characters named the grandparent.
TEST(LongAnswers, ALastTargetLongerThanTheFieldIsKeptWhole) {
    Drive c;
    c.MakeDir(LongDir);
    c.Write("a.txt", "a");
    c.Write("b.txt", "b");
    int line = TreeLineOf(c, LongPath);
    ASSERT_GT(line, 1);
    std::vector<int> toLine(static_cast<std::size_t>(line - 1), Key::Down);
    Session s(c, Join({Keys({" ", "c", Key::Enter}), toLine,
                       Keys({Key::Enter, " ", "c", Snap, Key::Enter, Key::Esc})}));
    s.Run();
    EXPECT_EQ(c.Read(LongDir + "/a.txt"), "a");
    EXPECT_EQ(c.Read(LongDir + "/b.txt"), "b");
    EXPECT_FALSE(c.Exists("projects/customer-reports/quarterly-summaries/north-wing/b.txt"));
    EXPECT_EQ(s.App.Copy.LastTarget, LongPath);
    // The field shows the first 60 characters, the cursor on its first cell.
    EXPECT_EQ(s.Shot().Row(25).substr(9, 60), LongPath.substr(0, 60));
    EXPECT_EQ(s.Shot().CursorColumn, 10);
    EXPECT_EQ(s.Keyboard.Overruns(), 0);
}

// Any script can be typed: the file gets exactly the UTF-8 name typed, and the
// field shows it. Before, a character code page 437 lacks made no key, and
// "\u041e\u0442\u0447\u0451\u0442.txt" renamed the file to a hidden ".txt".
TEST(TypedText, RenameGivesTheNameAsTyped) {
    const char* const names[] = {
        "\xd0\x9e\xd1\x82\xd1\x87\xd1\x91\xd1\x82.txt",                          // Cyrillic
        "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e.txt",                              // CJK, two cells each
        "\xce\x95\xce\xbb\xce\xbb\xce\xb7\xce\xbd\xce\xb9\xce\xba\xce\xac.txt",  // Greek
        "caf\xc3\xa9 \xe2\x82\xac.txt",  // in code page 437 and not
    };
    for (const char* name : names) {
        Drive c;
        c.Write("a.txt", "a");
        Session s(c, Join({Keys({"r"}), TerminalKeys(name), Keys({Snap, Key::Enter, Key::Esc})}));
        s.Run();
        EXPECT_EQ(s.Shot().Row(25).substr(0, 13 + std::string(name).size()),
                  std::string("rename file: ") + name)
            << name;
        EXPECT_EQ(c.Read(name), "a") << name;
        EXPECT_FALSE(c.Exists("a.txt")) << name;
        EXPECT_FALSE(c.Exists(".txt")) << name;
    }
}
