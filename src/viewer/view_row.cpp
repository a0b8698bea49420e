#include "viewer/view_row.h"

#include <cstring>
#include <cwchar>

#include "platform/cp437.h"

namespace {
constexpr long TabStop = 8;

Shown::Glyph Blank() { return {}; }

// A control byte shows its code page 437 glyph, as the file's own bytes did
// before the viewer read UTF-8; byte 0 stays 0, which shows blank.
Shown::Glyph GlyphOf(const Utf8::Char& c) {
    Shown::Glyph g;
    if (!c.Valid || c.Code < 0x20 || c.Code == 0x7F) {
        g.Char = c.Code == 0 ? 0
                 : c.Valid   ? Cp437::ToUnicode(static_cast<std::uint8_t>(c.Code))
                             : c.Code;
        return g;
    }
    int width = Utf8::IsControl(c.Code) ? -1 : ::wcwidth(static_cast<wchar_t>(c.Code));
    g.Char = width < 0 ? U'?' : c.Code;
    g.Width = width < 0 ? 1 : width;
    return g;
}
}  // namespace

RowFill::RowFill(int width, int skip)
    : cells_(static_cast<std::size_t>(width > 0 ? width : 0)), skip_(skip) {}

std::size_t RowFill::Feed(std::string_view bytes) {
    std::size_t i = held_.empty() ? 0 : FeedHeld(bytes);
    while (i < bytes.size() && !done_) {
        if (passing_) return i + PassOver(bytes.substr(i));
        auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            if (TakeAscii(byte)) ++i;
            continue;
        }
        std::string_view rest = bytes.substr(i);
        if (Utf8::Unfinished(rest)) {
            held_.assign(rest);
            return bytes.size();
        }
        Utf8::Char c = Utf8::Front(rest);
        i += c.Used;
        Take(c);
    }
    return i;
}

// The held start of a character and the first bytes of the next piece are
// read together, so a character cut between pieces still shows whole.
std::size_t RowFill::FeedHeld(std::string_view bytes) {
    std::string joined = held_;
    std::size_t fromHeld = joined.size();
    held_.clear();
    joined.append(bytes.substr(0, 3));
    std::size_t at = 0;
    while (at < fromHeld) {
        std::string_view rest = std::string_view(joined).substr(at);
        if (Utf8::Unfinished(rest)) {
            held_.assign(rest);
            return bytes.size();
        }
        Utf8::Char c = Utf8::Front(rest);
        at += c.Used;
        Take(c);
    }
    return at - fromHeld;
}

void RowFill::Finish() {
    std::string held;
    held.swap(held_);
    for (char b : held) Take(Utf8::Front(std::string_view(&b, 1)));
}

std::size_t RowFill::PassOver(std::string_view bytes) {
    const void* lineFeed = std::memchr(bytes.data(), '\n', bytes.size());
    if (lineFeed == nullptr) return bytes.size();
    done_ = true;
    return static_cast<std::size_t>(static_cast<const char*>(lineFeed) - bytes.data()) + 1;
}

bool RowFill::TakeAscii(unsigned char byte) {
    if (byte == '\n') {
        done_ = true;
        return true;
    }
    if (full_) {
        passing_ = true;
        return false;
    }
    if (byte == '\r') {
        column_ = 0;
        joinAt_ = -1;
    } else if (byte == '\t') {
        long next = (column_ / TabStop + 1) * TabStop;
        while (column_ < next && !full_) Place(Blank());
        joinAt_ = -1;
    } else {
        Take({1, byte, true});
    }
    return true;
}

void RowFill::Take(const Utf8::Char& c) {
    Shown::Glyph glyph = GlyphOf(c);
    if (glyph.Width == 0) {
        Join(glyph.Char);
        return;
    }
    if (full_) {
        passing_ = true;
        return;
    }
    Place(glyph);
}

// Puts the glyph at the line's current column, or blanks for the part of a
// wide one that is inside the window when an edge cuts it.
void RowFill::Place(const Shown::Glyph& glyph) {
    long width = static_cast<long>(cells_.size());
    long first = column_ - skip_;
    column_ += glyph.Width;
    joinAt_ = -1;
    if (first + glyph.Width <= 0) return;
    if (first < 0 || first + glyph.Width > width) {
        for (long at = first < 0 ? 0 : first; at < width && at < first + glyph.Width; ++at)
            Set(static_cast<std::size_t>(at), Blank());
    } else {
        Set(static_cast<std::size_t>(first), glyph);
        joinAt_ = first;
        if (glyph.Width == 2) {
            Shown::Glyph rightHalf;
            rightHalf.Width = 0;
            cells_[static_cast<std::size_t>(first) + 1] = rightHalf;
        }
    }
    if (column_ - skip_ >= width) full_ = true;
}

// Overwriting (after a carriage return) never leaves half of a wide character.
void RowFill::Set(std::size_t at, const Shown::Glyph& glyph) {
    if (cells_[at].Width == 0 && at > 0) cells_[at - 1] = Blank();
    if (cells_[at].Width == 2 && at + 1 < cells_.size()) cells_[at + 1] = Blank();
    if (glyph.Width == 2 && at + 1 < cells_.size() && cells_[at + 1].Width == 2 &&
        at + 2 < cells_.size())
        cells_[at + 2] = Blank();
    cells_[at] = glyph;
}

// A mark joins the character before it when that one is shown; a mark
// scrolled off with its character, or after a blank, is left out.
void RowFill::Join(char32_t mark) {
    if (joinAt_ < 0) return;
    for (char32_t& slot : cells_[static_cast<std::size_t>(joinAt_)].Marks) {
        if (slot != 0) continue;
        slot = mark;
        return;
    }
}

std::vector<Shown::Glyph> RowFill::Glyphs() const {
    std::vector<Shown::Glyph> glyphs;
    glyphs.reserve(cells_.size());
    for (const Shown::Glyph& g : cells_)
        if (g.Width != 0) glyphs.push_back(g);
    return glyphs;
}
