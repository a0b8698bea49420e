#include "filelist/browse_files.h"

#include <algorithm>

#include "platform/key_codes.h"
#include "screen/layout.h"
#include "screen/pick_list.h"
#include "screen/screen_writer.h"

namespace {
constexpr std::uint8_t BarColour = 0x70;

void ToggleTag(FileEntry& entry) { entry.Text[0] = entry.Text[0] == ' ' ? TagMark : ' '; }
}  // namespace

void BrowseFiles(Trov& app) {
    HideCursor(app.Con);
    app.List.CursorIndex = std::clamp(app.List.CursorIndex, 1, std::max(app.List.FileCount(), 1));
    int rows = app.Con.FiftyLineMode ? Layout::FiftyLineListRows : Layout::ListRows;
    PickLayout layout{app.Con.NormalColour, BarColour, rows, 1, 0, 2, 1};
    auto item = [&app](int i) -> std::string_view { return app.List.FileList[i - 1].Text; };
    for (;;) {
        PickResult pick = PickList(app.Con, item, app.List.FileCount(), app.List.CursorIndex, layout);
        FileEntry& entry = app.List.FileList[pick.Index - 1];
        app.List.CurrentFile = EntryName(entry);
        app.List.CurrentRealName = entry.RealName;
        if (pick.Key != Key::Space) {
            app.List.CursorIndex = pick.Index;
            app.Loop.CommandKey = pick.Key;
            ShowCursor(app.Con);
            return;
        }
        ToggleTag(entry);
        app.List.CursorIndex = std::min(pick.Index + 1, app.List.FileCount());
    }
}

void TagAll(Trov& app) {
    for (auto& entry : app.List.FileList) entry.Text[0] = TagMark;
}

void ClearTags(Trov& app) {
    for (auto& entry : app.List.FileList) entry.Text[0] = ' ';
}
