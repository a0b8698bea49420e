#include <algorithm>
#include <array>
#include <cwctype>
#include <utility>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/cp437.h"
#include "platform/file_system.h"
#include "platform/shown_text.h"
#include "platform/utf8.h"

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
std::string Shortened(std::string_view name) {
    auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size())
        return std::string(name.substr(0, NameCells - 1)) + "~";
    std::string_view extension = name.substr(dot + 1, ExtensionCells);
    std::size_t room = NameCells - 2 - extension.size();
    std::string shown(name.substr(0, std::min(dot, room)));
    shown += "~.";
    shown += extension;
    return shown;
}

bool PrintableAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

// Lower case and cut commute: the cut only picks characters and adds '~' and '.'.
std::string ShownForm(std::string_view name) {
    std::string shown = name.size() <= NameCells ? std::string(name) : Shortened(name);
    std::transform(shown.begin(), shown.end(), shown.begin(), Lowered);
    return shown;
}
}  // namespace

// One code page 437 byte per character, so lengths count cells. Most names
// are printable ASCII, which the page shows as it is.
std::string DisplayName(std::string_view realName) {
    return PrintableAscii(realName) ? ShownForm(realName) : ShownForm(Cp437::FromUtf8(realName));
}

namespace {
constexpr int ShownExtensionCells = 4;

using Glyphs = std::vector<Shown::Glyph>;

// ASCII by the fixed rule, so no locale turns I into a dotless i; other
// letters by the C library's case table. A byte that is no UTF-8 is no
// letter: it stays, and shows its glyph as it is.
std::string Lowered(std::string_view name) {
    std::string lowered;
    lowered.reserve(name.size());
    while (!name.empty()) {
        Utf8::Char c = Utf8::Front(name);
        if (!c.Valid) lowered += name[0];
        else if (c.Code < 0x80) lowered += AsciiLower(name[0]);
        else Utf8::Append(lowered, static_cast<char32_t>(std::towlower(static_cast<wint_t>(c.Code))));
        name.remove_prefix(c.Used);
    }
    return lowered;
}

int WidthOf(Glyphs::const_iterator from, Glyphs::const_iterator to) {
    int width = 0;
    for (; from != to; ++from) width += from->Width;
    return width;
}

// The first glyphs of a range that fit `cells` columns.
Glyphs::const_iterator FrontEnd(Glyphs::const_iterator from, Glyphs::const_iterator to, int cells) {
    for (int used = 0; from != to && used + from->Width <= cells; ++from) used += from->Width;
    return from;
}

// Where the last glyphs of a range that fit `cells` columns begin.
Glyphs::const_iterator BackStart(Glyphs::const_iterator from, Glyphs::const_iterator to, int cells) {
    for (int used = 0; to != from && used + (to - 1)->Width <= cells; --to) used += (to - 1)->Width;
    return to;
}

// The extension is what follows the last dot, unless that dot leads the
// name or ends it. The stem keeps its start and, after the '~', as much of
// its end, where names made in a series differ.
Glyphs Cut(const Glyphs& name, int cells) {
    auto dot = std::find_if(name.rbegin(), name.rend(), [](const Shown::Glyph& g) { return g.Char == U'.'; });
    bool hasExtension = dot != name.rend() && dot != name.rbegin() && dot + 1 != name.rend();
    auto stemEnd = hasExtension ? dot.base() - 1 : name.end();
    auto extensionEnd = hasExtension ? FrontEnd(stemEnd + 1, name.end(), ShownExtensionCells) : stemEnd;
    int room = cells - 1 - (hasExtension ? 1 + WidthOf(stemEnd + 1, extensionEnd) : 0);
    auto startEnd = FrontEnd(name.begin(), stemEnd, WidthOf(name.begin(), stemEnd) <= room ? room : room / 2);
    auto endStart = BackStart(startEnd, stemEnd, room - WidthOf(name.begin(), startEnd));
    Glyphs shown(name.begin(), startEnd);
    shown.push_back(Shown::Glyph{U'~'});
    shown.insert(shown.end(), endStart, stemEnd);
    shown.insert(shown.end(), stemEnd, extensionEnd);
    return shown;
}
}  // namespace

std::string ShownName(std::string_view realName, bool asOnDisk, int cells) {
    if (PrintableAscii(realName) && static_cast<int>(realName.size()) <= cells) {
        std::string shown(realName);
        if (!asOnDisk)
            for (char& c : shown) c = AsciiLower(c);
        return shown;
    }
    Glyphs glyphs = Shown::Glyphs(asOnDisk ? std::string(realName) : Lowered(realName));
    if (WidthOf(glyphs.begin(), glyphs.end()) <= cells) return Shown::Utf8Of(glyphs);
    return Shown::Utf8Of(Cut(glyphs, cells));
}
