/*
 * Moves the highlight bar through the file list and leaves the chosen file's names in app.List for
 * the command that follows. BrowseFiles loops around PickList: Space is handled here and stays in
 * the loop, while another key is stored in CommandKey and ends it. DrawFilePage draws the same
 * rows with the same layout but reads no key.
 */
#include "filelist/browse_files.h"

#include <algorithm>

#include "filelist/entry_format.h"
#include "platform/key_codes.h"
#include "screen/pick_list.h"
#include "screen/screen_writer.h"

namespace {
constexpr std::uint8_t BarColour = 0x70;

PickLayout FileListLayout(const Trov& app) {
    return {app.Con.NormalColour, BarColour, app.Con.Geometry().ListRows(), 1, 0, 2, 1};
}

// Rows are made as they are drawn, so only the page on the screen is
// formatted; PickList is done with one row before it asks for the next. The
// name column is as wide as the screen allows at that moment.
std::function<std::string_view(int)> RowMaker(Trov& app, std::string& row) {
    // The view points into the caller's row and holds only until the next call, so row must
    // outlive the function. Indexes count from 1, the vector from 0.
    return [&app, &row](int i) -> std::string_view {
        row = DrawnRow(app.List.FileList[i - 1],
                       static_cast<std::size_t>(app.Con.Geometry().NameWidth()));
        return row;
    };
}
}  // namespace

void BrowseFiles(Trov& app) {
    HideCursor(app.Con);
    // The list may have shrunk since the last visit. The inner max keeps the upper bound at 1 for
    // an empty list, as clamp needs bounds in order.
    app.List.CursorIndex = std::clamp(app.List.CursorIndex, 1, std::max(app.List.FileCount(), 1));
    std::string row;
    std::function<std::string_view(int)> item = RowMaker(app, row);
    // A function and not a value, so that a layout asked for after a resize has the new row count.
    std::function<PickLayout()> layout = [&app] { return FileListLayout(app); };
    for (;;) {
        PickResult pick = PickList(app.Con, item, app.List.FileCount(), app.List.CursorIndex, layout);
        FileEntry& entry = app.List.FileList[pick.Index - 1];
        app.List.CurrentFile = EntryName(entry);
        app.List.CurrentRealName = entry.RealName;
        app.List.CurrentSpoken = SpokenName(entry);
        if (pick.Key != Key::Space) {
            app.List.CursorIndex = pick.Index;
            app.Loop.CommandKey = pick.Key;
            ShowCursor(app.Con);
            return;
        }
        entry.Tagged = !entry.Tagged;
        // The bar moves on so that repeated Space tags a run of files: in a list of 5, Space on 3
        // goes to 4, and on 5 it stays.
        app.List.CursorIndex = std::min(pick.Index + 1, app.List.FileCount());
    }
}

void DrawFilePage(Trov& app) {
    if (app.List.FileList.empty()) {
        if (app.List.NoFiles) VPRINT(app.Con, "no files", 2, 2, app.Con.NormalColour);
        return;
    }
    std::string row;
    // Clamped in a copy: drawing leaves CursorIndex as it is. The list is not empty here, so the
    // bounds are in order.
    int highlight = std::clamp(app.List.CursorIndex, 1, app.List.FileCount());
    DrawPickPage(app.Con, RowMaker(app, row), app.List.FileCount(), highlight, FileListLayout(app));
}

void TagAll(Trov& app) {
    for (auto& entry : app.List.FileList) entry.Tagged = true;
}

void ClearTags(Trov& app) {
    for (auto& entry : app.List.FileList) entry.Tagged = false;
}
