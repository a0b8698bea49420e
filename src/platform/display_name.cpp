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
    {128, 135},
    {142, 132},
    {143, 134},
    {144, 130},
    {146, 145},
    {153, 148},
    {154, 129},
    {165, 164},
}};

char Lowered(char c) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) return AsciiLower(c);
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

// Where a cut name's parts lie, as positions in its characters: the start
// of the stem up to StartEnd, then '~', the end of the stem from EndStart to
// StemEnd, then the dot and the extension up to ExtensionEnd.
struct CutPlan {
    std::size_t StartEnd = 0, EndStart = 0, StemEnd = 0, ExtensionEnd = 0;
};

// The extension is what follows the last dot, unless that dot leads the
// name or ends it. The stem keeps a third of its room for its start and the
// rest, after the '~', for its end, where names made in a series differ
// (IMG_20240101_123456, report-2024-01). `width(i)` and `dot(i)` tell
// of character i; a character is never split.
template <typename Width, typename Dot>
CutPlan PlanCut(std::size_t count, int cells, Width width, Dot dot) {
    std::size_t lastDot = count;
    for (std::size_t i = count; i-- > 0;)
        if (dot(i)) {
            lastDot = i;
            break;
        }
    bool hasExtension = lastDot != count && lastDot != 0 && lastDot + 1 != count;
    CutPlan plan;
    plan.StemEnd = hasExtension ? lastDot : count;
    auto front = [&](std::size_t from, std::size_t to, int room) {
        for (int used = 0; from < to && used + width(from) <= room; ++from) used += width(from);
        return from;
    };
    auto widthOf = [&](std::size_t from, std::size_t to) {
        int used = 0;
        for (; from < to; ++from) used += width(from);
        return used;
    };
    plan.ExtensionEnd = hasExtension ? front(plan.StemEnd + 1, count, ShownExtensionCells)
                                     : plan.StemEnd;
    int room = cells - 1 - (hasExtension ? 1 + widthOf(plan.StemEnd + 1, plan.ExtensionEnd) : 0);
    int stem = widthOf(0, plan.StemEnd);
    plan.StartEnd = front(0, plan.StemEnd, stem <= room ? room : room / 3);
    int left = room - widthOf(0, plan.StartEnd);
    plan.EndStart = plan.StemEnd;
    for (int used = 0; plan.EndStart > plan.StartEnd && used + width(plan.EndStart - 1) <= left;
         --plan.EndStart)
        used += width(plan.EndStart - 1);
    return plan;
}

template <typename Text, typename Name>
Text Assemble(const Name& name, const CutPlan& plan, typename Text::value_type tilde) {
    Text shown(name.begin(), name.begin() + static_cast<long>(plan.StartEnd));
    shown.push_back(tilde);
    shown.insert(shown.end(), name.begin() + static_cast<long>(plan.EndStart),
                 name.begin() + static_cast<long>(plan.ExtensionEnd));
    return shown;
}

Glyphs Cut(const Glyphs& name, int cells) {
    CutPlan plan = PlanCut(
        name.size(), cells, [&](std::size_t i) { return name[i].Width; },
        [&](std::size_t i) { return name[i].Char == U'.'; });
    return Assemble<Glyphs>(name, plan, Shown::Glyph{U'~'});
}

// Printable ASCII, one column a byte, as nearly every name is; cut before
// it is lowered, so a long name is never copied whole.
std::string AsciiShown(std::string_view name, bool asOnDisk, int cells) {
    std::string shown;
    if (static_cast<int>(name.size()) <= cells) {
        shown = name;
    } else {
        CutPlan plan = PlanCut(
            name.size(), cells, [](std::size_t) { return 1; },
            [&](std::size_t i) { return name[i] == '.'; });
        shown = Assemble<std::string>(name, plan, '~');
    }
    if (!asOnDisk)
        for (char& c : shown) c = AsciiLower(c);
    return shown;
}
}  // namespace

std::string ShownName(std::string_view realName, bool asOnDisk, int cells) {
    if (PrintableAscii(realName)) return AsciiShown(realName, asOnDisk, cells);
    Glyphs glyphs = Shown::Glyphs(asOnDisk ? std::string(realName) : Lowered(realName));
    int width = 0;
    for (const Shown::Glyph& g : glyphs) width += g.Width;
    if (width <= cells) return Shown::Utf8Of(glyphs);
    return Shown::Utf8Of(Cut(glyphs, cells));
}
