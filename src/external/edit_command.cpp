#include "external/program_name.h"
#include "external/shell_commands.h"
#include "filelist/read_directory.h"
#include "platform/cp437.h"
#include "screen/input_field.h"
#include "screen/screen_writer.h"

namespace {
constexpr int SettingWidth = 20;

// An empty name is kept as the user saved it, but a line that begins with
// the file would run the file instead of editing it.
std::string EditorCommand(const std::string& editorName) {
    if (editorName.find_first_not_of(' ') == std::string::npos) return std::string(DefaultEditor);
    return Cp437::ToUtf8(editorName);
}

// The settings are the user's own command text; only the file name is quoted.
std::string EditCommandLine(const Trov& app) {
    std::string file = app.List.CurrentRealName.empty() ? "" : ShellQuoted(app.List.CurrentRealName);
    return EditorCommand(app.Editor.EditorName) + " " + file + " " +
           Cp437::ToUtf8(app.Editor.EditorSwitches);
}

std::string AskSetting(Trov& app, std::string_view prompt) {
    ShowStatus(app.Con, prompt);
    std::string text;
    FieldPlace place{app.ScreenRows(), static_cast<int>(prompt.size()) + 1, SettingWidth, PathLimit,
                     app.Con.NormalColour};
    InputField(app.Con, text, place);
    text.erase(text.find_last_not_of(' ') + 1);
    // The settings are kept, and saved, in code page 437.
    return Cp437::FromUtf8(text);
}
}  // namespace

void EditFile(Trov& app) {
    HideCursor(app.Con);
    const std::string& shown = app.List.CurrentFile;
    const std::string& real = app.List.CurrentRealName;
    if (HasExtension(real, "exe") || HasExtension(real, "com")) {
        ShowStatus(app.Con, "can't edit exe...");
        BriefPause(app.Con);
        ClearStatus(app.Con);
        return;
    }
    ShowStatus(app.Con, "editing: " + shown + "...");
    app.Io.Shell.RunShell(EditCommandLine(app));
    AnyKeyWhenFailed(app.Con, app.Io.Shell.LastStatus());
    ClearWorkArea(app.Con);
    ReadDirectory(app);
    ShowCursor(app.Con);
}

// Whatever key ends a field, its text is taken: Esc too sets an empty value.
void EditorSetup(Trov& app) {
    app.Editor.EditorName = AskSetting(app, "text editor: ");
    app.Editor.EditorSwitches = AskSetting(app, "text editor command line switches: ");
    HideCursor(app.Con);
    ClearStatus(app.Con);
}
