#include "viewer/view_file.h"

#include <cctype>
#include <cstring>

#include "platform/key_codes.h"
#include "screen/input_field.h"
#include "screen/screen_layers.h"
#include "screen/screen_writer.h"
#include "viewer/bookmark_store.h"
#include "viewer/view_run.h"

namespace {

void AskAboutBookmark(ViewerRun& run) {
    run.StoredBookmark = StoredBookmark(run.Files, run.HostPath);
    if (run.StoredBookmark < 1) return;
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

// Messages are lower case; the system's error texts begin with a capital.
std::string LowerCaseStart(std::string text) {
    if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

// A bookmark that could not be kept (a full disk, a read-only home) is said
// so, rather than missed at the next viewing.
void StoreNewBookmark(ViewerRun& run) {
    int error = StoreBookmark(run.Files, run.HostPath, run.NewBookmark);
    if (error == 0) return;
    ShowStatus(run.Con, "bookmark not stored: " + LowerCaseStart(std::strerror(error)));
    BriefPause(run.Con);
}

// The window takes every row above the StatusLine and every column.
void FitWindow(ViewerRun& run) {
    run.State.BottomRow = run.Con.ScreenRows() - 1;
    run.State.RightColumn = run.Con.ScreenColumns();
}

// After a resize the same top line is drawn in the new window; whether the
// end is in it is found out again.
void RedrawWindow(ViewerRun& run) {
    if (!run.Buffer.IsOpen()) return;
    FitWindow(run);
    run.State.ClearAtEnd();
    DrawWindow(run.Con, run.State, run.Buffer);
}

void Finish(ViewerRun& run) {
    if (run.Buffer.IsOpen()) {
        run.Mode = ViewMode::Close;
        ViewEngine(run.Con, run.HostPath, run.Key, run.Mode, run.State, run.Buffer);
    }
    if (run.BookmarkSet) StoreNewBookmark(run);
}

}  // namespace

void ViewFile(Console& con, const FileSystem& files, const std::string& hostPath,
              std::string_view shownName, std::uint8_t normalColour, bool fiftyLineMode) {
    Console viewCon = con;
    viewCon.NormalColour = normalColour;
    viewCon.FiftyLineMode = fiftyLineMode;
    ViewerRun run(viewCon, files, hostPath, shownName);
    run.State.Colour = normalColour;
    FitWindow(run);
    HideCursor(run.Con);
    if (!FileIsThere(hostPath)) return;
    AskAboutBookmark(run);
    FitWindow(run);
    ViewEngine(run.Con, run.HostPath, run.Key, run.Mode, run.State, run.Buffer);
    if (!run.Buffer.IsOpen()) return;
    ScreenLayer shown(run.Con, [&run] { RedrawWindow(run); });
    ShowHelpLine(run);
    if (run.BookmarkOffset > 0) run.State.GotoOffset = run.BookmarkOffset;
    KeyLoop(run);
    Finish(run);
}
