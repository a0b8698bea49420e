#pragma once
#include <span>
#include <string>
#include <string_view>

// Turns the bytes a terminal sends for key presses into PC key codes (key_codes.h).
// It knows nothing of time or files: the caller feeds the bytes it read and says
// when the input has been quiet long enough for a lone Esc to count as a key.
class TerminalKeyDecoder {
public:
    void Feed(std::string_view bytes) { buffer_.append(bytes); }
    // The next key of the bytes fed so far, or 0 when none is complete. With
    // `settled` false, bytes that may begin an escape sequence or a UTF-8
    // character are kept for more; with it true they are decided on as they are.
    int Next(bool settled);
    // True while bytes wait for a decision.
    bool HasPending() const { return !buffer_.empty(); }
    // Drops every complete key fed so far. An unfinished sequence at the end is
    // kept, so that its rest, still on the way, is dropped with it instead of
    // arriving as keys of its own.
    void DropKeys();

private:
    std::string buffer_;
    // Bytes at the front that belong to dropped keys.
    std::size_t dropping_ = 0;
};

// The escape sequences of xterm, tmux, screen, rxvt and the Linux console, one
// table; exposed so tests can walk every entry.
struct EscapeSequence {
    std::string_view Bytes;
    int Key;
};
std::span<const EscapeSequence> EscapeSequences();
