#include <string>

#include "platform/key_codes.h"
#include "platform/open_file.h"
#include "screen/input_field.h"
#include "screen/screen_writer.h"
#include "viewer/bookmark.h"
#include "viewer/scan_file.h"
#include "viewer/view_run.h"

namespace {

constexpr int FindColumn = 7;
constexpr int FindWidth = 30;

// A number as text, with a leading blank when it is not negative.
std::string NumberText(std::int64_t n) { return (n >= 0 ? " " : "") + std::to_string(n); }

void Pause(ViewerRun& run, std::string_view message) {
    ShowStatus(run.Con, message);
    BriefPause(run.Con);
}

void Search(ViewerRun& run, std::int64_t start) {
    if (!FileIsThere(run.HostPath)) {
        Pause(run, "file not found");
        run.Over = true;
        return;
    }
    run.LastMatch = SCANFILE(run.HostPath, run.FindText, start);
    // A file that could not be searched was not searched: no "not found" after it.
    if (run.LastMatch == -1) {
        Pause(run, "dos error");
        run.Over = true;
        return;
    }
    if (run.LastMatch < 1) {
        Pause(run, "not found");
        return;
    }
    // The 1-based position taken as an offset: the line of the byte after
    // the match's first byte, in practice the line of the match.
    run.State.GotoOffset = run.LastMatch;
}

void HelpLineUnlessOver(ViewerRun& run) {
    if (!run.Over) ShowHelpLine(run);
}

void Find(ViewerRun& run) {
    ShowStatus(run.Con, "find:");
    std::string text;
    run.Con.Display.Flush();
    InputField(run.Con, text,
               {run.Con.ScreenRows(), FindColumn, FindWidth, LineLimit, run.State.Colour});
    HideCursor(run.Con);
    // Whatever key ended the field, its text is what is looked for.
    run.FindText = text.substr(0, text.find_last_not_of(' ') + 1);
    ShowStatus(run.Con, "finding...");
    run.Con.Display.Flush();
    Search(run, run.LastMatch + 1);
    HelpLineUnlessOver(run);
}

void FindAgain(ViewerRun& run) {
    Search(run, run.LastMatch + 1);
    HelpLineUnlessOver(run);
}

void SetBookmark(ViewerRun& run) {
    run.NewBookmark = run.State.LineNumber() - 1;
    Pause(run, "bookmark set, line: " + NumberText(run.NewBookmark));
    run.BookmarkSet = true;
    run.Over = true;
}

void GoToBookmark(ViewerRun& run) {
    if (run.BookmarkOffset == 0) ComputeBookmarkOffset(run);
    run.State.GotoOffset = run.BookmarkOffset;
}

void ShowLineNumber(ViewerRun& run) {
    Pause(run, "line: " + NumberText(run.State.LineNumber()));
    ShowHelpLine(run);
}

// E leaves the viewer and hands e to whatever reads the keyboard next.
void LeaveToEdit(ViewerRun& run) { run.Con.Keys.QueueKeys({Key::Esc, 'e'}); }

void PageDownKey(ViewerRun& run) { run.Con.Keys.QueueKeys({Key::PgDn}); }

void Repaint(ViewerRun& run) { run.Con.Display.Repaint(); }

void Leave(ViewerRun& run) {
    run.Mode = ViewMode::Close;
    ViewEngine(run.Con, run.HostPath, run.Key, run.Mode, run.State, run.Buffer);
    run.Over = true;
}

struct ViewCommand {
    int Key;
    void (*Act)(ViewerRun&);
};

const ViewCommand Commands[] = {
    {'E', LeaveToEdit},    {Key::Space, PageDownKey}, {Key::Enter, PageDownKey}, {Key::Esc, Leave},
    {'F', Find},           {'A', FindAgain},          {'B', SetBookmark},        {'G', GoToBookmark},
    {'L', ShowLineNumber}, {Key::CtrlL, Repaint},
};

}  // namespace

void ShowHelpLine(ViewerRun& run) {
    std::string line = std::string(run.ShownName) +
                       " (f)ind, (a)gain, (b)ookmark, (g)oto bookmark, (l)ine, (e)dit, (esc)";
    ShowStatus(run.Con, line.substr(0, static_cast<std::size_t>(run.Con.ScreenColumns())));
}

void ActOnKey(ViewerRun& run, int key) {
    key = Key::UpperCase(key);
    for (const ViewCommand& command : Commands) {
        if (command.Key == key) {
            command.Act(run);
            return;
        }
    }
}

void ComputeBookmarkOffset(ViewerRun& run) {
    ShowStatus(run.Con, " one moment...");
    run.Con.Display.Flush();
    run.BookmarkOffset = BookmarkOffset(run.HostPath, run.StoredBookmark);
    ShowHelpLine(run);
}

bool FileIsThere(const std::string& hostPath) {
    OpenFile file;
    return file.Open(hostPath, OpenFile::Mode::Read) == 0;
}
