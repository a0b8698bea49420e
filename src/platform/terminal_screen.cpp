#include "platform/terminal_screen.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "platform/cp437.h"
#include "platform/terminal_type.h"
#include "platform/write_all.h"

namespace {
// PC colour numbers in the order of the terminal's colours.
constexpr short PcToTerminal[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
// The PC's sixteen colours as RGB values, for terminals that take those.
constexpr int PcRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                           0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                           0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
constexpr int DirectColours = 1 << 24;
// DECSCUSR shapes: a blinking underline as on the PC, a blinking block for the other.
constexpr int UnderlineStyle = 3;
constexpr int BlockStyle = 1;
// Modes the program turns on while it has the terminal, and off on every way
// of letting it go: bracketed paste, so a paste arrives marked as one and is
// never taken for typed keys.
constexpr std::string_view TakeModes = "\x1b[?2004h";
constexpr std::string_view GiveModes = "\x1b[?2004l";

// The length of a terminfo delay ("$<5>", "$<2.5*/>") at the start of text, or 0.
std::size_t DelayLength(std::string_view text) {
    if (!text.starts_with("$<")) return 0;
    std::size_t end = text.find_first_not_of("0123456789", 2);
    bool digits = end != 2;
    if (end != std::string_view::npos && text[end] == '.') {
        std::size_t fraction = text.find_first_not_of("0123456789", end + 1);
        digits = digits || fraction != end + 1;
        end = fraction;
    }
    if (end != std::string_view::npos) end = text.find_first_not_of("*/", end);
    if (!digits || end == std::string_view::npos || text[end] != '>') return 0;
    return end + 1;
}

// The bytes a terminfo string sends. Its delays are for the sender to wait
// out, never text for the screen; the terminals of today need no waiting.
std::string WithoutDelays(const char* value) {
    std::string bytes;
    for (std::string_view rest = value ? value : ""; !rest.empty();) {
        std::size_t delay = DelayLength(rest);
        if (delay == 0) bytes += rest.front();
        rest.remove_prefix(std::max<std::size_t>(delay, 1));
    }
    return bytes;
}

// A terminfo string capability as the terminal entry holds it; nullptr when
// the terminal lacks it.
const char* Entry(const char* name) {
    char* value = tigetstr(const_cast<char*>(name));
    return value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

// A terminfo string capability, or empty when the terminal lacks it.
std::string Capability(const char* name) { return WithoutDelays(Entry(name)); }

std::string CursorStyle(int style) {
    const char* set = Entry("Ss");
    return set ? WithoutDelays(tiparm(set, style)) : std::string();
}

// curses wants streams; copies of the descriptors keep the caller's open, and
// outside programs inherit none of them.
std::FILE* OpenCopy(int fd, const char* mode) {
    int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return nullptr;
    std::FILE* stream = fdopen(copy, mode);
    if (stream == nullptr) close(copy);
    return stream;
}

std::string CursorTo(int row, int column) {
    const char* move = Entry("cup");
    return move ? WithoutDelays(tiparm(move, row - 1, column - 1)) : std::string();
}

// Whether an outside program left the terminal on its alternate screen cannot
// be asked without a reply to wait for, so the bytes must do right either way.
// Mode 1049 switches screens and saves (on) or restores (off) the cursor of
// the shell's screen; 1047 switches back and leaves the cursor where it is.
// Switching on saves the cursor only when not on the alternate screen already,
// so on, 1047 off, 1049 off brings back the program's saved cursor when it
// left the terminal there, and changes nothing when it did not.
std::string AlternateScreenExit() {
    std::string enter = Capability("smcup");
    std::string leave = Capability("rmcup");
    if (enter.find("\x1b[?1049h") == std::string::npos || leave.find("\x1b[?1049l") == std::string::npos)
        return {};
    return enter + "\x1b[?1047l" + leave;
}

bool SizeOf(int fd, int& rows, int& columns) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return false;
    rows = size.ws_row;
    columns = size.ws_col;
    return true;
}
}  // namespace

TerminalScreen::TerminalScreen(const TerminalOptions& options)
    : Screen(25, 80), options_(options), guard_(options.OutputFd) {
    Start();
}

void TerminalScreen::Start() {
    Shown::UseUtf8Locale();
    out_ = OpenCopy(options_.OutputFd, "w");
    in_ = OpenCopy(options_.InputFd, "r");
    if (out_ == nullptr || in_ == nullptr) return;
    const char* type = options_.Type.empty() ? nullptr : options_.Type.c_str();
    if (!UsableTerminalType(type, options_.OutputFd)) return;
    term_ = newterm(type, out_, in_);
    if (term_ == nullptr) return;
    set_term(term_);
    raw();
    noecho();
    nonl();
    keypad(stdscr, FALSE);  // the keyboard decodes escape sequences itself
    leaveAlternate_ = AlternateScreenExit();
    meta(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    typeahead(-1);  // a refresh must never stop halfway because a key waits
    StayOnTheShellScreen();
    def_prog_mode();
    SetUpColours();
    FollowTerminalSize();
    guard_.SetLeaveBytes(LeaveBytes());
    guard_.SetProgramMode(true);
    WriteOut(TakeModes);
}

// What the program drew last stays on the terminal, with the cursor where the
// program put it.
TerminalScreen::~TerminalScreen() {
    if (term_ != nullptr) {
        Suspend();
        delscreen(term_);
    }
    if (out_ != nullptr) std::fclose(out_);
    if (in_ != nullptr) std::fclose(in_);
}

// On a signal the screen stays as it is and the shell starts on a new line
// below its last row.
std::string TerminalScreen::LeaveBytes() const {
    std::string bytes(GiveModes);
    bytes += Capability("Se") + Capability("cnorm") + Capability("sgr0");
    return bytes + CursorTo(LINES, 1) + "\r\n";
}

// The program draws on the shell's own screen, as on the PC, so what it showed
// stays there when it ends. curses has switched to the alternate screen by now;
// switch back before anything is drawn, and empty the two strings (they are
// the loaded terminal entry's own) so curses never switches again.
void TerminalScreen::StayOnTheShellScreen() {
    std::string back = Capability("rmcup");
    if (back.empty()) return;
    curs_set(1);  // sends what curses holds buffered, the switch among it
    WriteOut(back);
    for (const char* name : {"smcup", "rmcup"}) {
        char* value = tigetstr(const_cast<char*>(name));
        if (value != nullptr && value != reinterpret_cast<char*>(-1)) value[0] = '\0';
    }
}

// Without colours (none on the terminal, or none wanted) the cells are drawn
// in the terminal's own colours with bold and reverse video.
void TerminalScreen::SetUpColours() {
    if (options_.NoColour || !has_colors() || start_color() == ERR) return;
    colours_ = true;
    sixteenColours_ = COLORS >= 16 && COLOR_PAIRS > 128;
    directColour_ = COLORS >= DirectColours;
    int foregrounds = sixteenColours_ ? 16 : 8;
    for (int bg = 0; bg < 8; ++bg) {
        for (int fg = 0; fg < foregrounds; ++fg) {
            int pair = PairFor(static_cast<std::uint8_t>(bg << 4 | fg));
            if (pair > 0 && pair < COLOR_PAIRS)
                init_extended_pair(pair, TerminalColour(fg), TerminalColour(bg));
        }
    }
}

// A terminal that takes RGB values reads a number below 8 as one of its own
// eight colours, so black, 0, stays the terminal's own black.
int TerminalScreen::TerminalColour(int pcColour) const {
    if (directColour_) return PcRgb[pcColour];
    return PcToTerminal[pcColour & 7] + (pcColour & 8);
}

// Pairs 1..128 with sixteen colours; with eight, bright is bold and black on
// black falls to pair 0, the terminal's default.
int TerminalScreen::PairFor(std::uint8_t attr) const {
    int fg = attr & 0x0F;
    int bg = (attr >> 4) & 0x07;
    if (sixteenColours_) return 1 + bg * 16 + fg;
    int pair = bg * 8 + (fg & 7);
    return pair < COLOR_PAIRS ? pair : 0;
}

// The right half of a double-width character is drawn with its left half.
void TerminalScreen::DrawCell(int row, int column, Cell cell) {
    if (cell.Width == 0) return;
    attr_t attrs = (cell.Attr & 0x80) ? A_BLINK : A_NORMAL;
    short pair = 0;
    if (colours_) {
        pair = static_cast<short>(PairFor(cell.Attr));
        if (!sixteenColours_ && (cell.Attr & 0x08)) attrs |= A_BOLD;
    } else {
        if (cell.Attr & 0x70) attrs |= A_REVERSE;
        if (cell.Attr & 0x08) attrs |= A_BOLD;
    }
    wchar_t text[1 + Shown::MaxMarks + 1] = {static_cast<wchar_t>(cell.Char == 0 ? U' ' : cell.Char)};
    std::size_t length = 1;
    for (char32_t mark : cell.Marks)
        if (mark != 0) text[length++] = static_cast<wchar_t>(mark);
    cchar_t drawn;
    setcchar(&drawn, text, attrs, pair, nullptr);
    // The bottom right cell reports an error for the scroll it cannot do; it is drawn.
    mvwadd_wch(stdscr, row - 1, column - 1, &drawn);
}

// Gives curses only the cells that differ from what the terminal shows.
bool TerminalScreen::DrawChanges() {
    const std::vector<Cell>& cells = Cells();
    int rows = std::min(Rows(), LINES);
    int columns = std::min(Columns(), COLS);
    bool changed = false;
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= columns; ++c) {
            std::size_t i = static_cast<std::size_t>(r - 1) * Columns() + (c - 1);
            if (!redrawAll_ && cells[i] == shown_[i]) continue;
            DrawCell(r, c, cells[i]);
            shown_[i] = cells[i];
            changed = true;
        }
    }
    return changed;
}

