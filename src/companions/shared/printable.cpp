#include "companions/shared/printable.h"

namespace {

// The smallest value each length of UTF-8 sequence may carry.
constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 character at the start of `text`, 0 when
// there is none; `code` receives its value.
std::size_t Utf8Length(std::string_view text, char32_t& code) {
    unsigned char lead = static_cast<unsigned char>(text[0]);
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || length > text.size()) return 0;
    code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (!IsContinuation(c)) return 0;
        code = (code << 6) | (c & 0x3F);
    }
    if (code < Smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

bool IsControl(char32_t code) { return code < 0x20 || (code >= 0x7F && code < 0xA0); }

}  // namespace

std::string Printable(std::string_view name) {
    std::string shown;
    shown.reserve(name.size());
    while (!name.empty()) {
        char32_t code = 0;
        std::size_t length = Utf8Length(name, code);
        if (length == 0 || IsControl(code)) {
            shown += '?';
            length = length == 0 ? 1 : length;
        } else {
            shown.append(name.substr(0, length));
        }
        name.remove_prefix(length);
    }
    return shown;
}

bool IsPrintable(std::string_view text) {
    while (!text.empty()) {
        char32_t code = 0;
        std::size_t length = Utf8Length(text, code);
        if (length == 0 || IsControl(code)) return false;
        text.remove_prefix(length);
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
        if (!IsContinuation(static_cast<unsigned char>(printable[bytes])) && used++ == columns) break;
        ++bytes;
    }
    return bytes;
}
