/*
 * Carries one run from the parsed command line to a RunEnd, which ExitStatus turns into the
 * process status. The run shows help, copies the source to a printer, or lays it out in pages on a
 * target file. Print mode and formatting share CheckSource, and both refuse to write onto their
 * own source before they open the output. Keys and both consoles come in through the context.
 */
#include "formatter/plix_run.h"

#include <cstring>

#include "formatter/file_checks.h"
#include "formatter/help_screen.h"
#include "formatter/page_formatter.h"
#include "formatter/printer.h"
#include "formatter/stop_signals.h"

namespace {

constexpr std::string_view SameFileMessage = "Source and target are the same file.";
constexpr std::string_view AbortMessage = "Aborting at users request. . .";

// The result lets a caller refuse and return in one statement; CheckSource drops it and reports
// false instead.
RunEnd Between(const Console& out, std::string_view message) {
    out.Line();
    out.Line(message);
    out.Line();
    return RunEnd::Failed;
}

// Gives, for example, "Cannot read notes.txt: Permission denied"; `error` is an errno value.
std::string Describe(const std::string& name, std::string_view what, int error) {
    return std::string(what) + " " + name + ": " + std::strerror(error);
}

// The source as both modes need it: there, a regular file, readable.
bool CheckSource(const PlixSettings& settings, SourceFile& source, const Console& out) {
    // The opened file goes into the caller's object, so the handle read later belongs to the very
    // file that was checked.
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

// The answer replaces the default margin of 8 even when it holds no number: an empty line gives 0.
void AskRightMargin(PlixSettings& settings, PlixContext& context) {
    context.Messages.Text("Enter right margin: ");
    std::string typed;
    context.Keys.ReadLine(typed);
    // On a terminal the user's Enter ends the prompt line; other input shows nothing, so the line
    // break is written here.
    if (!context.Keys.IsTerminal()) context.Messages.Line();
    settings.RightMargin = ParseRightMargin(typed);
}

// Input that ended before an answer is no answer: nothing is written, and
// the run did not do what it was asked.
enum class Answer { Yes, No, None, Stop };

// Other keys are passed over and the wait goes on. Enter counts as yes and Esc as no, while the
// end of input has its own answer so that a script without input cannot overwrite a file.
Answer AskYesNo(Keyboard& keys) {
    for (;;) {
        const int key = keys.WaitKey();
        if (key == 'Y' || key == 'y' || key == EnterKey) return Answer::Yes;
        if (key == 'N' || key == 'n' || key == EscKey) return Answer::No;
        if (key == EndOfInput) return Answer::None;
        if (key == StopKey) return Answer::Stop;
    }
}

// The target stays as it was.
RunEnd Refused(Answer answer, const Console& out) {
    // A stop is announced because the user may have sent it from elsewhere; a plain no needs no
    // message and counts as a completed run.
    if (answer == Answer::Stop) out.Line(AbortMessage);
    out.Line();
    switch (answer) {
    case Answer::No: return RunEnd::Done;
    case Answer::Stop: return RunEnd::Stopped;
    default: return RunEnd::Failed;
    }
}

// Uses just the source name from the settings: the text is copied line by line without margin,
// head or page numbers. Each failure ends up in `problem`, which decides both the message and the
// result.
RunEnd PrintSource(const PlixSettings& settings, PlixContext& context) {
    SourceFile source;
    if (!CheckSource(settings, source, context.Messages)) return RunEnd::Failed;
    // Must precede Open, which appends to the device: copying a file onto its own end could keep
    // giving the reader new lines. The spooler has no path to compare.
    if (!context.PrinterDevice.empty() && IsSameFile(source.Info, context.PrinterDevice))
        return Between(context.Messages, SameFileMessage);
    Printer printer;
    std::string problem;
    if (printer.Open(context.PrinterDevice, settings.SourceName, problem)) {
        LineReader reader(source.File.Get());
        BlockWriter writer(printer.Fd());
        while (!reader.AtEnd()) CopyLine(reader, writer, {});
        // The form feed pushes out the last sheet, and the flush has to come before Finish, which
        // closes the descriptor the writer uses.
        writer.PutLine("\f");
        writer.Flush();
        // Finish runs even after a failed write, so that lp is waited for. Its complaint comes
        // first, because a broken pipe is often just the result of lp giving up; the write error
        // and then the read error are used when nothing earlier was reported.
        problem = printer.Finish();
        if (problem.empty() && writer.Error() != 0) problem = std::strerror(writer.Error());
        if (problem.empty() && reader.Error() != 0)
            problem = Describe(settings.SourceName, "Cannot read", reader.Error());
    }
    if (!problem.empty()) context.Messages.Line("Printer not ready: " + problem);
    context.Messages.Line();
    return problem.empty() ? RunEnd::Done : RunEnd::Failed;
}

// Writes the pages and says what went wrong, if anything did. A failure
// outweighs a stop: the user knows of the stop, not of the failure.
RunEnd WriteTarget(const PlixSettings& settings, SourceFile& source, PlixContext& context) {
    int error = 0;
    FileHandle target = CreateTarget(settings.TargetName, error);
    if (!target.IsOpen()) {
        context.Messages.Line(Describe(settings.TargetName, "Cannot create", error));
        return RunEnd::Failed;
    }
    const FormatResult result = FormatPages(settings, source.File.Get(), target.Get(), context.Keys);
    // Some file systems report a failed write only at close, so a close error counts as a write
    // error. After an earlier write error the explicit close is skipped, keeping the first cause.
    error = result.WriteError != 0 ? result.WriteError : target.Close();
    const bool stopped = result.End == FormatEnd::Aborted;
    if (stopped) context.Messages.Line(AbortMessage);
    // One failure is named, the write error before the read error; a stop has already been
    // announced above.
    if (error != 0) context.Messages.Line(Describe(settings.TargetName, "Cannot write", error));
    else if (result.ReadError != 0)
        context.Messages.Line(Describe(settings.SourceName, "Cannot read", result.ReadError));
    if (error != 0 || result.ReadError != 0) return RunEnd::Failed;
    return stopped ? RunEnd::Stopped : RunEnd::Done;
}

// After the checks, which take no time, from the overwrite question to the
// last block written, a stop signal acts as Esc does.
RunEnd FormatSource(const PlixSettings& settings, PlixContext& context) {
    SourceFile source;
    if (!CheckSource(settings, source, context.Messages)) return RunEnd::Failed;
    if (settings.TargetName.empty()) return Between(context.Messages, "No target file given.");
    // Compared before WriteTarget creates the target, so a source named twice is refused while it
    // is still untouched.
    if (IsSameFile(source.Info, settings.TargetName)) return Between(context.Messages, SameFileMessage);
    // Lives until this function returns, covering the question and the writing; its destructor
    // then puts the earlier signal handling back.
    const StopSignals stops(context.Keys);
    if (Exists(settings.TargetName)) {
        context.Messages.Line("File exists, overwrite?");
        context.Messages.Line();
        const Answer answer = AskYesNo(context.Keys);
        if (answer != Answer::Yes) return Refused(answer, context.Messages);
    }
    const RunEnd end = WriteTarget(settings, source, context);
    context.Messages.Line();
    return end;
}

}  // namespace

int ExitStatus(RunEnd end) {
    switch (end) {
    case RunEnd::Done: return 0;
    case RunEnd::Failed: return 1;
    case RunEnd::Stopped: return 130;
    }
    // Reached only by a value outside the enumeration, which counts as a failure.
    return 1;
}

RunEnd RunPlix(const CommandLine& line, PlixContext& context) {
    PlixSettings settings;
    // An empty command line asks for help just as /H does, and help wins over every other switch
    // but /Z.
    const bool help = HasSwitch(line, 'H') || line.Typed.empty();
    // The help screen is output a pipe may want; the rest is said to the user.
    const Console& out = help ? context.Out : context.Messages;
    settings.ShowBanner = !HasSwitch(line, 'Z');
    if (settings.ShowBanner) ShowBanner(out);
    out.Line();
    if (help) {
        ShowHelpScreen(out);
        return RunEnd::Done;
    }
    TakeNames(line, settings);
    ApplySwitches(line, settings);
    // Asked before the source is opened, so the prompt appears even when the file turns out to be
    // missing.
    if (HasSwitch(line, 'R')) AskRightMargin(settings, context);
    // With /P a target name is ignored and no target file is created.
    if (HasSwitch(line, 'P')) return PrintSource(settings, context);
    return FormatSource(settings, context);
}
