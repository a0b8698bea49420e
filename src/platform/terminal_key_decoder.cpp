#include "platform/terminal_key_decoder.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "platform/cp437.h"
#include "platform/key_codes.h"
#include "platform/utf8.h"

namespace {
constexpr std::array<EscapeSequence, 48> Table = {{
    {"\x1b[A", Key::Up},
    {"\x1bOA", Key::Up},
    {"\x1b[B", Key::Down},
    {"\x1bOB", Key::Down},
    {"\x1b[C", Key::Right},
    {"\x1bOC", Key::Right},
    {"\x1b[D", Key::Left},
    {"\x1bOD", Key::Left},
    {"\x1b[H", Key::Home},
    {"\x1bOH", Key::Home},
    {"\x1b[1~", Key::Home},
    {"\x1b[7~", Key::Home},
    {"\x1b[F", Key::End},
    {"\x1bOF", Key::End},
    {"\x1b[4~", Key::End},
    {"\x1b[8~", Key::End},
    {"\x1b[5~", Key::PgUp},
    {"\x1b[6~", Key::PgDn},
    {"\x1b[2~", Key::Ins},
    {"\x1b[3~", Key::Del},
    {"\x1bOM", Key::Enter},
    {"\x1bOP", Key::Function(1)},
    {"\x1b[11~", Key::Function(1)},
    {"\x1b[[A", Key::Function(1)},
    {"\x1b[P", Key::Function(1)},
    {"\x1bOQ", Key::Function(2)},
    {"\x1b[12~", Key::Function(2)},
    {"\x1b[[B", Key::Function(2)},
    {"\x1b[Q", Key::Function(2)},
    {"\x1bOR", Key::Function(3)},
    {"\x1b[13~", Key::Function(3)},
    {"\x1b[[C", Key::Function(3)},
    {"\x1b[R", Key::Function(3)},
    {"\x1bOS", Key::Function(4)},
    {"\x1b[14~", Key::Function(4)},
    {"\x1b[[D", Key::Function(4)},
    {"\x1b[S", Key::Function(4)},
    {"\x1b[15~", Key::Function(5)},
    {"\x1b[[E", Key::Function(5)},
    {"\x1b[17~", Key::Function(6)},
    {"\x1b[18~", Key::Function(7)},
    {"\x1b[19~", Key::Function(8)},
    {"\x1b[20~", Key::Function(9)},
    {"\x1b[21~", Key::Function(10)},
    // Keypad keys in application mode that have a plain meaning.
    {"\x1bOj", '*'},
    {"\x1bOk", '+'},
    {"\x1bOm", '-'},
    {"\x1bOo", '/'},
}};

constexpr char Escape = '\x1b';
constexpr std::string_view PasteEnds = "\x1b[201~";
// Not a key: ESC[200~ opens a paste.
constexpr int PasteOpens = 0x10000;

// How one step of decoding ended: bytes used and the key they make (0: none),
// or nothing used because more bytes are needed.
struct Step {
    std::size_t Used = 0;
    int Key = 0;
    bool NeedMore() const { return Used == 0; }
};
constexpr Step Wait{};

std::optional<int> Lookup(std::string_view bytes) {
    for (const auto& entry : Table)
        if (entry.Bytes == bytes) return entry.Key;
    return std::nullopt;
}

// An entry that the bytes begin with, or whether the bytes begin some entry.
std::optional<Step> MatchTable(std::string_view bytes, bool& isPrefix) {
    isPrefix = false;
    for (const auto& entry : Table) {
        if (bytes.starts_with(entry.Bytes)) return Step{entry.Bytes.size(), entry.Key};
        if (entry.Bytes.starts_with(bytes)) isPrefix = true;
    }
    return std::nullopt;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A key with modifiers (xterm's "\e[1;5A", "\e[3;2~") counts as the plain key.
int PlainKey(std::string_view params, char final) {
    params = params.substr(0, params.find(';'));
    if (params == "1" && final != '~') params = {};
    std::string plain = "\x1b[";
    plain.append(params);
    plain += final;
    return Lookup(plain).value_or(0);
}

// ESC [ parameters intermediates final, as ECMA-48 shapes a control sequence.
Step ControlSequence(std::string_view bytes, bool settled) {
    std::size_t i = 2;
    while (i < bytes.size() && bytes[i] >= 0x30 && bytes[i] <= 0x3F) ++i;
    std::size_t paramsEnd = i;
    while (i < bytes.size() && bytes[i] >= 0x20 && bytes[i] <= 0x2F) ++i;
    if (i == bytes.size()) return settled ? Step{i, 0} : Wait;
    if (bytes[i] < 0x40 || bytes[i] > 0x7E) return Step{i, 0};  // broken off: drop it
    bool plain = paramsEnd == i;
    if (plain && bytes.substr(2, i - 1) == "200~") return Step{i + 1, PasteOpens};
    int key = plain ? PlainKey(bytes.substr(2, paramsEnd - 2), bytes[i]) : 0;
    return Step{i + 1, key};
}

// ESC O, optional modifier digits, one final byte.
Step SingleShift(std::string_view bytes, bool settled) {
    std::size_t i = 2;
    while (i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';')) ++i;
    if (i == bytes.size() && !settled) return Wait;
    if (i == bytes.size()) return Step{i, i == 2 ? Key::AltLetter('O') : 0};
    std::string plain = "\x1bO";
    plain += bytes[i];
    return Step{i + 1, Lookup(plain).value_or(0)};
}

// ESC ] text, ended by BEL or ESC \: a terminal's report, never a key.
Step OperatingSystemCommand(std::string_view bytes, bool settled) {
    for (std::size_t i = 2; i < bytes.size(); ++i) {
        if (bytes[i] == '\a') return Step{i + 1, 0};
        if (bytes[i] == Escape && i + 1 < bytes.size())
            return Step{i + (bytes[i + 1] == '\\' ? 2 : 0), 0};
    }
    return settled ? Step{bytes.size(), 0} : Wait;
}

Step EscapeStep(std::string_view bytes, bool settled) {
    if (bytes.size() == 1) return settled ? Step{1, Key::Esc} : Wait;
    bool isPrefix = false;
    if (auto step = MatchTable(bytes, isPrefix)) return *step;
    if (isPrefix && !settled) return Wait;
    char second = bytes[1];
    if (second == '[') return ControlSequence(bytes, settled);
    if (second == 'O') return SingleShift(bytes, settled);
    if (second == ']') return OperatingSystemCommand(bytes, settled);
    if (IsLetter(second)) return Step{2, Key::AltLetter(second)};
    if (second == Escape) return Step{1, Key::Esc};
    return Step{2, 0};  // Alt with a key that has no PC code
}

// A character cut off by the read waits for its other bytes, until the input settles.
bool CutShort(std::string_view bytes, bool settled) { return !settled && Utf8::Unfinished(bytes); }

// The code page 437 code of a character beyond ASCII; 0 for a byte that is no
// UTF-8, for characters the page lacks and those it shows only as control glyphs.
std::uint8_t HighCode(const Utf8::Char& c) {
    std::uint8_t pc = c.Valid ? Cp437::FromUnicode(c.Code) : 0;
    return pc >= 128 ? pc : 0;
}

// One UTF-8 character as its code page 437 code, or as a Unicode key when
// the page lacks it; a control or a byte that is no UTF-8 makes no key.
Step Utf8Step(std::string_view bytes, bool settled) {
    if (CutShort(bytes, settled)) return Wait;
    Utf8::Char c = Utf8::Front(bytes);
    if (std::uint8_t pc = HighCode(c); pc != 0) return Step{c.Used, pc};
    bool printable = c.Valid && !Utf8::IsControl(c.Code);
    return Step{c.Used, printable ? Key::Unicode(c.Code) : 0};
}

int ControlKey(unsigned char byte) {
    if (byte == 127) return Key::Backspace;
    if (byte == '\n') return Key::Enter;
    return byte;  // Ctrl-A..Z are 1..26 already; ^H is Backspace, ^M Enter, ^I Tab; 0 is none
}

Step DecodeStep(std::string_view bytes, bool settled) {
    auto first = static_cast<unsigned char>(bytes[0]);
    if (first == Escape) return EscapeStep(bytes, settled);
    if (first >= 0x80) return Utf8Step(bytes, settled);
    return Step{1, ControlKey(first)};
}
}  // namespace

std::span<const EscapeSequence> EscapeSequences() { return Table; }

int TerminalKeyDecoder::Next(bool settled) {
    for (;;) {
        if (inPaste_) {
            int key = PasteStep(settled);
            if (key != 0 || inPaste_) return key;
            continue;
        }
        if (buffer_.empty()) return 0;
        Step step = DecodeStep(buffer_, settled);
        if (step.NeedMore()) return 0;
        bool dropped = dropping_ > 0;
        Consume(step.Used);
        if (step.Key == PasteOpens) {
            inPaste_ = true;
            pasteDropped_ = dropped;
            paste_.clear();
            continue;
        }
        if (step.Key != 0 && !dropped) return step.Key;
    }
}

// Takes the paste's text as far as it has come, keeping back the start of
// what may be its end mark or a character cut off by the read. Returns
// Key::Paste once the paste is over, unless it was dropped.
int TerminalKeyDecoder::PasteStep(bool settled) {
    std::size_t i = 0;
    bool over = false;
    while (i < buffer_.size()) {
        std::string_view rest = std::string_view(buffer_).substr(i);
        auto lead = static_cast<unsigned char>(rest[0]);
        if (lead == Escape && rest.starts_with(PasteEnds)) {
            over = true;
            break;
        }
        if (lead == Escape && PasteEnds.starts_with(rest) && !settled) break;
        if (lead < 0x80) {
            KeepPasted(rest.substr(0, 1));
            ++i;
            continue;
        }
        if (CutShort(rest, settled)) break;
        // A byte that is no UTF-8 is kept as its glyph, so the text stays UTF-8.
        Utf8::Char c = Utf8::Front(rest);
        std::string character;
        Utf8::Append(character, c.Code);
        KeepPasted(character);
        i += c.Used;
    }
    Consume(over ? i + PasteEnds.size() : i);
    if (!over && !settled) return 0;
    inPaste_ = false;
    return pasteDropped_ ? 0 : Key::Paste;
}

void TerminalKeyDecoder::Consume(std::size_t bytes) {
    buffer_.erase(0, bytes);
    dropping_ -= std::min(dropping_, bytes);
}

// A character is kept whole or not at all.
void TerminalKeyDecoder::KeepPasted(std::string_view character) {
    if (!pasteDropped_ && paste_.size() + character.size() <= PasteKeep) paste_ += character;
}

std::string TerminalKeyDecoder::TakePaste() { return std::exchange(paste_, {}); }

void TerminalKeyDecoder::DropKeys() {
    while (Next(false) != 0) {
    }
    paste_.clear();
    if (inPaste_) pasteDropped_ = true;
    dropping_ = buffer_.size();
}
