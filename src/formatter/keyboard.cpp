#include "formatter/keyboard.h"

#include <cerrno>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

// A lone Esc and the start of an escape sequence look the same; wait briefly to tell.
constexpr int EscTimeoutMs = 25;

// Signals that would end the program while the terminal is raw. They are held
// back and turned into a readable descriptor, so the terminal can be given back
// before they take effect.
constexpr int HeldSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

sigset_t DefaultHeldSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int sig : HeldSignals) {
        struct sigaction current {};
        if (sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
            sigaddset(&set, sig);
    }
    return set;
}

}  // namespace

Keyboard::Keyboard(int fd) : fd_(fd) { terminal_ = isatty(fd) == 1 && tcgetattr(fd, &saved_) == 0; }

Keyboard::~Keyboard() { LeaveRaw(); }

void Keyboard::EnterRaw() {
    if (!terminal_ || raw_) return;
    const sigset_t held = DefaultHeldSignals();
    sigprocmask(SIG_BLOCK, &held, &savedMask_);
    signalFd_ = signalfd(-1, &held, SFD_CLOEXEC | SFD_NONBLOCK);
    termios raw = saved_;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_iflag &= static_cast<tcflag_t>(~(ICRNL | INLCR | IXON));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(fd_, TCSANOW, &raw);
    raw_ = true;
}

void Keyboard::LeaveRaw() {
    if (!raw_) return;
    tcsetattr(fd_, TCSANOW, &saved_);
    if (signalFd_ >= 0) {
        close(signalFd_);
        signalFd_ = -1;
    }
    raw_ = false;
    // A signal that arrived meanwhile takes effect here, with the terminal sane.
    sigprocmask(SIG_SETMASK, &savedMask_, nullptr);
}

// Once the input ended only a stop can still come.
bool Keyboard::StopAsked() const {
    pollfd stop = {stopFd_, POLLIN, 0};
    return stopFd_ >= 0 && poll(&stop, 1, 0) > 0;
}

int Keyboard::ReadByte(int timeoutMs) {
    while (!ended_) {
        // A descriptor of -1 is skipped by poll.
        pollfd fds[3] = {{fd_, POLLIN, 0}, {signalFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
        const int ready = poll(fds, 3, timeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready > 0 && (fds[2].revents & POLLIN) != 0) return StopKey;
        if (ready > 0 && (fds[1].revents & POLLIN) != 0) {
            LeaveRaw();
            EnterRaw();
            continue;
        }
        if (ready <= 0) return ready == 0 ? NoByte : EndOfInput;
        unsigned char byte = 0;
        const ssize_t got = read(fd_, &byte, 1);
        if (got == 1) return byte;
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        ended_ = true;
    }
    return StopAsked() ? StopKey : EndOfInput;
}

// Cursor and function keys arrive as Esc [ ... final or Esc O letter; Alt+key
// as Esc and the key. None of them is a key PLIX knows.
void Keyboard::SkipSequence() {
    const int second = ReadByte(EscTimeoutMs);
    if (second == '[') {
        for (int byte = ReadByte(EscTimeoutMs); byte >= 0; byte = ReadByte(EscTimeoutMs)) {
            if (byte >= 0x40 && byte <= 0x7E) return;
        }
    } else if (second == 'O') {
        ReadByte(EscTimeoutMs);
    }
}

int Keyboard::Decode(int byte) {
    if (byte == '\n') return EnterKey;
    if (byte != EscKey || !terminal_) return byte;
    pollfd next = {fd_, POLLIN, 0};
    if (poll(&next, 1, EscTimeoutMs) <= 0) return EscKey;
    SkipSequence();
    return NoKey;
}

int Keyboard::WaitKey() {
    EnterRaw();
    for (;;) {
        const int byte = ReadByte(-1);
        if (byte == EndOfInput || byte == StopKey) return byte;
        const int key = Decode(byte);
        if (key != NoKey) return key;
    }
}

int Keyboard::PollKey() {
    EnterRaw();
    const int byte = ReadByte(0);
    if (byte == StopKey) return StopKey;
    return byte < 0 ? NoKey : Decode(byte);
}

bool Keyboard::ReadLine(std::string& line) {
    LeaveRaw();
    line.clear();
    for (;;) {
        const int byte = ReadByte(-1);
        if (byte == EndOfInput || byte == StopKey) return !line.empty();
        if (byte == '\n') break;
        line += static_cast<char>(byte);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

void Keyboard::WatchForStop(int fd) {
    stopFd_ = fd;
    // Signals that now stop the run must no longer be held back while raw.
    if (raw_) {
        LeaveRaw();
        EnterRaw();
    }
}

void Keyboard::Discard() {
    if (terminal_) tcflush(fd_, TCIFLUSH);
}
