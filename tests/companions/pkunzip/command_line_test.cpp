/*
 * Feeds argument lists to ParseCommandLine and checks the outcome in memory, with no archive
 * opened. The tests cover lines that are accepted, lines that end in a usage error, and requests
 * for help, which are valid without an archive.
 */
#include "companions/pkunzip/command_line.h"

#include <gtest/gtest.h>

namespace pkunzip {
namespace {

// Rows are filled by position: the arguments first, then the expected result, with the three flags
// in the order junk, overwrite, newer.
struct Case {
    std::vector<std::string> Args;
    Action Do;
    bool Junk;
    bool Overwrite;
    bool Newer;
    std::string Archive;
    std::string Target;
    std::vector<std::string> Names;
};

TEST(PkunzipCommandLine, OptionsAnywhereInEitherFormAndCase) {
    // The first plain word is the archive, the second the target, and the rest are names to pick.
    // Among j and d the later letter wins: "-jd" leaves junking off, "/dj" turns it on.
    // "/tmp/a.zip" and "/out" are taken as paths despite the slash, and after "--" even "/v" is a
    // plain word, here the target.
    const Case cases[] = {
        {{"a.zip"}, Action::Extract, false, false, false, "a.zip", "", {}},
        {{"a.zip", "/V"}, Action::List, false, false, false, "a.zip", "", {}},
        {{"/v", "a.zip"}, Action::List, false, false, false, "a.zip", "", {}},
        {{"-t", "a.zip"}, Action::Test, false, false, false, "a.zip", "", {}},
        {{"-JO", "a.zip", "out", "x.txt", "d/y"},
         Action::Extract,
         true,
         true,
         false,
         "a.zip",
         "out",
         {"x.txt", "d/y"}},
        {{"a.zip", "out", "/n"}, Action::Extract, false, false, true, "a.zip", "out", {}},
        {{"-jd", "a.zip"}, Action::Extract, false, false, false, "a.zip", "", {}},
        {{"/tmp/a.zip", "/out"}, Action::Extract, false, false, false, "/tmp/a.zip", "/out", {}},
        {{"/dj", "a.zip"}, Action::Extract, true, false, false, "a.zip", "", {}},
        {{"--", "-odd.zip", "/v"}, Action::Extract, false, false, false, "-odd.zip", "/v", {}},
        {{"a.zip", ""}, Action::Extract, false, false, false, "a.zip", "", {}},
    };
    for (const Case& c : cases) {
        CommandLine line = ParseCommandLine(c.Args);
        std::string shown = testing::PrintToString(c.Args);
        EXPECT_EQ(line.Error, "") << shown;
        EXPECT_FALSE(line.Help) << shown;
        EXPECT_EQ(line.Opts.Do, c.Do) << shown;
        EXPECT_EQ(line.Opts.JunkDirectories, c.Junk) << shown;
        EXPECT_EQ(line.Opts.Overwrite, c.Overwrite) << shown;
        EXPECT_EQ(line.Opts.NewerOnly, c.Newer) << shown;
        EXPECT_EQ(line.Opts.Archive, c.Archive) << shown;
        EXPECT_EQ(line.Opts.Target, c.Target) << shown;
        EXPECT_EQ(line.Opts.Names, c.Names) << shown;
    }
}

TEST(PkunzipCommandLine, BadLinesGiveOneUsageLine) {
    // The j is valid, so the error has to name only the x.
    CommandLine unknown = ParseCommandLine({"-jx", "a.zip"});
    EXPECT_EQ(unknown.Error, std::string("PKUNZIP: unknown option 'x'; ") + UsageLine);
    EXPECT_EQ(ParseCommandLine({}).Error, UsageLine);
    // An option alone isn't enough: without an archive the answer is the bare usage line, as for
    // no arguments.
    EXPECT_EQ(ParseCommandLine({"-v"}).Error, UsageLine);
    EXPECT_EQ(unknown.Error.find('\n'), std::string::npos);
}

TEST(PkunzipCommandLine, HelpNeedsNoArchive) {
    for (const char* word : {"-h", "/?", "--help", "-?"}) {
        CommandLine line = ParseCommandLine({word});
        EXPECT_TRUE(line.Help) << word;
        EXPECT_EQ(line.Error, "") << word;
    }
}

}  // namespace
}  // namespace pkunzip
