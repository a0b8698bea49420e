/*
 * Sorts the first command-line word into a tool option or none, and holds the texts main prints
 * for help and version. Main asks ReadToolOption before it starts the file manager, and goes on to
 * that only for None and EndOfOptions.
 */
#include "startup/tool_options.h"

namespace {

constexpr std::string_view Usage =
    "Usage: trov [FILE] [/V] [/B] [/H]\n"
    "       trov -h | --help | -V | --version\n"
    "A keyboard-driven file manager for Linux terminals. With FILE it shows that\n"
    "file in the viewer and ends; without, it lists the current directory.\n"
    "Only the first word can be FILE; switches may be given in either case.\n"
    "\n"
    "  /V             keep the 25-row layout on a 50-row screen\n"
    "  /B             colours for a monochrome screen\n"
    "  /H             show the command summary beside the file list at all times\n"
    "  -h, --help     print this text and exit\n"
    "  -V, --version  print the version and exit\n"
    "\n"
    "Environment:\n"
    "  TROV_DRIVES   drive letters for host directories, e.g. C=/home/ann;D=/mnt/usb\n"
    "                (C=$HOME;Z=/ when unset)\n"
    "  TROV_LASTDIR  a file that receives the directory TROV ended in\n"
    "  NO_COLOR      when set and not empty, no colours: the terminal's own, with\n"
    "                bold and reverse video\n"
    "  COMSPEC       the interpreter of the commands TROV runs (else /bin/sh) and\n"
    "                of the O command (else SHELL, else /bin/sh)\n"
    "\n"
    "Exit status: 0; 1 when TROV cannot start or FILE cannot be viewed; 2 for an\n"
    "unknown option.\n"
    "In the file list H shows the commands and Esc ends TROV. See trov(1).\n";

}  // namespace

// The short forms come first because the prefix test sends every word without "--" to None: "/V",
// "-x" and the empty word main passes when there are no arguments. Case counts, so "-v" is None
// and "--Help" is Unknown.
ToolOption ReadToolOption(std::string_view firstWord) {
    if (firstWord == "-h") return ToolOption::Help;
    if (firstWord == "-V") return ToolOption::Version;
    if (!firstWord.starts_with("--")) return ToolOption::None;
    if (firstWord == "--") return ToolOption::EndOfOptions;
    if (firstWord == "--help") return ToolOption::Help;
    if (firstWord == "--version") return ToolOption::Version;
    return ToolOption::Unknown;
}

// The view is of a constant literal, so it stays valid for the whole run.
std::string_view UsageText() { return Usage; }

std::string VersionText() {
    // TROV_VERSION has to be a string literal macro, as it is joined to its neighbours at compile
    // time.
    return "trov " TROV_VERSION
           "\n"
           "Copyright (c) 2026 the TROV developers; free to use and share\n";
}
