/*
 * Prints the fixed texts PLIX shows about itself: banner, help screen, usage and version. Each
 * text is a constant array of C strings, one entry per output line, and each function loops over
 * its array and hands the entries to the Console it is given. No state is kept, so the functions
 * can be called in any order. For --help and --version, main calls them before it sets up a
 * Keyboard and then returns 0.
 */
#include "formatter/help_screen.h"

namespace {

// PLIX_VERSION has to expand to a string literal, because it is joined to its neighbour by literal
// concatenation. For the same reason a comma left out between two entries compiles and silently
// merges two lines into one.
constexpr const char* BannerLines[] = {
    ("P L I X   Version " PLIX_VERSION),
    "Copyright (C) 2026 The PLIX Developers.",
    "All rights reserved.",
    "For a list of the switches, type PLIX /h",
};

// Empty entries are printed as well and set the spacing, since ShowHelpScreen adds no lines of its
// own. The switches are described again in UsageLines, so a changed switch needs both texts
// edited.
constexpr const char* HelpLines[] = {
    "",
    "PLIX  -  Use to format an ASCII text file before printing.  This",
    "utility will center the text, insert page breaks, number the pages,  ",
    "optionally double space the text, and optionally print a title as a header. ",
    "Source text files will automatically print centered if word-wrapped at tab 65.",
    "",
    "Usage:",
    "   PLIX [SourceName TargetName /Switches...] ",
    "   Where:  ",
    "        /N  - Do not number the pages.  Default is numbered.",
    "        /T  - Prompt for title to be centered top of page.  Default",
    "              is no header.",
    "        /R  - Prompt for right margin.  Default is 8.",
    "        /D  - Double spaced.  Default is single spaced.",
    "        /P  - Send SourceName to the printer. Note that this switch does",
    "              no formatting.",
    "        /Z  - Suppresses the title.",
    "        /H  - The help screen.",
    "",
    "",
};

// For the Linux user who asks with --help: the same switches, said the way
// Linux tools say them.
constexpr const char* UsageLines[] = {
    "Usage: plix SOURCE TARGET [/N] [/R] [/D] [/Z] [/T TITLE...]",
    "       plix SOURCE /P [/Z]",
    "       plix /H | --help | --version",
    "Lays out a plain text file for printing into TARGET: every line moved right by",
    "the margin, pages of a fixed length with a form feed after each, page numbers",
    "centred at the foot, optionally a title at the top and double spacing. Text",
    "wrapped at 65 columns comes out centred with the default margin.",
    "",
    "The two names come first; switches follow in either case, also written",
    "together (/D/N). An existing TARGET is replaced only when you agree; Esc",
    "or Ctrl-C stops the formatting. The status is 0 when TARGET was written",
    "whole or you declined, 1 after any failure, 130 when stopped.",
    "",
    "  /N         no page numbers",
    "  /T TITLE   the rest of the command line is the title of every page",
    "  /R         ask for the right margin (8 without)",
    "  /D         double spacing",
    "  /P         send SOURCE to the printer as it is, unformatted",
    "  /Z         no banner",
    "  /H         the help screen",
    "  --help     print this text and exit",
    "  --version  print the version and exit",
    "",
    "Environment:",
    "  PLIX_PRINTER  a file or device that /P writes to instead of the spooler (lp)",
    "  PRINTER, LPDEST  the printer that lp prints on",
    "",
    "See plix(1).",
};

constexpr const char* VersionLines[] = {
    "plix " PLIX_VERSION,
    "Copyright (C) 2026 The PLIX Developers.",
};

}  // namespace

void ShowUsage(const Console& out) {
    for (const char* line : UsageLines) out.Line(line);
}

void ShowVersion(const Console& out) {
    for (const char* line : VersionLines) out.Line(line);
}

// The surrounding empty lines come from here, not from the array, so BannerLines can grow or
// shrink without touching the loop.
void ShowBanner(const Console& out) {
    out.Line();
    for (const char* line : BannerLines) out.Line(line);
    out.Line();
}

void ShowHelpScreen(const Console& out) {
    for (const char* line : HelpLines) out.Line(line);
}
