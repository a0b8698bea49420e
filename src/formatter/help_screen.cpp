#include "formatter/help_screen.h"

namespace plix {
namespace {

constexpr const char* BannerLines[] = {
    "P L I X   Version 1.0",
    "Copyright (C) 2026 The PLIX Developers.",
    "All rights reserved.",
    "For a list of the switches, type PLIX /h",
};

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

}  // namespace

void ShowBanner(const Console& out) {
    out.Line();
    for (const char* line : BannerLines) {
        out.Line(line);
    }
    out.Line();
}

void ShowHelpScreen(const Console& out) {
    for (const char* line : HelpLines) {
        out.Line(line);
    }
}

}  // namespace plix
