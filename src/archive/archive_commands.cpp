#include "archive/archive_commands.h"

#include "archive/file_name.h"
#include "archive/typed_path.h"
#include "archive/work_list.h"
#include "filelist/read_directory.h"
#include "platform/cp437.h"
#include "screen/input_field.h"
#include "screen/screen_writer.h"
#include "viewer/view_file.h"

namespace {
constexpr int FieldWidth = 60;
constexpr int ArchiveColumn = 10;

std::string Trimmed(const std::string& text) { return text.substr(0, text.find_last_not_of(' ') + 1); }

// The field offers the highlighted archive's name without its extension.
std::string ArchiveField(const Trov& app) {
    std::string name = app.List.CurrentFile;
    std::string extension;
    FILENAME(name, extension, 1);
    if (extension != "ZIP") return {};
    FILENAME(name, extension, 3);
    return Cp437::ToUtf8(name);
}

int AskField(Trov& app, std::string_view prompt, std::string& text, int column) {
    ShowStatus(app.Con, prompt);
    FieldPlace place{app.ScreenRows(), column, FieldWidth, PathLimit, app.Con.NormalColour};
    int exitKey = InputField(app.Con, text, place);
    HideCursor(app.Con);
    text = Trimmed(text);
    return exitKey;
}

// A file of the user's called PKTMP.LST stays as it is; the command does not run.
bool WorkListFree(Trov& app) {
    if (!WorkListTaken(app)) return true;
    ShowStatus(app.Con, "pktmp.lst exists here: rename it first");
    BriefPause(app.Con);
    return false;
}

std::string HighlightedWord(const Trov& app) { return ShellQuoted(app.List.CurrentRealName); }

// The archivers take "/dvd" for options, as DOS programs do; a path right
// below the host root says "/./dvd" instead.
std::string NoSlashOptions(const std::string& host) {
    return host.size() > 1 && host.rfind('/') == 0 ? "/." + host : host;
}

// A typed place as one word of the command line, by its host path, so the
// shell takes neither its backslashes nor its blanks; empty stays empty.
std::optional<std::string> PlaceWord(Trov& app, const std::string& typed) {
    if (typed.empty()) return typed;
    if (auto host = TypedHostPath(app.Io.Files, typed)) return ShellQuoted(NoSlashOptions(*host));
    ShowStatusText(app.Con, "path not found: " + typed);
    BriefPause(app.Con);
    return std::nullopt;
}

void RunZip(Trov& app, const std::string& options, const std::string& archive) {
    int left = 0;
    std::string lines = TaggedNameLines(app, left);
    if (!CreateWorkList(app, lines)) return;
    ClearScreen(app.Con);
    app.Io.Shell.RunShell("PKZIP " + options + " " + archive + " @" + WorkListName);
    AnyKeyWhenFailed(app.Con, app.Io.Shell.LastStatus());
    DeleteWorkList(app);
    ClearWorkArea(app.Con);
    if (left == 0) return;
    ShowStatus(app.Con, std::to_string(left) + " name(s) with a line break left out");
    BriefPause(app.Con);
}
}  // namespace

void ZipTagged(Trov& app) {
    std::string archive = ArchiveField(app);
    if (AskField(app, "archive: ", archive, ArchiveColumn) == 27) return;
    std::string options;
    int exitKey = AskField(app, "options: ", options, ArchiveColumn);
    ShowStatusText(app.Con, "zipping " + archive + "...");
    HideCursor(app.Con);
    if (exitKey == 27 || !WorkListFree(app)) return;
    if (std::optional<std::string> word = PlaceWord(app, archive)) RunZip(app, options, *word);
}

void UnzipHighlighted(Trov& app) {
    std::string target;
    if (AskField(app, "unzip to: ", target, 11) == 27) return;
    std::optional<std::string> word = PlaceWord(app, target);
    if (!word) return;
    ShowStatusText(app.Con, "unzipping: " + app.List.CurrentSpoken);
    HideCursor(app.Con);
    ClearScreen(app.Con);
    app.Io.Shell.RunShell("PKUNZIP " + HighlightedWord(app) + " " + *word);
    AnyKeyWhenFailed(app.Con, app.Io.Shell.LastStatus());
    ClearWorkArea(app.Con);
}

// The listing goes into a PKTMP.LST made new beforehand, so the shell's
// redirection writes into that file and never through a link.
void ViewArchive(Trov& app) {
    ShowStatus(app.Con, "viewing archive...");
    if (!WorkListFree(app) || !CreateWorkList(app, "")) return ReadDirectory(app);
    app.Io.Shell.RunShell("PKUNZIP " + HighlightedWord(app) + " /V > " + WorkListName);
    AnyKeyWhenFailed(app.Con, app.Io.Shell.LastStatus());
    ViewFile(app.Con, app.Io.Files, app.Io.Files.InCurrentDirectory(WorkListName),
             Cp437::Lower(WorkListName), app.Con.NormalColour, app.Con.FiftyLineMode);
    ClearWorkArea(app.Con);
    DeleteWorkList(app);
    ReadDirectory(app);
}