bool TerminalScreen::CursorShown() const {
    return CursorVisible() && CursorRow() >= 1 && CursorColumn() >= 1 &&
           CursorRow() <= std::min(Rows(), LINES) && CursorColumn() <= std::min(Columns(), COLS);
}

void TerminalScreen::Flush() {
    if (term_ != nullptr && (takeBackPending_ || guard_.TakeLeft())) TakeBack();
    if (term_ == nullptr || suspended_) return;
    if (guard_.TakeRefresh()) AdoptTerminalSize();
    bool full = redrawAll_;
    bool changed = DrawChanges();
    redrawAll_ = false;
    std::pair<int, int> place = CursorShown() ? std::pair{CursorRow(), CursorColumn()} : sentPlace_;
    wmove(stdscr, place.first - 1, place.second - 1);
    if (full) clearok(curscr, TRUE);
    if (full || changed || place != sentPlace_) {
        wnoutrefresh(stdscr);
        doupdate();
        sentPlace_ = place;
    }
    ApplyCursorLook();
}

void TerminalScreen::ApplyCursorLook() {
    bool visible = CursorShown();
    CursorShape shape = Shape();
    if (lookKnown_ && visible == shownVisible_ && (!visible || shape == shownShape_)) return;
    if (!visible) {
        curs_set(0);
    } else {
        curs_set(shape == CursorShape::Half ? 2 : 1);
        WriteOut(CursorStyle(shape == CursorShape::Half ? BlockStyle : UnderlineStyle));
    }
    lookKnown_ = true;
    shownVisible_ = visible;
    shownShape_ = shape;
}

