/*
 * Gives the cleared screen to a shell, or keeps it blank until a key.
 */
#include "external/shell_commands.h"

#include "screen/screen_writer.h"

void ShellCommand(Trov& app) {
    ClearScreen(app.Con);
    app.Io.Shell.RunShell("");
}

void BlankScreen(Trov& app) {
    HideCursor(app.Con);
    ClearScreen(app.Con);
    WaitKey(app.Con);
}
