#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "drive.h"
#include "tmux_session.h"

#ifdef TROV_PATH
namespace {
const char* const FiveFiles[] = {"one.txt", "two.txt", "three.txt", "four.txt", "five.txt"};

// The built trov in tmux on a temporary drive C:, under a shell that runs
// `cat -v` once trov has ended, so what a paste sends then can be seen. The
// editor is harmless, should a paste ever start it.
struct TypedInputInTmux : ::testing::Test {
    Drive c{"C"};
    std::unique_ptr<TmuxSession> tmux;

    void SetUp() override {
        if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    }
    void Start() {
        std::vector<std::string> command{"/bin/sh", "-c", "\"$0\"; echo \"exit=$?\"; exec cat -v",
                                         TROV_PATH};
        std::vector<std::string> env{"TROV_DRIVES=C=" + c.Root(), "SHELL=/bin/sh", "VISUAL=true",
                                     "EDITOR=true"};
        tmux = std::make_unique<TmuxSession>(command, TmuxOptions{25, 80, env, c.Root()});
        ASSERT_TRUE(tmux->Started());
        ASSERT_TRUE(tmux->WaitFor("bytes free")) << tmux->Text();
    }
    bool Highlighted(int row) const {
        return tmux->LineWithColours(row).find("47m") != std::string::npos;
    }
    // Trov itself, among the processes below the pane's.
    int TrovPid() const {
        std::vector<std::string> below{tmux->Format("#{pane_pid}")};
        for (std::size_t i = 0; i < below.size(); ++i) {
            std::string comm;
            std::ifstream("/proc/" + below[i] + "/comm") >> comm;
            if (comm == "trov") return std::stoi(below[i]);
            std::ifstream children("/proc/" + below[i] + "/task/" + below[i] + "/children");
            for (std::string child; children >> child;) below.push_back(child);
        }
        return 0;
    }
    // After trov, a paste reaches `cat -v` as the shell's own terminal gets it.
    void ExpectPastesUnmarkedAfterTrov() {
        tmux->Paste("after-trov");
        tmux->SendKey("Enter");
        ASSERT_TRUE(tmux->WaitUntil([](const std::string& s) {
            return s.find("after-trov\n") != s.rfind("after-trov\n");  // echoed, then printed
        })) << tmux->Text();
        EXPECT_EQ(tmux->Text().find("[20"), std::string::npos) << tmux->Text();
    }
};

}  // namespace

// Taken as keys, "a dog" tags all, untags one, deletes four and opens a shell.
TEST_F(TypedInputInTmux, APasteInTheFileListIsDropped) {
    for (const char* name : FiveFiles) c.Write(name, name);
    Start();
    ASSERT_TRUE(Highlighted(2));
    ASSERT_TRUE(tmux->Paste("a dog"));
    tmux->SendKey("Down");
    ASSERT_TRUE(tmux->WaitUntil([&](const std::string&) { return Highlighted(3); })) << tmux->Text();
    for (int row = 2; row <= 6; ++row) EXPECT_EQ(tmux->Lines()[row - 1][0], ' ') << tmux->Text();
    tmux->SendKey("Escape");
    ASSERT_TRUE(tmux->WaitFor("exit=0")) << tmux->Text();
    for (const char* name : FiveFiles) EXPECT_EQ(c.Read(name), name);
    ExpectPastesUnmarkedAfterTrov();
}

// Typed in a burst as a user types, Cyrillic goes into the field and the
// file gets exactly the UTF-8 name; before, only ".txt" reached the field.
TEST_F(TypedInputInTmux, CyrillicTypedIntoRenameNamesTheFile) {
    const std::string name = "\xd0\x9e\xd1\x82\xd1\x87\xd1\x91\xd1\x82.txt";
    c.Write("a.txt", "a");
    Start();
    tmux->SendKey("r");
    ASSERT_TRUE(tmux->WaitFor("rename file:")) << tmux->Text();
    ASSERT_TRUE(tmux->Type(name));
    ASSERT_TRUE(tmux->WaitFor("rename file: " + name)) << tmux->Text();
    tmux->SendKey("Enter");
    ASSERT_TRUE(tmux->WaitFor("\xd0\xbe\xd1\x82\xd1\x87\xd1\x91\xd1\x82.txt"))
        << tmux->Text();  // listed, lower case
    tmux->SendKey("Escape");
    ASSERT_TRUE(tmux->WaitFor("exit=0")) << tmux->Text();
    EXPECT_EQ(c.Read(name), "a");
    EXPECT_FALSE(c.Exists("a.txt"));
}

