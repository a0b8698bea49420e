#pragma once
#include <string>
#include <string_view>

// What a first word written as a Linux tool's option asks for. Only a first
// word that begins with "--", and -h and -V, the short forms of --help and
// --version, are one; every other command line is the DOS one, left as it is.
// "--" alone ends the options: the DOS command line follows.
enum class ToolOption { None, Help, Version, EndOfOptions, Unknown };

ToolOption ReadToolOption(std::string_view firstWord);

// What --help prints: how to start the program, its switches and the
// environment it reads.
std::string_view UsageText();
// What --version prints.
std::string VersionText();
