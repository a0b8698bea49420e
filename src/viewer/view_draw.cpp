#include <cstring>
#include <string>

#include "screen/screen_writer.h"
#include "viewer/view_engine.h"

namespace {

// One row being filled from the bytes of its line. Bytes are placed as they
// are (control codes show their glyphs); a carriage return starts the row
// over from its first column, a line feed ends it, and once the row is full
// the rest of the line is passed over.
class RowFill {
public:
    RowFill(int width, int skip) : cells_(static_cast<std::size_t>(width), ' '), skip_(skip) {}

    bool Done() const { return done_; }
    const std::string& Cells() const { return cells_; }

    // Takes bytes of the line; returns how many it used.
    std::size_t Feed(std::string_view bytes) {
        if (full_) return PassOver(bytes);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            char b = bytes[i];
            if (b == '\n') {
                done_ = true;
                return i + 1;
            }
            if (skipped_ < skip_) {
                ++skipped_;
            } else if (b == '\r') {
                column_ = 0;
                skipped_ = 0;
            } else {
                cells_[column_++] = b;
                if (column_ == cells_.size()) {
                    full_ = true;
                    return i + 1 + PassOver(bytes.substr(i + 1));
                }
            }
        }
        return bytes.size();
    }

private:
    std::size_t PassOver(std::string_view bytes) {
        const void* lineFeed = std::memchr(bytes.data(), '\n', bytes.size());
        if (lineFeed == nullptr) return bytes.size();
        done_ = true;
        return static_cast<std::size_t>(static_cast<const char*>(lineFeed) - bytes.data()) + 1;
    }

    std::string cells_;
    int skip_;
    int skipped_ = 0;
    std::size_t column_ = 0;
    bool full_ = false;
    bool done_ = false;
};

}  // namespace

void DrawWindow(Console& con, ViewState& state, ViewBuffer& buffer) {
    std::int64_t position = state.TopOffset;
    bool ended = false;
    const std::string blank(static_cast<std::size_t>(state.WindowColumns()), ' ');
    for (int row = state.TopRow; row <= state.BottomRow; ++row) {
        if (ended) {
            VPRINT(con, blank, row, state.LeftColumn, state.Colour);
            continue;
        }
        RowFill fill(state.WindowColumns(), state.HorizontalOffset);
        while (!fill.Done()) {
            std::string_view bytes = buffer.From(position);
            if (bytes.empty()) {
                ended = true;
                break;
            }
            position += static_cast<std::int64_t>(fill.Feed(bytes));
        }
        VPRINT(con, fill.Cells(), row, state.LeftColumn, state.Colour);
    }
    if (ended) state.SetAtEnd();
}
