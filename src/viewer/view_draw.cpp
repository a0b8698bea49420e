/*
 * Paints the window row by row from the top offset, each row taking the bytes it needs and leaving
 * the position where the next begins, and blanks the rows left once the data runs out.
 */
#include <string>

#include "screen/screen_writer.h"
#include "viewer/view_engine.h"
#include "viewer/view_row.h"

namespace {
// A byte order mark opening the file marks it as UTF-8; it is no text.
std::int64_t PastByteOrderMark(ViewBuffer& buffer, std::int64_t position) {
    if (position != 0) return position;
    std::string_view bytes = buffer.From(0);
    return bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
}
}  // namespace

void DrawWindow(Console& con, ViewState& state, ViewBuffer& buffer) {
    std::int64_t position = PastByteOrderMark(buffer, state.TopOffset);
    bool ended = false;
    const std::string blank(static_cast<std::size_t>(state.WindowColumns()), ' ');
    for (int row = state.TopRow; row <= state.BottomRow; ++row) {
        if (ended) {
            VPRINT(con, blank, row, state.LeftColumn, state.Colour);
            continue;
        }
        RowFill fill(state.WindowColumns(), state.HorizontalOffset);
        // A row may need several views, since one stops at the end of its half at the latest.
        while (!fill.Done()) {
            std::string_view bytes = buffer.From(position);
            // The end shows only when a row asks for more and gets nothing; the row begun is still
            // drawn.
            if (bytes.empty()) {
                fill.Finish();
                ended = true;
                break;
            }
            position += static_cast<std::int64_t>(fill.Feed(bytes));
        }
        con.Display.PutGlyphs(row, state.LeftColumn, fill.Glyphs(), state.Colour);
    }
    if (ended) state.SetAtEnd();
}
