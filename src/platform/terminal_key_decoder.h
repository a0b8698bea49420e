#pragma once
#include <span>
#include <string>
#include <string_view>

// Turns the bytes a terminal sends for key presses into PC key codes (key_codes.h).
// It knows nothing of time or files: the caller feeds the bytes it read and says
// when the input has been quiet long enough for a lone Esc to count as a key.
// A bracketed paste (ESC[200~ text ESC[201~) is one Key::Paste, however many
// reads it spans; its text is kept up to PasteKeep bytes, the rest dropped.
class TerminalKeyDecoder {
public:
    static constexpr std::size_t PasteKeep = 64 * 1024;

    void Feed(std::string_view bytes) { buffer_.append(bytes); }
    // The next key of the bytes fed so far, or 0 when none is complete. With
    // `settled` false, bytes that may begin an escape sequence or a UTF-8
    // character are kept for more; with it true they are decided on as they
    // are, and a paste still open ends with what it holds.
    int Next(bool settled);
    // The text of the paste Next just returned, as UTF-8 (a byte that is no
    // UTF-8 as its code page 437 glyph); controls and line breaks are kept.
    std::string TakePaste();
    // True while bytes wait for a decision or a paste is open.
    bool HasPending() const { return !buffer_.empty() || inPaste_; }
    bool InPaste() const { return inPaste_; }
    // Drops every complete key fed so far, and the paste that is open. An
    // unfinished sequence at the end is kept, so that its rest, still on the
    // way, is dropped with it instead of arriving as keys of its own.
    void DropKeys();

private:
    int PasteStep(bool settled);
    void Consume(std::size_t bytes);
    void KeepPasted(std::string_view character);

    std::string buffer_;
    // Bytes at the front that belong to dropped keys.
    std::size_t dropping_ = 0;
    bool inPaste_ = false;
    bool pasteDropped_ = false;
    std::string paste_;
};

// The escape sequences of xterm, tmux, screen, rxvt and the Linux console, one
// table; exposed so tests can walk every entry.
struct EscapeSequence {
    std::string_view Bytes;
    int Key;
};
std::span<const EscapeSequence> EscapeSequences();