// Taken as keys, the line break renames and "keep all" starts the editor.
TEST_F(TypedInputInTmux, APasteInAFieldStaysInTheField) {
    c.Write("a.txt", "a");
    Start();
    tmux->SendKey("r");
    ASSERT_TRUE(tmux->WaitFor("rename file:")) << tmux->Text();
    ASSERT_TRUE(tmux->Paste("renamed.txt\nkeep all"));
    ASSERT_TRUE(tmux->WaitFor("rename file: renamed.txtkeep all")) << tmux->Text();
    tmux->SendKey("Escape");
    ASSERT_TRUE(tmux->WaitUntil([](const std::string& s) {
        return s.find("rename file:") == std::string::npos;
    })) << tmux->Text();
    tmux->SendKey("Escape");
    ASSERT_TRUE(tmux->WaitFor("exit=0")) << tmux->Text();
    EXPECT_EQ(c.Read("a.txt"), "a");
    EXPECT_FALSE(c.Exists("renamed.txt"));
}

// A shell started from trov gets its pastes as the terminal sends them to
// programs that did not ask for marks, and back in trov a paste is dropped again.
TEST_F(TypedInputInTmux, AChildProgramGetsPastesUnmarked) {
    for (const char* name : FiveFiles) c.Write(name, name);
    Start();
    tmux->SendKey("o");
    ASSERT_TRUE(tmux->WaitUntil([](const std::string& s) {
        return s.starts_with("#") || s.starts_with("$");
    })) << tmux->Text();
    tmux->Type("cat -v");
    tmux->SendKey("Enter");
    tmux->Paste("in-child");
    tmux->SendKey("Enter");
    ASSERT_TRUE(tmux->WaitUntil([](const std::string& s) {
        return s.find("in-child\n") != s.rfind("in-child\n");
    })) << tmux->Text();
    EXPECT_EQ(tmux->Text().find("[20"), std::string::npos) << tmux->Text();
    tmux->SendKeys({"C-d"});
    tmux->Type("exit");
    tmux->SendKey("Enter");
    ASSERT_TRUE(tmux->WaitFor("bytes free")) << tmux->Text();
    ASSERT_TRUE(tmux->Paste("a dog"));
    tmux->SendKey("Escape");
    ASSERT_TRUE(tmux->WaitFor("exit=0")) << tmux->Text();
    for (const char* name : FiveFiles) EXPECT_EQ(c.Read(name), name);
}

// After an executed program the terminal is the shell's and a paste comes as
// keys: its first answers " - any key -", the rest does not run.
TEST_F(TypedInputInTmux, APasteAfterAProgramOnlyAnswersTheWait) {
    for (const char* name : FiveFiles) c.Write(name, name);
    c.WriteScript("run.sh", "echo ran-it\n");
    Start();
    tmux->SendKeys({"Down", "Down", "Down", "x"});
    ASSERT_TRUE(tmux->WaitFor(" - any key -")) << tmux->Text();
    ASSERT_TRUE(tmux->Paste("kad"));
    ASSERT_TRUE(tmux->WaitFor("bytes free")) << tmux->Text();
    tmux->SendKey("Escape");
    ASSERT_TRUE(tmux->WaitFor("exit=0")) << tmux->Text();
    for (const char* name : FiveFiles) EXPECT_EQ(c.Read(name), name);
    EXPECT_TRUE(c.Exists("run.sh"));
}

const std::string LongDir = "projects/customer-reports/quarterly-summaries/north-wing/qa/data";
const std::string NorthWing = "projects/customer-reports/quarterly-summaries/north-wing/";

