#include <algorithm>
#include <array>
#include <utility>

#include "platform/ascii_case.h"
#include "platform/cp437.h"
#include "platform/file_system.h"

namespace {
constexpr std::size_t NameCells = 12;
constexpr std::size_t ExtensionCells = 3;

// Code page 437 capitals that have a small letter on the page.
constexpr std::array<std::pair<unsigned char, unsigned char>, 8> AccentedCapitals = {{
    {128, 135}, {142, 132}, {143, 134}, {144, 130},
    {146, 145}, {153, 148}, {154, 129}, {165, 164},
}};

char Lowered(char c) {
    auto byte = static_cast<unsigned char>(c);
    for (auto [capital, small] : AccentedCapitals)
        if (byte == capital) return static_cast<char>(small);
    return AsciiLower(c);
}

// Too long a name keeps its start, a '~' where it was cut and up to three
// characters of its extension: "averylongname.markdown" -> "averylo~.mar".
// The extension is what follows the last dot, unless that dot leads the name
// or ends it; a name without one keeps eleven characters and the '~'
// (".bash_history_old" -> ".bash_histo~"). A long extension under a short
// stem keeps the stem whole: "a.verylongext" -> "a~.ver".
std::string Shortened(std::string_view name, std::size_t cells) {
    auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size())
        return std::string(name.substr(0, cells - 1)) + "~";
    std::string_view extension = name.substr(dot + 1, ExtensionCells);
    std::size_t room = cells - 2 - extension.size();
    std::string shown(name.substr(0, std::min(dot, room)));
    shown += "~.";
    shown += extension;
    return shown;
}

bool PrintableAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

// Lower case and cut commute: the cut only picks characters and adds '~' and '.'.
std::string ShownForm(std::string_view name, std::size_t cells) {
    std::string shown = name.size() <= cells ? std::string(name) : Shortened(name, cells);
    std::transform(shown.begin(), shown.end(), shown.begin(), Lowered);
    return shown;
}
}  // namespace

// One code page 437 byte per character, so lengths count cells. Most names
// are printable ASCII, which the page shows as it is.
std::string DisplayName(std::string_view realName) { return DisplayName(realName, NameCells); }

std::string DisplayName(std::string_view realName, std::size_t cells) {
    cells = std::max(cells, NameCells);
    return PrintableAscii(realName) ? ShownForm(realName, cells)
                                    : ShownForm(Cp437::FromUtf8(realName), cells);
}
