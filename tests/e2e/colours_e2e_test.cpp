#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drive.h"
#include "program_run.h"
#include "tmux_session.h"

#ifdef TROV_PATH
namespace {

// The parameters of every SGR sequence (ESC [ ... m) in what a terminal got;
// an empty one counts as 0.
std::vector<int> SgrParameters(std::string_view bytes) {
    std::vector<int> parameters;
    for (std::size_t at = bytes.find("\x1b["); at != std::string_view::npos;
         at = bytes.find("\x1b[", at + 1)) {
        std::size_t end = bytes.find_first_not_of("0123456789;:", at + 2);
        if (end == std::string_view::npos || bytes[end] != 'm') continue;
        std::string_view list = bytes.substr(at + 2, end - at - 2);
        for (std::size_t start = 0;;) {
            std::size_t stop = list.find_first_of(";:", start);
            parameters.push_back(std::atoi(std::string(list.substr(start, stop - start)).c_str()));
            if (stop == std::string_view::npos) break;
            start = stop + 1;
        }
    }
    return parameters;
}

bool Has(const std::vector<int>& parameters, int wanted) {
    return std::find(parameters.begin(), parameters.end(), wanted) != parameters.end();
}

// A foreground or background colour of any kind: the eight, the bright
// eight, the terminal's default, an indexed or an RGB one.
bool IsColour(int parameter) {
    return (parameter >= 30 && parameter <= 49) || (parameter >= 90 && parameter <= 107);
}

// The built trov in tmux on a temporary drive C:, with a file list and the
// help panel to show every colour the program uses.
struct ColoursInTmux : ::testing::Test {
    Drive c{"C"};
    Drive scratch{"T"};
    std::unique_ptr<TmuxSession> tmux;

    void SetUp() override {
        if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
        c.Write("a.txt", "first");
        c.Write("b.txt", "second");
    }
    // The program waits for the recording to begin, so not one byte is missed.
    void StartRecorded(const std::vector<std::string>& args, std::vector<std::string> env) {
        std::string gate = scratch.Path("gate");
        std::vector<std::string> command = {
            "/bin/sh", "-c", "while [ ! -e \"$0\" ]; do sleep 0.05; done; exec \"$@\"", gate, TROV_PATH};
        command.insert(command.end(), args.begin(), args.end());
        env.push_back("TROV_DRIVES=C=" + c.Root());
        tmux = std::make_unique<TmuxSession>(command, TmuxOptions{25, 80, env, c.Root()});
        ASSERT_TRUE(tmux->Started());
        ASSERT_TRUE(tmux->RecordOutput(scratch.Path("bytes")));
        scratch.Write("gate", "");
        ASSERT_TRUE(tmux->WaitFor("bytes free")) << tmux->Text();
    }
    void Stop() {
        tmux.reset();
        std::remove(scratch.Path("gate").c_str());
        std::remove(scratch.Path("bytes").c_str());
    }
    // The help panel drawn, and every byte up to it recorded.
    std::string BytesWithTheHelpPanel() {
        tmux->SendKey("h");
        EXPECT_TRUE(tmux->WaitFor("Command Summery")) << tmux->Text();
        std::string bytes;
        EXPECT_TRUE(tmux->WaitUntil([&](const std::string&) {
            bytes = ReadWholeFile(scratch.Path("bytes"));
            return bytes.find("Command Summery") != std::string::npos;
        }));
        return bytes;
    }
};

struct NoColourCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> env;
};

void PrintTo(const NoColourCase& test, std::ostream* out) { *out << test.name; }

class WithNoColor : public ColoursInTmux, public testing::WithParamInterface<NoColourCase> {};

// NO_COLOR asks for no colour at all: the terminal's own colours, the
// highlight bar in reverse video and the help panel's letters in bold.
TEST_P(WithNoColor, NoColourIsSentAndTheHighlightsAreBoldAndReverse) {
    StartRecorded(GetParam().args, GetParam().env);
    std::vector<int> sent = SgrParameters(BytesWithTheHelpPanel());
    for (int parameter : sent) EXPECT_FALSE(IsColour(parameter)) << parameter;
    EXPECT_TRUE(Has(sent, 7));
    EXPECT_TRUE(Has(sent, 1));
    // What the terminal made of it, cell by cell.
    EXPECT_EQ(tmux->LineWithColours(1), " directory of c:\\") << tmux->LineWithColours(1);
    EXPECT_TRUE(tmux->LineWithColours(2).starts_with("\x1b[7m a.txt")) << tmux->LineWithColours(2);
    EXPECT_NE(tmux->LineWithColours(13).find("\x1b[1mX\x1b[0m"), std::string::npos)
        << tmux->LineWithColours(13);
}

