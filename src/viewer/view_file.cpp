#include "viewer/view_file.h"

#include "platform/key_codes.h"
#include "screen/input_field.h"
#include "screen/layout.h"
#include "screen/screen_writer.h"
#include "viewer/bookmark.h"
#include "viewer/view_run.h"

namespace {

void AskAboutBookmark(ViewerRun& run) {
    std::string field = ReadBookmarkField(run.HostPath);
    run.StoredBookmark = BookmarkNumber(field);
    if (!HoldsBookmark(field)) return;
    ShowStatus(run.Con, " go to bookmark, (y/n)");
    run.Con.Display.Flush();
    if (AskYesNo(run.Con)) ComputeBookmarkOffset(run);
}

// The engine never waits for a key, so the wait happens here, and only while
// the engine is open and reading keys.
void KeyLoop(ViewerRun& run) {
    while (!run.Over) {
        ViewEngine(run.Con, run.HostPath, run.Key, run.Mode, run.State, run.Buffer);
        if (run.Key != Key::None) {
            ActOnKey(run, run.Key);
            continue;
        }
        run.Con.Display.Flush();
        run.Con.Keys.WaitForKey(Keyboard::Forever);
    }
}

void StoreNewBookmark(ViewerRun& run) {
    switch (StoreBookmark(run.HostPath, run.NewBookmark)) {
    case BookmarkStore::NoField:
        ShowStatus(run.Con, "bookmark not stored: the file has no bookmark field");
        break;
    case BookmarkStore::TooLarge:
        ShowStatus(run.Con, "bookmark not stored: line number too large");
        break;
    default: return;
    }
    BriefPause(run.Con);
}

void Finish(ViewerRun& run) {
    if (run.Buffer.IsOpen()) {
        run.Mode = ViewMode::Close;
        ViewEngine(run.Con, run.HostPath, run.Key, run.Mode, run.State, run.Buffer);
    }
    if (run.BookmarkSet) StoreNewBookmark(run);
}

}  // namespace

void ViewFile(Console& con, const std::string& hostPath, std::string_view shownName,
              std::uint8_t normalColour, bool fiftyLineMode) {
    Console viewCon = con;
    viewCon.NormalColour = normalColour;
    viewCon.FiftyLineMode = fiftyLineMode;
    ViewerRun run(viewCon, hostPath, shownName);
    run.State.Colour = normalColour;
    run.State.BottomRow = viewCon.ScreenRows() - 1;
    run.State.RightColumn = Layout::ScreenColumns;
    HideCursor(run.Con);
    if (!FileIsThere(hostPath)) return;
    AskAboutBookmark(run);
    ViewEngine(run.Con, run.HostPath, run.Key, run.Mode, run.State, run.Buffer);
    if (!run.Buffer.IsOpen()) return;
    ShowHelpLine(run);
    if (run.BookmarkOffset > 0) run.State.GotoOffset = run.BookmarkOffset;
    KeyLoop(run);
    Finish(run);
}
