#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shown_text.h"
#include "platform/utf8.h"

// One row of the viewer's window filled from the bytes of its line, which
// may arrive in pieces cut anywhere, even inside a character. Valid UTF-8 is
// its character, any other byte its code page 437 glyph, as is every control
// byte but these: a tab moves on to the next multiple of 8 columns, a
// carriage return starts the row over from its first column, a line feed
// ends it. `skip` columns of the line are scrolled off to the left; a
// double-width character cut by either edge shows as blanks, never a half.
// Once the row is full the rest of the line is passed over unread.
class RowFill {
public:
    RowFill(int width, int skip);

    bool Done() const { return done_; }
    // Takes bytes of the line; returns how many it used.
    std::size_t Feed(std::string_view bytes);
    // The data ended: bytes held back for a character's end show alone.
    void Finish();
    // The row's characters, left to right.
    std::vector<Shown::Glyph> Glyphs() const;

private:
    std::size_t FeedHeld(std::string_view bytes);
    std::size_t PassOver(std::string_view bytes);
    // False once the row is full and the byte is left for PassOver.
    bool TakeAscii(unsigned char byte);
    void Take(const Utf8::Char& c);
    void Place(const Shown::Glyph& glyph);
    void Set(std::size_t at, const Shown::Glyph& glyph);
    void Join(char32_t mark);

    std::vector<Shown::Glyph> cells_;  // Width 0: the right half of the cell before
    long skip_;
    long column_ = 0;   // the line's column, counted from its start or last CR
    long joinAt_ = -1;  // the cell a combining mark joins, -1 for none
    std::string held_;  // the start of a character whose end is still to come
    bool full_ = false;
    bool passing_ = false;
    bool done_ = false;
};
