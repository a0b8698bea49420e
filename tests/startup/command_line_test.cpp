/*
 * Checks how ParseCommandLine splits a command tail into one file name and a string of upper-cased
 * switches, with NoFiles and OnlyNotes answering whether a file exists.
 */
#include <gtest/gtest.h>

#include "startup/command_line.h"

namespace {
bool NoFiles(const std::string&) { return false; }
bool OnlyNotes(const std::string& name) { return name == "docs/notes.txt"; }
}  // namespace

TEST(ParseCommandLine, Table) {
    struct Case {
        const char* tail;
        const char* fileArg;
        const char* switches;
    };
    // Only the first word can be the file, and a word with a slash goes to the switches unless it
    // names an existing file. Later words without a slash, such as the y below, are dropped.
    const Case cases[] = {
        {"", "", ""},
        {"README.TXT", "README.TXT", ""},
        {"readme.txt /b", "readme.txt", "/B"},
        {"/b readme.txt", "", "/B"},
        {"/V/B", "", "/V/B"},
        {"a  /h", "a", "/H"},
        {"   \tfile /v", "file", "/V"},
        {"file\twith\ttabs", "file\twith\ttabs", ""},
        {"x /a /b/c y /d", "x", "/A/B/C/D"},
        {"/vb", "", "/VB"},
        {"docs/notes.txt", "", "DOCS/NOTES.TXT"},
    };
    for (const Case& c : cases) {
        CommandLine line = ParseCommandLine(c.tail, NoFiles);
        EXPECT_EQ(line.FileArg, c.fileArg) << c.tail;
        EXPECT_EQ(line.Switches, c.switches) << c.tail;
    }
}

TEST(ParseCommandLine, AnExistingFileWithASlashIsTheFile) {
    CommandLine line = ParseCommandLine("docs/notes.txt /b", OnlyNotes);
    EXPECT_EQ(line.FileArg, "docs/notes.txt");
    EXPECT_EQ(line.Switches, "/B");
}

TEST(ParseCommandLine, OnlyTwentyWordsAreRead) {
    // Each space ends a word, so empty words count: f is word 1 and the 19 spaces before /b
    // enclose words 2 to 19.
    std::string tail = "f";
    for (int i = 0; i < 18; ++i) tail += " ";
    tail += " /b /v";  // words 20 and 21
    CommandLine line = ParseCommandLine(tail, NoFiles);
    EXPECT_EQ(line.Switches, "/B");
}
