#pragma once

#include <csignal>
#include <string>
#include <termios.h>

constexpr int EnterKey = 13;
constexpr int EscKey = 27;
constexpr int NoKey = 0;
constexpr int EndOfInput = -1;
// Ctrl-C, SIGTERM or SIGHUP asked the run to stop (see StopSignals).
constexpr int StopKey = -3;

// Keys from standard input. On a terminal, single keys are read in raw mode
// (no echo, no line editing) and escape sequences of cursor and function keys
// are swallowed, so only a lone Esc counts as Esc. From a pipe or a file every
// byte is a key, so scripts can answer. A line feed counts as Enter.
class Keyboard {
public:
    explicit Keyboard(int fd);
    ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // Waits for one key; EndOfInput once nothing more can come, StopKey once
    // a stop was asked for.
    int WaitKey();
    // A key that is already waiting, else NoKey; never waits.
    int PollKey();
    // One line typed with echo, up to Enter; false when the input ended first.
    bool ReadLine(std::string& line);
    // Drops keys typed ahead on a terminal; a script's bytes are kept.
    void Discard();

    bool IsTerminal() const { return terminal_; }

    // A descriptor that turns readable when the run should stop; from then on
    // WaitKey and PollKey answer StopKey. -1 watches nothing.
    void WatchForStop(int fd);

private:
    static constexpr int NoByte = -2;

    void EnterRaw();
    void LeaveRaw();
    bool StopAsked() const;
    int ReadByte(int timeoutMs);
    int Decode(int byte);
    void SkipSequence();

    int fd_;
    bool terminal_ = false;
    bool raw_ = false;
    bool ended_ = false;
    termios saved_{};
    int signalFd_ = -1;
    int stopFd_ = -1;
    sigset_t savedMask_{};
};
