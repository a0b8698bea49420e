#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/screen.h"
#include "platform/terminal_guard.h"

struct screen;

// Where the terminal is; the defaults are the process's own.
struct TerminalOptions {
    int InputFd = 0;
    int OutputFd = 1;
    std::string Type;  // terminfo name; empty for $TERM
    // No colour at all, only bold and reverse video, as NO_COLOR asks.
    bool NoColour = false;
};

// The screen grid shown on a real terminal through ncursesw, on the shell's own
// screen (no alternate screen): what the program drew last stays when it ends.
// The grid is the terminal's size, at start and after every resize.
class TerminalScreen : public Screen {
public:
    explicit TerminalScreen(const TerminalOptions& options = {});
    ~TerminalScreen() override;

    // False when the terminal could not be set up (unknown type, one that
    // cannot place the cursor or clear, no terminal); the grid then works but
    // nothing is shown.
    bool Ready() const { return term_ != nullptr; }
    // Readable when a resize or a continue wants the screen redrawn.
    int WakeFd() const { return guard_.WakeFd(); }
    int InputFd() const { return options_.InputFd; }

    void Flush() override;
    void Suspend() override;
    // After an outside program: the terminal is first put back as it was
    // handed over, whatever the program left, and taken at the next flush.
    void Resume() override;
    // Ctrl-Z: the program's job stops; the terminal is given back as on every
    // way out and taken again, drawn whole, once the job goes on.
    void StopJob();
    // Something else wrote on the terminal: taken as after a resize.
    void Repaint() override;
    // In shell mode, on standard output, as glyphs.
    void PrintLine(std::string_view cp437Text) override;

private:
    void Start();
    void StayOnTheShellScreen();
    void SetUpColours();
    void DrawCell(int row, int column, Cell cell);
    bool DrawChanges();
    bool CursorShown() const;
    void ApplyCursorLook();
    void ResetCursorLook();
    void AdoptTerminalSize();
    void FollowTerminalSize();
    void TakeBack();
    void TidyAfterChild();
    void WriteOut(std::string_view bytes) const;
    std::string LeaveBytes() const;
    int PairFor(std::uint8_t attr) const;
    int TerminalColour(int pcColour) const;

    TerminalOptions options_;
    TerminalGuard guard_;
    std::FILE* out_ = nullptr;
    std::FILE* in_ = nullptr;
    screen* term_ = nullptr;
    std::vector<Cell> shown_;
    std::pair<int, int> sentPlace_{1, 1};
    bool redrawAll_ = true;
    bool suspended_ = false;
    bool takeBackPending_ = false;
    bool sixteenColours_ = false;
    bool directColour_ = false;  // colour numbers are RGB values
    bool colours_ = false;
    // The cursor look last sent; unknown after a start or a resume.
    bool lookKnown_ = false;
    // What takes the terminal off an alternate screen that an outside program
    // entered, and does nothing on the shell's own screen; empty when the
    // terminal has none that can be left so.
    std::string leaveAlternate_;
    bool shownVisible_ = true;
    CursorShape shownShape_ = CursorShape::Underline;
};
