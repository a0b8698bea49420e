/*
 * Walks text one UTF-8 character at a time, replacing what a terminal must not get, and measures
 * the result. Printable and IsPrintable use the same test, so they agree on each character.
 * Columns and FittingBytes don't decode: they count the bytes that are no continuation bytes,
 * which is right only for text that passes that test.
 */
#include "companions/shared/printable.h"

#include "platform/utf8.h"

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// A character the terminal may be sent as it is.
bool Shows(const Utf8::Char& c) { return c.Valid && !Utf8::IsControl(c.Code); }

}  // namespace

std::string Printable(std::string_view name) {
    std::string shown;
    shown.reserve(name.size());
    while (!name.empty()) {
        Utf8::Char c = Utf8::Front(name);
        if (Shows(c)) shown.append(name.substr(0, c.Used));
        else shown += '?';
        name.remove_prefix(c.Used);
    }
    return shown;
}

bool IsPrintable(std::string_view text) {
    while (!text.empty()) {
        Utf8::Char c = Utf8::Front(text);
        if (!Shows(c)) return false;
        text.remove_prefix(c.Used);
    }
    return true;
}

std::size_t Columns(std::string_view printable) {
    std::size_t columns = 0;
    for (char c : printable)
        if (!IsContinuation(static_cast<unsigned char>(c))) ++columns;
    return columns;
}

std::size_t FittingBytes(std::string_view printable, std::size_t columns) {
    std::size_t bytes = 0;
    std::size_t used = 0;
    while (bytes < printable.size()) {
        // A column is counted at a character's first byte, and the loop can stop only there, so
        // the last fitting character keeps its continuation bytes: "aé" gives 3 bytes for 2
        // columns and 1 byte for 1.
        if (!IsContinuation(static_cast<unsigned char>(printable[bytes])) && used++ == columns) break;
        ++bytes;
    }
    return bytes;
}
