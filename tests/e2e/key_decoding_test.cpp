/*
 * Sends keys to the key_echo program in a real tmux terminal and checks the code each one is
 * decoded to. A table row gives what to send and the code to expect, and the fixture runs one
 * session per test and sends the rows in order. key_echo numbers the keys it reads, so a lost or
 * extra key upsets every number after it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/key_codes.h"
#include "drive.h"
#include "tmux_session.h"

namespace {
const std::string KeyEcho = KEY_ECHO_PATH;

// A key as the test sends it: a tmux key name, or literal text when `typed`.
struct Press {
    std::string send;
    // In RawForms, 0 marks bytes that must yield no key at all.
    int code;
    bool typed = false;
};

// é must come back as the single code 130, although it is more than one byte in UTF-8. Keep q out
// of this table, since key_echo ends on it, and s, after which it takes the next key without
// counting it.
const Press Presses[] = {
    {"Up", Key::Up},     {"Down", Key::Down},  {"Left", Key::Left},   {"Right", Key::Right},
    {"Home", Key::Home}, {"End", Key::End},    {"PPage", Key::PgUp},  {"NPage", Key::PgDn},
    {"IC", Key::Ins},    {"DC", Key::Del},     {"F1", Key::F1},       {"M-c", Key::AltC},
    {"M-R", Key::AltR},  {"Escape", Key::Esc}, {"Enter", Key::Enter}, {"BSpace", Key::Backspace},
    {"C-e", Key::CtrlE}, {"é", 130, true},     {"F10", Key::F10},     {"Tab", Key::Tab},
    {"a", 'a', true},
};

// Byte forms other terminals send, through the same real terminal path.
const Press RawForms[] = {
    {"\x1bOH", Key::Home},     {"\x1b[7~", Key::Home}, {"\x1b[8~", Key::End},
    {"\x1b[[A", Key::F1},      {"\x1bOA", Key::Up},    {"\x7f", Key::Backspace},
    {"\x1b[1;5C", Key::Right}, {"\x1b[99~", 0},        {"\x1bx", Key::AltLetter('x')},
};

class KeyEchoSession : public testing::Test {
protected:
    void Start(int rows = 25, int columns = 80) {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep the logs of tests running at the same time apart.
        log_ = testing::TempDir() + "/keys-" + std::to_string(getpid()) + "-" + test->name();
        session_ = std::make_unique<TmuxSession>(std::vector<std::string>{KeyEcho, log_},
                                                 TmuxOptions{rows, columns, {}, {}});
        ASSERT_TRUE(session_->Started());
        // key_echo sets up its keyboard before it draws this text, so no key is sent too early.
        ASSERT_TRUE(session_->WaitFor("key_echo ready")) << session_->Text();
    }
    void TearDown() override { std::remove(log_.c_str()); }
    // Sends one key and waits until the program shows it as key number `n`.
    void Expect(int n, const Press& press) {
        bool sent = press.typed ? session_->Type(press.send) : session_->SendKey(press.send);
        ASSERT_TRUE(sent);
        std::string shown = "n=" + std::to_string(n) + " key=" + std::to_string(press.code);
        EXPECT_TRUE(session_->WaitFor(shown)) << press.send << "\n" << session_->Text();
    }
    std::string log_;
    std::unique_ptr<TmuxSession> session_;
};

TEST_F(KeyEchoSession, DecodesTheKeysOfARealTerminal) {
    REQUIRE_TMUX();
    Start();
    int n = 0;
    std::string expectedLog;
    for (const Press& press : Presses) {
        Expect(++n, press);
        expectedLog += std::to_string(press.code) + "\n";
    }
    session_->SendKey("q");
    EXPECT_EQ(session_->WaitForExit(), 0);
    // key_echo logs q, code 113, before it leaves its loop, so that code ends the file.
    EXPECT_EQ(ReadWholeFile(log_), expectedLog + "113\n");
}

TEST_F(KeyEchoSession, DecodesOtherTerminalsForms) {
    REQUIRE_TMUX();
    Start();
    int n = 0;
    for (const Press& press : RawForms) {
        if (press.code == 0) {  // swallowed whole: the next key shows as the next number
            // The count stays as it was: Right is n=7, ESC[99~ adds nothing, and Alt-x must then
            // show as n=8.
            ASSERT_TRUE(session_->SendBytes(press.send));
            continue;
        }
        ASSERT_TRUE(session_->SendBytes(press.send));
        std::string shown = "n=" + std::to_string(++n) + " key=" + std::to_string(press.code);
        EXPECT_TRUE(session_->WaitFor(shown)) << session_->Text();
    }
}
}  // namespace
