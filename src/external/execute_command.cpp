/*
 * Runs the highlighted file through the shell and then reads the directory again, since the
 * program may have changed it. The execute bit decides both whether a file may run at all and how
 * its command line is built.
 */
#include "external/program_name.h"
#include "external/shell_commands.h"
#include "filelist/read_directory.h"
#include "screen/screen_writer.h"

namespace {
bool IsBatchOrProgramName(std::string_view realName) {
    return HasExtension(realName, "bat") || HasExtension(realName, "com") ||
           HasExtension(realName, "exe");
}

// A program runs from the current directory; a batch file without the
// execute bit is read by the shell.
std::string ExecuteCommandLine(const Trov& app, bool executable) {
    const std::string& name = app.List.CurrentRealName;
    if (!executable && HasExtension(name, "bat")) return "/bin/sh " + ShellQuoted(name);
    // With a slash in the name the shell takes this very file and does not search PATH for it.
    return ShellQuoted("./" + name);
}
}  // namespace

void ExecuteFile(Trov& app) {
    if (app.List.CurrentFile.empty()) return;
    bool executable = IsExecutableFile(app.Io.Files.InCurrentDirectory(app.List.CurrentRealName));
    // Without the execute bit only the three extensions go on; any other file is left alone
    // without a message.
    if (!executable && !IsBatchOrProgramName(app.List.CurrentRealName)) return;
    ShowStatusText(app.Con, "executing " + app.List.CurrentSpoken + "...");
    ClearScreen(app.Con);
    app.Io.Shell.RunShell(ExecuteCommandLine(app, executable));
    // The key comes before the work area is cleared, so the program's output stays readable until
    // then.
    AnyKeyPrompt(app.Con);
    ClearWorkArea(app.Con);
    ReadDirectory(app);
}
