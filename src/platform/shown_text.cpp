/*
 * Splits host text into glyphs and builds the rest on that split: Width adds up their columns,
 * Safe turns them back into UTF-8, and Fit cuts or pads them. Measuring depends on the process
 * locale, so UseUtf8Locale has to run before the others.
 */
#include "platform/shown_text.h"

#include <clocale>
#include <cstring>
#include <cwchar>
#include <langinfo.h>

#include "platform/utf8.h"

namespace Shown {
namespace {
// -1 for what must not reach a terminal, 0 for a mark that joins the
// character before it.
int CharWidth(char32_t code) {
    if (Utf8::IsControl(code)) return -1;
    return ::wcwidth(static_cast<wchar_t>(code));
}

void Join(std::vector<Glyph>& glyphs, char32_t mark) {
    if (glyphs.empty()) return;  // a mark with nothing to join is left out
    // Marks fill the first free slot in order; once all are taken, a further mark is dropped.
    for (char32_t& slot : glyphs.back().Marks) {
        if (slot != 0) continue;
        slot = mark;
        return;
    }
}
}  // namespace

std::vector<Glyph> Glyphs(std::string_view hostText) {
    std::vector<Glyph> glyphs;
    glyphs.reserve(hostText.size());
    while (!hostText.empty()) {
        Utf8::Char c = Utf8::Front(hostText);
        hostText.remove_prefix(c.Used);
        // An invalid byte counts as one column unmeasured, so it always starts a glyph of its own.
        int width = c.Valid ? CharWidth(c.Code) : 1;
        if (width == 0) {
            Join(glyphs, c.Code);
            continue;
        }
        Glyph g;
        g.Char = width < 0 ? U'?' : c.Code;
        g.Width = width < 0 ? 1 : width;
        glyphs.push_back(g);
    }
    return glyphs;
}

int Width(std::string_view hostText) {
    int width = 0;
    for (const Glyph& g : Glyphs(hostText)) width += g.Width;
    return width;
}

std::string Utf8Of(const std::vector<Glyph>& glyphs) {
    std::string text;
    text.reserve(glyphs.size());
    for (const Glyph& g : glyphs) {
        Utf8::Append(text, g.Char);
        for (char32_t mark : g.Marks)
            if (mark != 0) Utf8::Append(text, mark);
    }
    return text;
}

std::string Safe(std::string_view hostText) { return Utf8Of(Glyphs(hostText)); }

std::string Fit(std::string_view hostText, int cells) {
    std::vector<Glyph> glyphs = Glyphs(hostText);
    int used = 0;
    std::size_t fitting = 0;
    // With 3 cells and two double-width characters, the first brings used to 2 and the second
    // would make 4, so one glyph stays and one blank follows.
    for (; fitting < glyphs.size() && used + glyphs[fitting].Width <= cells; ++fitting)
        used += glyphs[fitting].Width;
    glyphs.resize(fitting);
    std::string text = Utf8Of(glyphs);
    if (used < cells) text.append(static_cast<std::size_t>(cells - used), ' ');
    return text;
}

void UseUtf8Locale() {
    std::setlocale(LC_CTYPE, "");
    // Also covers a failed first call, which leaves the locale unchanged.
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}
}  // namespace Shown
