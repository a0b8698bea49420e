#include <algorithm>

#include "viewer/view_engine.h"
#include "viewer/view_lines.h"

namespace {

// The nothing after a file's final line feed is no line to stop on: the line
// that feed ends counts as the last line.
bool IsPastLastLine(ViewBuffer& buffer, std::int64_t lineStart) {
    return lineStart > 0 && buffer.From(lineStart).empty();
}

void RepeatUp(ViewState& state, ViewBuffer& buffer, int times) {
    for (int i = 0; i < times; ++i) MoveUp(state, buffer);
}

// After a counting pass ended on the nothing after the final line feed,
// back to the line before it.
void BackFromPastLast(ViewState& state, ViewBuffer& buffer) {
    if (!IsPastLastLine(buffer, state.TopOffset)) return;
    bool atEnd = state.AtEnd();
    MoveUp(state, buffer);
    if (atEnd) state.SetAtEnd();
}

}  // namespace

void MoveDown(ViewState& state, ViewBuffer& buffer) {
    if (state.AtEnd()) return;
    std::int64_t at = 0;
    if (!FindLineFeed(buffer, state.TopOffset, at) || IsPastLastLine(buffer, at + 1)) {
        state.SetAtEnd();
        return;
    }
    state.TopOffset = at + 1;
    ++state.TopLine;
}

void MoveUp(ViewState& state, ViewBuffer& buffer) {
    state.ClearAtEnd();
    if (state.TopOffset == 0) return;
    std::int64_t at = 0;
    state.TopOffset = FindLineFeedBefore(buffer, state.TopOffset - 1, at) ? at + 1 : 0;
    if (state.TopLine > 1) --state.TopLine;
}

// A full page, but near the end only as far as leaves the last line on the
// window's second-to-last row.
void MovePageDown(ViewState& state, ViewBuffer& buffer) {
    if (state.AtEnd()) return;
    int rows = state.WindowRows();
    for (int i = 0; i < rows + 2; ++i) {
        MoveDown(state, buffer);
        if (state.AtEnd()) {
            RepeatUp(state, buffer, rows - 2);
            return;
        }
    }
    RepeatUp(state, buffer, 2);
}

void MovePageUp(ViewState& state, ViewBuffer& buffer) { RepeatUp(state, buffer, state.WindowRows()); }

namespace {
// The top moves on to the last line start before `limit`, never past the last line.
void AdvanceTop(ViewState& state, ViewBuffer& buffer, std::int64_t limit) {
    std::int64_t lastAt = -1;
    std::int64_t lines = CountLineFeeds(buffer, state.TopOffset, limit, lastAt);
    if (lines > 0) {
        state.TopOffset = lastAt + 1;
        state.TopLine += lines;
    }
    BackFromPastLast(state, buffer);
}
}  // namespace

// Going down line by line to the last line is one counting pass to the end.
void MoveEnd(ViewState& state, ViewBuffer& buffer) {
    if (state.AtEnd()) return;
    AdvanceTop(state, buffer, NoLimit);
    state.SetAtEnd();
    RepeatUp(state, buffer, state.WindowRows() - 2);
}

void MoveHome(ViewState& state, ViewBuffer& buffer) {
    state.TopOffset = 0;
    state.TopLine = 1;
    state.HorizontalOffset = 0;
    buffer.ReadStart();
}

// Line by line in either direction, done as one counting pass: the top
// becomes the last line start at or before the target.
void MoveToOffset(ViewState& state, ViewBuffer& buffer, std::int64_t target) {
    if (state.TopOffset > target) {
        state.ClearAtEnd();
        std::int64_t lineStart = 0;
        std::int64_t lines = CountLinesBackTo(buffer, state.TopOffset, target, lineStart);
        state.TopOffset = lineStart;
        state.TopLine = std::max<std::int64_t>(state.TopLine - lines, 1);
        return;
    }
    if (state.TopOffset == target || state.AtEnd()) return;
    AdvanceTop(state, buffer, target);
}
