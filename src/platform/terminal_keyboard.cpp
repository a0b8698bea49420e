#include "platform/terminal_keyboard.h"

#include <cerrno>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "platform/key_codes.h"
#include "platform/terminal_screen.h"

namespace {
// While the screen is handed to the shell, the terminal reads whole lines with
// echo; a key press ("- any key -") still has to arrive alone and unseen.
class KeyAtATime {
public:
    explicit KeyAtATime(int fd) : fd_(fd) {
        if (tcgetattr(fd_, &saved_) != 0 || !(saved_.c_lflag & ICANON)) return;
        termios raw = saved_;
        raw.c_lflag &= ~(ICANON | ECHO | ISIG | IEXTEN);
        raw.c_iflag &= ~(IXON | ICRNL);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        changed_ = tcsetattr(fd_, TCSANOW, &raw) == 0;
    }
    ~KeyAtATime() {
        if (changed_) tcsetattr(fd_, TCSANOW, &saved_);
    }
    bool Changed() const { return changed_; }
    KeyAtATime(const KeyAtATime&) = delete;
    KeyAtATime& operator=(const KeyAtATime&) = delete;

private:
    int fd_;
    termios saved_{};
    bool changed_ = false;
};

// Raw mode takes the terminal's suspend key as a byte; the keyboard acts on it.
constexpr int SuspendKey = 26;  // Ctrl-Z

int PollMilliseconds(std::chrono::steady_clock::duration left) {
    using namespace std::chrono;
    if (left <= left.zero()) return 0;
    auto ms = ceil<milliseconds>(left).count();
    return ms > 1'000'000 ? 1'000'000 : static_cast<int>(ms);
}
}  // namespace

TerminalKeyboard::TerminalKeyboard(TerminalScreen& screen)
    : TerminalKeyboard(&screen, screen.InputFd(), screen.WakeFd()) {
    terminal_ = &screen;
}

TerminalKeyboard::TerminalKeyboard(Screen* screen, int inputFd, int wakeFd)
    : screen_(screen), inputFd_(inputFd), wakeFd_(wakeFd),
      sizeChanges_(screen != nullptr ? screen->SizeChanges() : 0) {}

bool TerminalKeyboard::Resized() {
    if (screen_ == nullptr || screen_->SizeChanges() == sizeChanges_) return false;
    sizeChanges_ = screen_->SizeChanges();
    return true;
}

// Keys read with the Ctrl-Z are dropped, as a terminal drops its input when
// its suspend key stops a program. A wait with a time limit ends with the stop.
int TerminalKeyboard::Arrive(Timeout timeout) {
    for (;;) {
        int key = WaitedKey(timeout);
        if (key != SuspendKey || terminal_ == nullptr) return key;
        terminal_->StopJob();
        decoder_.DropKeys();
        if (timeout != Forever) return 0;
    }
}

// The shell's modes are changed for the wait only, so a stop never leaves them so.
int TerminalKeyboard::WaitedKey(Timeout timeout) {
    if (screen_ != nullptr) screen_->Flush();
    KeyAtATime keyAtATime(inputFd_);
    int key = NextKey(timeout);
    // The shell's terminal does not mark pastes: one arrives as keys, and only
    // its first may answer the wait; the rest must not become commands.
    if (key != 0 && key != Key::Resize && keyAtATime.Changed()) DropTyped();
    return key;
}

int TerminalKeyboard::NextKey(Timeout timeout) {
    bool forever = timeout == Forever;
    Clock::time_point deadline = forever ? Clock::time_point::max() : Clock::now() + timeout;
    for (;;) {
        // The grid takes the new size at a flush; the program lays it out.
        if (Resized()) return Key::Resize;
        if (int key = decoder_.Next(false)) return key;
        if (decoder_.HasPending() && ContinueSequence()) continue;
        if (decoder_.HasPending() && Clock::now() >= restDue_) {
            restDue_ = {};
            if (int key = decoder_.Next(true)) return key;
            continue;
        }
        if (ended_ && !decoder_.HasPending()) return Key::Esc;
        Clock::time_point until = decoder_.HasPending() ? std::min(deadline, restDue_) : deadline;
        if (!WaitForInput(until) && until == deadline && Clock::now() >= deadline) return 0;
    }
}

// A sequence cut at the end of a read goes on with the bytes already waiting,
// however long the program was busy; only when none are waiting does its rest
// get the lone-Esc timeout to arrive.
bool TerminalKeyboard::ContinueSequence() {
    if (!ended_ && InputWaiting()) {
        ReadAvailable();
        return true;
    }
    if (ended_) restDue_ = Clock::now();
    else if (restDue_ == Clock::time_point{})
        restDue_ = Clock::now() + (decoder_.InPaste() ? Clock::duration(PasteTimeout) : EscTimeout);
    return false;
}

bool TerminalKeyboard::InputWaiting() const {
    pollfd fd{inputFd_, POLLIN, 0};
    return poll(&fd, 1, 0) > 0;
}

// poll() ends early for a signal or a wake-up; both mean "look again", after
// the screen has had its chance to redraw for a resize.
bool TerminalKeyboard::WaitForInput(Clock::time_point until) {
    pollfd fds[2] = {{inputFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    nfds_t count = wakeFd_ >= 0 ? 2 : 1;
    int wait = until == Clock::time_point::max() ? -1 : PollMilliseconds(until - Clock::now());
    int ready = poll(fds, count, wait);
    if (ready < 0) {
        if (errno != EINTR) ended_ = true;
        return false;
    }
    if (ready == 0) return false;
    if (count == 2 && (fds[1].revents & POLLIN)) {
        char drained[64];
        (void)!read(wakeFd_, drained, sizeof drained);
        if (screen_ != nullptr) screen_->Flush();
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
        ReadAvailable();
        return true;
    }
    return false;
}

void TerminalKeyboard::ReadAvailable() {
    char bytes[512];
    ssize_t n = read(inputFd_, bytes, sizeof bytes);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) {
        ended_ = true;
        return;
    }
    decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(n)));
    restDue_ = {};
}

// Dropped read by read, so a long paste still on the way never piles up.
void TerminalKeyboard::DropTyped() {
    decoder_.DropKeys();
    while (!ended_ && InputWaiting()) {
        ReadAvailable();
        decoder_.DropKeys();
    }
}