const NoColourCase NoColourCases[] = {
    {"set", {}, {"NO_COLOR=1"}},
    {"with_b", {"/b"}, {"NO_COLOR=yes"}},
};

INSTANTIATE_TEST_SUITE_P(NoColor, WithNoColor, testing::ValuesIn(NoColourCases),
                         [](const testing::TestParamInfo<NoColourCase>& info) {
                             return std::string(info.param.name);
                         });

// An empty NO_COLOR is no wish; /B alone keeps its light grey and white on black.
TEST_F(ColoursInTmux, AnEmptyNoColorAndTheBSwitchKeepTheirColours) {
    StartRecorded({}, {"NO_COLOR="});
    EXPECT_NE(tmux->LineWithColours(1).find("44m"), std::string::npos) << tmux->LineWithColours(1);
    Stop();
    StartRecorded({"/b"}, {});
    EXPECT_TRUE(tmux->LineWithColours(1).starts_with("\x1b[37m\x1b[40m directory of"))
        << tmux->LineWithColours(1);
    std::vector<int> sent = SgrParameters(BytesWithTheHelpPanel());
    EXPECT_TRUE(Has(sent, 97));  // the help panel's letters in bright white
    EXPECT_FALSE(Has(sent, 44));
}

// Direct-colour terminal types, made for the test as the common ones are
// written: colour numbers below 8 are the terminal's own eight, every other
// number is an RGB value, in either way of writing the sequence.
const char* const DirectTypes =
    "trov-direct|RGB values with semicolons,\n"
    "\tcolors#0x1000000, pairs#0x10000, RGB, ccc@, initc@, oc@,\n"
    "\tsetaf=\\E[%?%p1%{8}%<%t3%p1%d%e38;2;%p1%{65536}%/%d;%p1%{256}%/%{255}%&%d;%p1%{255}%&%d%;m,\n"
    "\tsetab=\\E[%?%p1%{8}%<%t4%p1%d%e48;2;%p1%{65536}%/%d;%p1%{256}%/%{255}%&%d;%p1%{255}%&%d%;m,\n"
    "\tuse=xterm-256color,\n"
    "trov-direct-colons|RGB values with colons,\n"
    "\tcolors#0x1000000, pairs#0x10000, RGB, ccc@, initc@, oc@,\n"
    "\tsetaf=\\E[%?%p1%{8}%<%t3%p1%d%e38:2::%p1%{65536}%/%d:%p1%{256}%/%{255}%&%d:%p1%{255}%&%d%;m,\n"
    "\tsetab=\\E[%?%p1%{8}%<%t4%p1%d%e48:2::%p1%{65536}%/%d:%p1%{256}%/%{255}%&%d:%p1%{255}%&%d%;m,\n"
    "\tuse=xterm-256color,\n";

// On a terminal that takes RGB values the colours are the PC's own: bright
// white on blue, black on light grey for the bar, yellow for the letters.
TEST_F(ColoursInTmux, DirectColourTerminalsGetThePcPalette) {
    scratch.Write("direct.src", DirectTypes);
    std::string terminfo = scratch.Path("terminfo");
    ASSERT_EQ(
        RunProgram({"tic", "-x", "-o", terminfo, scratch.Path("direct.src")}, WithTestsEnvironment())
            .Status,
        0)
        << "tic could not compile the test's terminal types";
    for (const char* type : {"trov-direct", "trov-direct-colons"}) {
        SCOPED_TRACE(type);
        StartRecorded({}, {"TERMINFO=" + terminfo, std::string("TERM=") + type});
        std::string header = tmux->LineWithColours(1);
        EXPECT_NE(header.find("38;2;255;255;255"), std::string::npos) << header;
        EXPECT_NE(header.find("48;2;0;0;170"), std::string::npos) << header;
        std::string bar = tmux->LineWithColours(2);
        EXPECT_NE(bar.find("48;2;170;170;170"), std::string::npos) << bar;
        BytesWithTheHelpPanel();
        std::string letters = tmux->LineWithColours(13);
        EXPECT_NE(letters.find("38;2;255;255;85mX"), std::string::npos) << letters;
        Stop();
    }
}

}  // namespace
#endif
