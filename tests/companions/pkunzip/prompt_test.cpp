// At a terminal, PKUNZIP asks before it replaces a file.

#include <gtest/gtest.h>

#include "crafted_archive.h"
#include "pkunzip_harness.h"

namespace pkunzip_test {
namespace {

TEST(PkunzipPrompt, TheAnswerDecidesForOneFileOrAll) {
    struct Case {
        std::string Typed;
        std::string First, Second;
        // How often the question must appear: an answer for one file leaves the second to be asked
        // about, while "a" and "k" settle both at once.
        int Questions;
    };
    // In the fifth case "what" is no answer, so the first file is asked about again: "Y" then
    // replaces it and "N" keeps the second, three questions for two files.
    const Case cases[] = {
        {"y\nn\n", "new1", "old2", 2},
        {"n\ny\n", "old1", "new2", 2},
        {"a\n", "new1", "new2", 1},
        {"k\n", "old1", "old2", 1},
        {"what\nY\nN\n", "new1", "old2", 3},
        {"", "old1", "old2", 1},  // the end of input keeps everything
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Typed));
        TempDir dir;
        WriteCraftedArchive(dir.Path("a.zip"), Format::Zip, {File("one", "new1"), File("two", "new2")});
        dir.Write("out/one", "old1");
        dir.Write("out/two", "old2");
        // Typing nothing, the terminal's end of input.
        std::string typed = c.Typed.empty() ? std::string("\x04") : c.Typed;
        RunResult run = PkunzipAtTerminal({"a.zip", "out"}, dir.Root(), typed);
        // Keeping a file is a choice and no error, so the status is 0 in every case.
        EXPECT_EQ(run.Status, 0) << run.Out;
        EXPECT_EQ(dir.Read("out/one"), c.First);
        EXPECT_EQ(dir.Read("out/two"), c.Second);
        std::size_t questions = 0;
        for (std::size_t at = run.Out.find("exists. Replace it?"); at != std::string::npos;
             at = run.Out.find("exists. Replace it?", at + 1))
            ++questions;
        EXPECT_EQ(questions, static_cast<std::size_t>(c.Questions)) << run.Out;
        EXPECT_NE(run.Out.find("one exists. Replace it? (y)es, (n)o, (a)ll, (k)eep all: "),
                  std::string::npos)
            << run.Out;
        // Nothing else may be left beside the two files, such as a half-written copy.
        EXPECT_EQ(dir.Listing("out"), (std::vector<std::string>{"one", "two"}));
    }
}

}  // namespace
}  // namespace pkunzip_test
