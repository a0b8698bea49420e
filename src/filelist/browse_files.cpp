#include "filelist/browse_files.h"

#include <algorithm>

#include "filelist/entry_format.h"
#include "platform/key_codes.h"
#include "screen/layout.h"
#include "screen/pick_list.h"
#include "screen/screen_writer.h"

namespace {
constexpr std::uint8_t BarColour = 0x70;
}  // namespace

void BrowseFiles(Trov& app) {
    HideCursor(app.Con);
    app.List.CursorIndex = std::clamp(app.List.CursorIndex, 1, std::max(app.List.FileCount(), 1));
    int rows = app.Con.FiftyLineMode ? Layout::FiftyLineListRows : Layout::ListRows;
    PickLayout layout{app.Con.NormalColour, BarColour, rows, 1, 0, 2, 1};
    // Rows are made as they are drawn, so only the page on the screen is
    // formatted; PickList is done with one row before it asks for the next.
    std::string row;
    auto item = [&app, &row](int i) -> std::string_view {
        row = DrawnRow(app.List.FileList[i - 1]);
        return row;
    };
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
        app.List.CursorIndex = std::min(pick.Index + 1, app.List.FileCount());
    }
}

void TagAll(Trov& app) {
    for (auto& entry : app.List.FileList) entry.Tagged = true;
}

void ClearTags(Trov& app) {
    for (auto& entry : app.List.FileList) entry.Tagged = false;
}
