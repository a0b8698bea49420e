#pragma once
#include <chrono>

#include "platform/keyboard.h"
#include "platform/terminal_key_decoder.h"

class Screen;
class TerminalScreen;

// A lone Esc and the start of an escape sequence look the same; wait briefly to tell.
constexpr auto EscTimeout = std::chrono::milliseconds(25);
// A paste whose end never comes (a broken terminal) must not swallow the keys
// typed after it for good; one this quiet for this long is over.
constexpr auto PasteTimeout = std::chrono::seconds(1);

// Keys read from the terminal itself, decoded into PC codes. Before every wait
// the screen is flushed, so the user always sees what the program drew. On
// the program's own terminal Ctrl-Z is no key: it stops the program, as the
// terminal's suspend key stops any program, on every screen.
class TerminalKeyboard : public Keyboard {
public:
    // The terminal of `screen`, woken for its resizes.
    explicit TerminalKeyboard(TerminalScreen& screen);
    // Any readable descriptor (a pipe in tests); `wakeFd`, when not -1, is a
    // pipe watched too: a byte in it makes the screen flush, for a resize.
    TerminalKeyboard(Screen* screen, int inputFd, int wakeFd = -1);

protected:
    int Arrive(Timeout timeout) override;
    std::string TakePasted() override { return decoder_.TakePaste(); }
    void DropTyped() override;
    bool InputEnded() const override { return ended_; }

private:
    using Clock = std::chrono::steady_clock;
    // The next key, the screen flushed and the terminal read a key at a time.
    int WaitedKey(Timeout timeout);
    int NextKey(Timeout timeout);
    // Waits for input until `until`; false when the time ran out.
    bool WaitForInput(Clock::time_point until);
    void ReadAvailable();
    bool InputWaiting() const;
    bool ContinueSequence();
    // True once after each change of the screen's size.
    bool Resized();

    Screen* screen_;
    TerminalScreen* terminal_ = nullptr;  // the one that Ctrl-Z stops
    int inputFd_;
    int wakeFd_;
    TerminalKeyDecoder decoder_;
    // When an unfinished sequence is decided as it stands; unset while none waits.
    Clock::time_point restDue_{};
    // The input has ended (a closed pipe, a hung up terminal).
    bool ended_ = false;
    int sizeChanges_ = 0;
};
