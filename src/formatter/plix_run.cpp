#include "formatter/plix_run.h"

#include <cstring>

#include "formatter/file_checks.h"
#include "formatter/help_screen.h"
#include "formatter/page_formatter.h"
#include "formatter/printer.h"

namespace plix {
namespace {

constexpr std::string_view SameFileMessage = "Source and target are the same file.";

void Between(const Console& out, std::string_view message) {
    out.Line();
    out.Line(message);
    out.Line();
}

std::string Describe(const std::string& name, std::string_view what, int error) {
    return std::string(what) + " " + name + ": " + std::strerror(error);
}

// The source as both modes need it: there, a regular file, readable.
bool CheckSource(const PlixSettings& settings, SourceFile& source, const Console& out) {
    source = OpenSource(settings.SourceName);
    if (source.NotFound) {
        Between(out, "File not found.");
        return false;
    }
    if (source.Error != 0) {
        Between(out, Describe(settings.SourceName, "Cannot read", source.Error));
        return false;
    }
    return true;
}

void AskRightMargin(PlixSettings& settings, PlixContext& context) {
    context.Out.Text("Enter right margin: ");
    std::string typed;
    context.Keys.ReadLine(typed);
    if (!context.Keys.IsTerminal()) {
        context.Out.Line();
    }
    settings.RightMargin = ParseRightMargin(typed);
}

bool AskYesNo(Keyboard& keys) {
    for (;;) {
        const int key = keys.WaitKey();
        if (key == 'Y' || key == 'y' || key == EnterKey) {
            return true;
        }
        if (key == 'N' || key == 'n' || key == EscKey || key == EndOfInput) {
            return false;
        }
    }
}

void PrintSource(const PlixSettings& settings, PlixContext& context) {
    SourceFile source;
    if (!CheckSource(settings, source, context.Out)) {
        return;
    }
    if (!context.PrinterDevice.empty() && IsSameFile(source.Info, context.PrinterDevice)) {
        Between(context.Out, SameFileMessage);
        return;
    }
    Printer printer;
    std::string problem;
    if (printer.Open(context.PrinterDevice, settings.SourceName, problem)) {
        LineReader reader(source.File.Get());
        BlockWriter writer(printer.Fd());
        while (!reader.AtEnd()) {
            CopyLine(reader, writer, {});
        }
        writer.PutLine("\f");
        writer.Flush();
        problem = printer.Finish();
        if (problem.empty() && writer.Error() != 0) {
            problem = std::strerror(writer.Error());
        }
        if (problem.empty() && reader.Error() != 0) {
            problem = Describe(settings.SourceName, "Cannot read", reader.Error());
        }
    }
    if (!problem.empty()) {
        context.Out.Line("Printer not ready: " + problem);
    }
    context.Out.Line();
}

// Writes the pages and says what went wrong, if anything did.
void WriteTarget(const PlixSettings& settings, SourceFile& source, PlixContext& context) {
    int error = 0;
    FileHandle target = CreateTarget(settings.TargetName, error);
    if (!target.IsOpen()) {
        context.Out.Line(Describe(settings.TargetName, "Cannot create", error));
        return;
    }
    const FormatResult result = FormatPages(settings, source.File.Get(), target.Get(), context.Keys);
    error = result.WriteError != 0 ? result.WriteError : target.Close();
    if (result.End == FormatEnd::Aborted) {
        context.Out.Line("Aborting at users request. . .");
    }
    if (error != 0) {
        context.Out.Line(Describe(settings.TargetName, "Cannot write", error));
    } else if (result.ReadError != 0) {
        context.Out.Line(Describe(settings.SourceName, "Cannot read", result.ReadError));
    }
}

void FormatSource(const PlixSettings& settings, PlixContext& context) {
    SourceFile source;
    if (!CheckSource(settings, source, context.Out)) {
        return;
    }
    if (settings.TargetName.empty()) {
        Between(context.Out, "No target file given.");
        return;
    }
    if (IsSameFile(source.Info, settings.TargetName)) {
        Between(context.Out, SameFileMessage);
        return;
    }
    if (Exists(settings.TargetName)) {
        context.Out.Line("File exists, overwrite?");
        context.Out.Line();
        if (!AskYesNo(context.Keys)) {
            context.Out.Line();
            return;
        }
    }
    WriteTarget(settings, source, context);
    context.Out.Line();
}

}  // namespace

void RunPlix(const CommandLine& line, PlixContext& context) {
    PlixSettings settings;
    settings.ShowBanner = !HasSwitch(line, 'Z');
    if (settings.ShowBanner) {
        ShowBanner(context.Out);
    }
    context.Out.Line();
    if (HasSwitch(line, 'H') || line.Typed.empty()) {
        ShowHelpScreen(context.Out);
        return;
    }
    TakeNames(line, settings);
    ApplySwitches(line, settings);
    if (HasSwitch(line, 'R')) {
        AskRightMargin(settings, context);
    }
    if (HasSwitch(line, 'P')) {
        PrintSource(settings, context);
        return;
    }
    FormatSource(settings, context);
}

}  // namespace plix