// Typed in one go, as a pasting terminal without marks would send it too: the
// 67-character path stays in the field, none of it runs in the list.
TEST_F(TypedInputInTmux, APathLongerThanTheFieldIsTypedWhole) {
    for (const char* name : FiveFiles) c.Write(NorthWing + name, name);
    for (const char* name : FiveFiles) c.Write(LongDir + "/" + name, name);
    c.Write("root.txt", "");
    Start();
    tmux->SendKey("p");
    ASSERT_TRUE(tmux->WaitFor("target path:")) << tmux->Text();
    tmux->Type("C:\\projects\\customer-reports\\quarterly-summaries\\north-wing\\qa\\data");
    ASSERT_TRUE(tmux->WaitFor("quarterly-summaries\\north-wing\\qa\\data")) << tmux->Text();
    tmux->SendKey("Enter");
    ASSERT_TRUE(tmux->WaitFor(
        " directory of c:\\...\\customer-reports\\quarterly-summaries\\north-wing\\qa\\data"))
        << tmux->Text();
    ASSERT_TRUE(tmux->WaitFor("5 file(s)")) << tmux->Text();
    tmux->SendKey("Escape");
    ASSERT_TRUE(tmux->WaitFor("exit=0")) << tmux->Text();
    for (const char* name : FiveFiles) EXPECT_EQ(c.Read(NorthWing + name), name);
    for (const char* name : FiveFiles) EXPECT_EQ(c.Read(LongDir + "/" + name), name);
}

// The target chosen in the tree is offered whole the next time.
TEST_F(TypedInputInTmux, ALastTargetLongerThanTheFieldIsKeptWhole) {
    c.MakeDir(LongDir);
    c.Write("a.txt", "a");
    c.Write("b.txt", "b");
    Start();
    tmux->SendKeys({"Space", "c", "Enter"});
    ASSERT_TRUE(tmux->WaitFor("\u2514\u2500\u2500\u2500data")) << tmux->Text();
    tmux->SendKeys({"Down", "Down", "Down", "Down", "Down", "Down", "Enter"});
    ASSERT_TRUE(tmux->WaitUntil([&](const std::string&) { return c.Exists(LongDir + "/a.txt"); }))
        << tmux->Text();
    ASSERT_TRUE(tmux->WaitFor(" 1 file(s) copied")) << tmux->Text();
    ASSERT_TRUE(tmux->WaitFor("bytes free")) << tmux->Text();
    tmux->SendKeys({"Space", "c"});
    ASSERT_TRUE(tmux->WaitFor("copy to: C:\\projects\\customer-reports")) << tmux->Text();
    tmux->SendKey("Enter");
    ASSERT_TRUE(tmux->WaitUntil([&](const std::string&) { return c.Exists(LongDir + "/b.txt"); }))
        << tmux->Text();
    tmux->SendKey("Escape");
    ASSERT_TRUE(tmux->WaitFor("exit=0")) << tmux->Text();
    EXPECT_FALSE(c.Exists(NorthWing + "b.txt"));
}

// However trov ends, the terminal stops marking pastes.
class PasteModeAtTheEnd : public TypedInputInTmux, public testing::WithParamInterface<int> {};

TEST_P(PasteModeAtTheEnd, IsOffForTheShell) {
    c.Write("a.txt", "a");
    Start();
    int signal = GetParam();
    if (signal == 0) {
        tmux->SendKey("Escape");
    } else {
        int pid = TrovPid();
        ASSERT_GT(pid, 1);
        ASSERT_EQ(kill(pid, signal), 0);
    }
    ASSERT_TRUE(tmux->WaitFor("exit=" + std::to_string(signal == 0 ? 0 : 128 + signal))) << tmux->Text();
    ExpectPastesUnmarkedAfterTrov();
}

INSTANTIATE_TEST_SUITE_P(WaysOut, PasteModeAtTheEnd, testing::Values(0, SIGTERM, SIGHUP, SIGINT),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? std::string("esc")
                                                    : "signal" + std::to_string(info.param);
                         });
#endif