void TerminalScreen::ResetCursorLook() {
    curs_set(1);
    WriteOut(Capability("Se"));
    lookKnown_ = false;
}

// After a resize or a stop the terminal may be anything: take its size and
// modes again and draw every cell.
void TerminalScreen::AdoptTerminalSize() {
    int rows = 0;
    int columns = 0;
    if (SizeOf(options_.OutputFd, rows, columns) && (rows != LINES || columns != COLS)) {
        resizeterm(rows, columns);
        guard_.SetLeaveBytes(LeaveBytes());
    }
    if (LINES != Rows() || COLS != Columns()) FollowTerminalSize();
    reset_prog_mode();
    WriteOut(TakeModes);
    redrawAll_ = true;
    lookKnown_ = false;
}

// The grid is the terminal's size: the program lays its screens out again
// for it once the keyboard tells it of the change.
void TerminalScreen::FollowTerminalSize() {
    Resize(std::max(LINES, 1), std::max(COLS, 1));
    shown_.assign(Cells().size(), Cell{});
    redrawAll_ = true;
}

void TerminalScreen::Suspend() {
    if (term_ == nullptr) return;
    // Not taken back yet: the shell's screen is still there as it was.
    if (takeBackPending_) {
        takeBackPending_ = false;
        return;
    }
    if (suspended_) return;
    Flush();
    WriteOut(GiveModes);
    ResetCursorLook();
    guard_.SetProgramMode(false);
    endwin();
    suspended_ = true;
    // curses leaves the cursor on the last row; the shell continues where the
    // program put it, as after ClearScreen at the top left.
    if (CursorRow() >= 1 && CursorRow() <= LINES && CursorColumn() >= 1 && CursorColumn() <= COLS)
        WriteOut(CursorTo(CursorRow(), CursorColumn()));
}

// The terminal is taken back at the next flush, so that what an outside
// program printed stays on the screen for lines printed after it.
void TerminalScreen::Resume() {
    if (term_ == nullptr || !suspended_) return;
    TidyAfterChild();
    takeBackPending_ = true;
}

// A program that died by a signal may have left the terminal raw, in its
// colours and on the alternate screen; the next line printed must look as on
// the shell's screen, and the redraw must land there.
void TerminalScreen::TidyAfterChild() {
    reset_shell_mode();
    std::string sgr0 = Capability("sgr0");
    WriteOut(sgr0 + leaveAlternate_ + sgr0);
}

void TerminalScreen::StopJob() {
    Flush();
    guard_.StopJob();
    Flush();
}

void TerminalScreen::Repaint() {
    if (term_ != nullptr && !suspended_) AdoptTerminalSize();
}

void TerminalScreen::TakeBack() {
    takeBackPending_ = false;
    suspended_ = false;
    guard_.TakeRefresh();
    AdoptTerminalSize();
    guard_.SetProgramMode(true);
}

// The line goes to the shell's screen only: the grid keeps the program's picture
// for the redraw once the terminal is taken back.
void TerminalScreen::PrintLine(std::string_view cp437Text) {
    Suspend();
    WriteOut(Cp437::ToUtf8(cp437Text) + "\n");
}

void TerminalScreen::WriteOut(std::string_view bytes) const { WriteAll(options_.OutputFd, bytes); }
