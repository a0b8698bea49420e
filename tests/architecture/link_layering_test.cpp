/*
 * Scans the text of the CMakeLists.txt files below a root, without running CMake, and reports each
 * link that the room rules in layers.h forbid. CallsIn cuts a text into calls, ReadBuildInto turns
 * the calls into a BuildGraph of targets, rooms and links, and LinkViolations, TestLinkViolations
 * and Rings search that graph and return readable findings. The first tests run this over
 * SOURCE_ROOT and TESTS_ROOT. The fixtures run the same functions over small builds in temporary
 * directories, with allowed links and then with planted faults, so that a clean result on the real
 * tree means something.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "layers.h"
#include "planted_faults.h"

// The libraries link along the same layers as the includes: a header that may
// not be included could otherwise still be reached through a link.

namespace {
namespace fs = std::filesystem;
using namespace layers;

// A command as the text spells it, not as CMake would evaluate it: variables stay unexpanded, and
// a call inside an if() block is recorded whatever the condition says.
struct CMakeCall {
    std::string Room;  // of the folder whose CMakeLists.txt holds the call
    std::string Name;  // lower case, as CMake compares command names
    // Quotes and comments are gone by now, but keywords such as PRIVATE are still here. In the
    // calls that ReadBuildInto uses, the first entry is the target.
    std::vector<std::string> Args;
};

// Skips a comment that runs to the end of the line.
std::size_t PastComment(const std::string& text, std::size_t at) {
    // The result is the index of the line break itself. Both callers sit in a for loop whose ++at
    // then steps over the break; for a comment that ends the text, the returned size ends their
    // loop.
    std::size_t end = text.find('\n', at);
    return end == std::string::npos ? text.size() : end;
}

// The arguments between the parentheses that open at `at`, and where they end.
std::vector<std::string> CallArgs(const std::string& text, std::size_t& at) {
    // `at` is left on the closing parenthesis, so the loop in CallsIn goes on right behind the
    // call and does not take an argument for a command name. If the text ends first, the words
    // finished so far are returned.
    std::vector<std::string> args;
    std::string word;
    int depth = 0;
    bool quoted = false;
    auto endWord = [&] {
        // Dropping empty words lets a run of blanks count as one separator. An empty quoted
        // argument is dropped the same way.
        if (!word.empty()) args.push_back(word);
        word.clear();
    };
    for (; at < text.size(); ++at) {
        char c = text[at];
        // This branch comes first because blanks, # and parentheses are plain characters inside
        // quotes: "a b" stays one argument.
        if (quoted) {
            if (c == '"') quoted = false;
            else word += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '#') {
            // The line break is skipped along with the comment, so without this the word before
            // the # would be glued to the first word of the next line.
            endWord();
            at = PastComment(text, at);
        } else if (c == '(') {
            // The outermost parenthesis raises the depth from 0 to 1 and adds nothing. Inner ones
            // just separate words, so `if((A) AND B)` gives the flat list A, AND, B.
            if (depth++ > 0) endWord();
        } else if (c == ')') {
            endWord();
            if (--depth == 0) return args;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            endWord();
        } else {
            word += c;
        }
    }
    return args;
}

std::vector<CMakeCall> CallsIn(const std::string& room, const std::string& text) {
    std::vector<CMakeCall> calls;
    std::string name;
    bool gap = false;  // CMake allows blanks between a command's name and its '('
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Unsigned, because the <cctype> functions are undefined for negative values, which a
        // non-ASCII byte can have as a plain char.
        unsigned char c = text[at];
        if (c == '#') {
            at = PastComment(text, at);
            name.clear();
        } else if (std::isalnum(c) || c == '_') {
            // A letter after a blank starts a new word. In `foo bar (x)` foo is dropped at the b,
            // while bar outlives the blank before the parenthesis and names the call.
            if (gap) name.clear();
            gap = false;
            name += static_cast<char>(std::tolower(c));
        } else if (c == '(' && !name.empty()) {
            calls.push_back({room, name, CallArgs(text, at)});
            name.clear();
        } else if (std::isspace(c)) {
            gap = true;
        } else {
            name.clear();
        }
    }
    return calls;
}

// `prefix` goes before each room's name: "tests/" for the tests' build.
std::vector<CMakeCall> BuildCalls(const fs::path& root, const std::string& prefix) {
    std::vector<CMakeCall> calls;
    // The order in which the folders are visited is unspecified, so a target's links may turn up
    // before the call that makes it.
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().filename() != "CMakeLists.txt") continue;
        std::ifstream in(entry.path());
        std::ostringstream text;
        text << in.rdbuf();
        // The path is taken relative to the root: tree/CMakeLists.txt gives the room tree, and
        // companions/pkzip/CMakeLists.txt gives companions/pkzip, or tests/companions/pkzip with
        // the tests' prefix.
        std::string room = prefix + RoomOf(entry.path().lexically_relative(root).string());
        for (CMakeCall& call : CallsIn(room, text.str())) calls.push_back(std::move(call));
    }
    return calls;
}

// `From` is a target of the graph. `To` is kept as written and may name another target, an outside
// library such as Threads::Threads, or a variable.
struct Link {
    std::string From, To;
};

struct BuildGraph {
    // Each Link's `From` has an entry here, because ReadBuildInto adds one before it stores the
    // link; the checks call at() on the strength of that. A name without an entry counts as a
    // library from outside.
    std::map<std::string, std::string> RoomOfTarget;
    std::vector<Link> Links;
};

// trov_library and trov_tests make a target that links the rest of their arguments.
bool MakesLinkedTarget(const CMakeCall& call) {
    return call.Name == "trov_library" || call.Name == "trov_tests";
}

// The targets and links of the build below `root`, added to `graph`.
void ReadBuildInto(BuildGraph& graph, const fs::path& root, const std::string& prefix) {
    std::vector<CMakeCall> calls = BuildCalls(root, prefix);
    // The rooms are settled in a pass of their own, before any link is read. A link call may stand
    // in another folder than its target, and the room must come from where the target is made.
    for (const CMakeCall& call : calls)
        if ((MakesLinkedTarget(call) || call.Name == "add_library" || call.Name == "add_executable") &&
            !call.Args.empty())
            graph.RoomOfTarget[call.Args[0]] = call.Room;
    for (const CMakeCall& call : calls) {
        if ((!MakesLinkedTarget(call) && call.Name != "target_link_libraries") || call.Args.empty())
            continue;
        // A target made by some other command gets the room of the folder that links it. A room
        // already known is not replaced.
        if (!graph.RoomOfTarget.contains(call.Args[0])) graph.RoomOfTarget[call.Args[0]] = call.Room;
        for (std::size_t i = 1; i < call.Args.size(); ++i) {
            const std::string& to = call.Args[i];
            // These words say who inherits the link, not what is linked.
            if (to == "PRIVATE" || to == "PUBLIC" || to == "INTERFACE" || to == "LINK_PRIVATE" ||
                to == "LINK_PUBLIC")
                continue;
            graph.Links.push_back({call.Args[0], to});
        }
    }
}

BuildGraph ReadBuild(const fs::path& root) {
    BuildGraph graph;
    ReadBuildInto(graph, root, "");
    return graph;
}

// The program's build and the tests' together, so a test's link can be
// told what it reaches.
BuildGraph ReadBuildWithTests(const fs::path& sources, const fs::path& tests) {
    // The sources go in first. If a tests' folder then calls target_link_libraries on one of their
    // targets, that target keeps its room in src/.
    BuildGraph graph = ReadBuild(sources);
    ReadBuildInto(graph, tests, "tests/");
    return graph;
}

bool IsTerminalLibrary(std::string name) {
    // `name` is a copy, so it can be lowered in place: PkgConfig::NCURSESW becomes
    // pkgconfig::ncursesw and matches "curses". The second word is there because ncurses can be
    // built with its terminfo part as a separate library, tinfo.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return name.find("curses") != std::string::npos || name.find("tinfo") != std::string::npos;
}

// Empty when the link is allowed, else why not.
std::string LinkViolation(const BuildGraph& graph, const Link& link) {
    std::string from = graph.RoomOfTarget.at(link.From);
    // This comes before the lookup, because a variable or generator expression matches no target
    // and would pass as an outside library: nothing in ${LIBS}, say, tells IsTerminalLibrary what
    // it holds.
    if (link.To.find('$') != std::string::npos)
        return "name the library itself, so the link can be checked";
    auto to = graph.RoomOfTarget.find(link.To);
    if (to == graph.RoomOfTarget.end())
        return IsTerminalLibrary(link.To) && from != "platform"
                   ? "only the platform links the terminal library"
                   : "";
    // A link reaches a whole library rather than one header, so the sideways permission goes by
    // room: trov_fileops may link trov_tree because tree offers tree_display.h, but trov_filelist
    // may not link trov_archive, whose room offers none.
    return RoomViolation(from, to->second, OffersPublicHeader(to->second));
}

// Empty when a test's link is allowed, else why not; a library from outside
// the project is for the tests to choose.
std::string TestLinkViolation(const BuildGraph& graph, const Link& link) {
    auto to = graph.RoomOfTarget.find(link.To);
    if (to == graph.RoomOfTarget.end()) return {};
    return TestRoomViolation(graph.RoomOfTarget.at(link.From), to->second);
}

std::vector<std::string> TestLinkViolations(const BuildGraph& graph) {
    std::vector<std::string> found;
    for (const Link& link : graph.Links) {
        // TestRoomViolation cuts "tests/" off the front of the room without looking, so the
        // program's own links must be left out here. For a short room such as tree, the cut would
        // throw.
        if (!IsTestRoom(graph.RoomOfTarget.at(link.From))) continue;
        std::string why = TestLinkViolation(graph, link);
        if (!why.empty()) found.push_back(link.From + " links " + link.To + ": " + why);
    }
    return found;
}

std::vector<std::string> LinkViolations(const BuildGraph& graph) {
    std::vector<std::string> found;
    for (const Link& link : graph.Links) {
        std::string why = LinkViolation(graph, link);
        if (!why.empty()) found.push_back(link.From + " links " + link.To + ": " + why);
    }
    return found;
}

// A ring of libraries that link each other, as `a -> b -> a`, or empty.
std::string RingThrough(const BuildGraph& graph, const std::string& start,
                        std::vector<std::string>& path) {
    // A depth-first search: `path` begins with `start`, and its last entry is the target whose
    // links are followed now. Outside libraries have no links in the graph and are passed over.
    for (const Link& link : graph.Links) {
        if (link.From != path.back() || !graph.RoomOfTarget.contains(link.To)) continue;
        // This must precede the check against the path, as `start` is on the path itself. A
        // library that links itself gives `a -> a`.
        if (link.To == start) {
            std::string ring;
            for (const std::string& target : path) ring += target + " -> ";
            return ring + start;
        }
        // Meeting another target of the path means a ring that misses `start`. Following it would
        // recurse without end, and Rings finds it when it starts from one of its members.
        if (std::find(path.begin(), path.end(), link.To) != path.end()) continue;
        path.push_back(link.To);
        std::string ring = RingThrough(graph, start, path);
        // Undone before the result is looked at, so the caller gets its path back unchanged either
        // way.
        path.pop_back();
        if (!ring.empty()) return ring;
    }
    return {};
}

std::vector<std::string> Rings(const BuildGraph& graph) {
    std::vector<std::string> rings;
    // Every target serves as a start, so a ring of two is reported twice, once from each member. A
    // library that merely leads into a ring is not reported.
    for (const auto& [target, room] : graph.RoomOfTarget) {
        std::vector<std::string> path = {target};
        std::string ring = RingThrough(graph, target, path);
        if (!ring.empty()) rings.push_back(ring);
    }
    return rings;
}

TEST(LinkLayering, EveryLibraryLinksOnlyTheLayersBelowIt) {
    BuildGraph graph = ReadBuild(SOURCE_ROOT);
    // An empty graph has no violations, so these lines first make sure that the build was really
    // read. operator[] yields an empty room for a missing target, which fails the comparison.
    ASSERT_EQ(graph.RoomOfTarget["trov_platform"], "platform");
    ASSERT_EQ(graph.RoomOfTarget["trov_startup"], "startup");
    ASSERT_FALSE(graph.Links.empty());
    for (const std::string& violation : LinkViolations(graph)) ADD_FAILURE() << violation;
}

// PLIX's and the companions' tests run without TROV: they link their
// program's parts and the harness, which links nothing of any program.
TEST(LinkLayering, TestsLinkOnlyWhatTheirProgramMayAndTheHarness) {
    BuildGraph graph = ReadBuildWithTests(SOURCE_ROOT, TESTS_ROOT);
    // These rooms must carry the "tests/" prefix, or TestLinkViolations would skip their links and
    // the test would pass without checking them.
    ASSERT_EQ(graph.RoomOfTarget["test_harness"], HarnessRoom);
    ASSERT_EQ(graph.RoomOfTarget["plix_tests"], "tests/formatter");
    ASSERT_EQ(graph.RoomOfTarget["trov_test_support"], "tests/support");
    for (const std::string& violation : TestLinkViolations(graph)) ADD_FAILURE() << violation;
}

TEST(LinkLayering, NoLibrariesLinkEachOtherInARing) {
    for (const std::string& ring : Rings(ReadBuild(SOURCE_ROOT))) ADD_FAILURE() << ring;
}

TEST(LinkLayering, CallsAreReadAsCMakeReadsThem) {
    std::vector<CMakeCall> calls = CallsIn("tree",
                                           "# trov_library(commented out)\n"
                                           "trov_library(trov_tree trov_filelist)  # why\n"
                                           "Target_Link_Libraries(trov_tree\n"
                                           "  PRIVATE \"trov_state\" # the record\n"
                                           "  trov_screen)\n");
    // The commented-out call must not count. This is an ASSERT because the next lines index both
    // calls.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].Name, "trov_library");
    EXPECT_EQ(calls[0].Args, (std::vector<std::string>{"trov_tree", "trov_filelist"}));
    EXPECT_EQ(calls[1].Name, "target_link_libraries");
    EXPECT_EQ(calls[1].Args,
              (std::vector<std::string>{"trov_tree", "PRIVATE", "trov_state", "trov_screen"}));
}

// A build of a few rooms in a temporary directory, to show the check the
// faults it must find.
class PlantedBuild : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the directory's name over the six X's, so the pattern has to be a
        // writable array; afterwards it holds the real path.
        char pattern[] = "/tmp/link_layering_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        Write("platform", "trov_library(trov_platform PkgConfig::NCURSESW Threads::Threads)\n");
        Write("screen", "trov_library(trov_screen trov_platform)\n");
        Write("filelist", "trov_library(trov_filelist trov_screen)\n");
        // The features link sideways from here on, tree and archive to filelist and fileops to
        // tree. That is allowed because filelist and tree each offer a public header.
        Write("tree", "trov_library(trov_tree trov_filelist)\n");
        Write("fileops", "trov_library(trov_fileops trov_tree)\n");
        Write("archive", "trov_library(trov_archive trov_filelist)\n");
        // main.cpp is an argument of add_executable and so makes no link; trov gets its link from
        // the call after it.
        Write("startup",
              "trov_library(trov_startup trov_fileops trov_archive)\nadd_executable(trov main.cpp)\n"
              "target_link_libraries(trov PRIVATE trov_startup)\n");
        Write("companions/pkunzip", "trov_library(pkunzip_core PkgConfig::LIBARCHIVE trov_platform)\n");
        Write("companions/pkzip", "trov_library(trov_pkzip trov_platform)\n");
    }
    void TearDown() override { fs::remove_all(root_); }

    // A folder's CMakeLists.txt below `root`: written anew, added to, read.
    static void WriteIn(const fs::path& root, const std::string& folder, const std::string& text) {
        fs::create_directories(root / folder);
        // The temporary stream closes at the end of the statement, so the text is written before
        // ReadBuild opens the file. Opening it this way also empties the file, which is how a
        // fault is taken out again.
        std::ofstream(root / folder / "CMakeLists.txt") << text;
    }
    static void AddIn(const fs::path& root, const std::string& folder, const std::string& text) {
        std::ofstream(root / folder / "CMakeLists.txt", std::ios::app) << text;
    }
    static std::string ReadIn(const fs::path& root, const std::string& folder) {
        std::ifstream in(root / folder / "CMakeLists.txt");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void Write(const std::string& folder, const std::string& text) { WriteIn(root_, folder, text); }
    void Add(const std::string& folder, const std::string& text) { AddIn(root_, folder, text); }
    std::string Read(const std::string& folder) { return ReadIn(root_, folder); }

    fs::path root_;
};

TEST_F(PlantedBuild, WhatTheRuleAllowsPasses) {
    BuildGraph graph = ReadBuild(root_);
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // findings.
    EXPECT_EQ(LinkViolations(graph), std::vector<std::string>());
    EXPECT_EQ(Rings(graph), std::vector<std::string>());
}

TEST_F(PlantedBuild, EveryWayAroundTheRuleIsFound) {
    // The third text is a piece of the message LinkViolation gives. For the first fault, screen is
    // layer 1 and platform layer 0, so the link points upwards.
    const std::vector<PlantedFault> faults = {
        {"platform", "target_link_libraries(trov_platform PUBLIC trov_screen)\n", "upwards"},
        {"filelist", "target_link_libraries(trov_filelist trov_archive)\n", "sideways"},
        {"companions/pkzip", "target_link_libraries(trov_pkzip PRIVATE pkunzip_core)\n",
         "each other's insides"},
        {"companions/pkzip", "target_link_libraries(trov_pkzip PRIVATE trov_screen)\n",
         "platform alone"},
        {"fileops", "target_link_libraries(trov_fileops PRIVATE PkgConfig::NCURSESW)\n",
         "terminal library"},
        {"fileops", "target_link_libraries(trov_fileops PRIVATE ${CURSES_LIBRARIES})\n",
         "name the library"},
    };
    ExpectEachFoundAlone(faults, [&](const PlantedFault& fault) {
        std::string before = Read(fault.Where);
        Add(fault.Where, fault.Text);
        std::vector<std::string> found = LinkViolations(ReadBuild(root_));
        // Without this the next round would find two faults and fail the count of one in
        // ExpectEachFoundAlone.
        Write(fault.Where, before);
        return found;
    });
}

TEST_F(PlantedBuild, ARingOfFeaturesIsFound) {
    Add("filelist", "target_link_libraries(trov_filelist trov_tree)\n");
    std::vector<std::string> rings = Rings(ReadBuild(root_));
    ASSERT_FALSE(rings.empty());
    // The rings come in the order of the target names, and trov_filelist is the first member of
    // this one, so the first ring starts there.
    EXPECT_NE(rings[0].find("trov_filelist -> trov_tree -> trov_filelist"), std::string::npos)
        << rings[0];
}
// The planted build with PLIX and a tests' build beside it.
class PlantedTestBuild : public PlantedBuild {
protected:
    void SetUp() override {
        // The base goes first because it creates root_, below which the next line writes.
        PlantedBuild::SetUp();
        Write("formatter", "trov_library(plix_formatter)\n");
        char pattern[] = "/tmp/link_layering_tests_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        tests_ = pattern;
        WriteTests("harness", "trov_library(test_harness GTest::gtest)\n");
        WriteTests("support",
                   "trov_library(trov_test_support test_harness trov_startup GTest::gtest)\n");
        WriteTests("formatter", "trov_tests(plix_tests plix_formatter test_harness)\n");
        WriteTests("companions/pkzip", "trov_tests(pkzip_tests trov_pkzip test_harness)\n");
        WriteTests("tree", "trov_tests(tree_tests trov_test_support)\n");
        // key_echo covers a plain executable in the tests' tree, which gets its room from one call
        // and its link from another.
        WriteTests("e2e",
                   "add_executable(key_echo key_echo.cpp)\n"
                   "target_link_libraries(key_echo PRIVATE trov_platform)\n"
                   "trov_tests(e2e_tests test_harness trov_platform)\n");
    }
    void TearDown() override {
        fs::remove_all(tests_);
        PlantedBuild::TearDown();
    }

    void WriteTests(const std::string& folder, const std::string& text) {
        WriteIn(tests_, folder, text);
    }

    fs::path tests_;
};

TEST_F(PlantedTestBuild, WhatTheRuleAllowsTestsPasses) {
    BuildGraph graph = ReadBuildWithTests(root_, tests_);
    EXPECT_EQ(graph.RoomOfTarget["plix_tests"], "tests/formatter");
    EXPECT_EQ(graph.RoomOfTarget["pkzip_tests"], "tests/companions/pkzip");
    EXPECT_EQ(TestLinkViolations(graph), std::vector<std::string>());
}

TEST_F(PlantedTestBuild, ATestThatReachesPastItsProgramIsFound) {
    // For pkzip_tests and trov_startup, TestRoomViolation strips the room to companions/pkzip and
    // passes on RoomViolation's answer behind a prefix, so a piece of the message is compared here
    // too.
    const std::vector<PlantedFault> faults = {
        {"formatter", "target_link_libraries(plix_tests PRIVATE trov_platform)\n", "its own program"},
        {"formatter", "target_link_libraries(plix_tests PRIVATE trov_test_support)\n", "harness alone"},
        {"harness", "target_link_libraries(test_harness PUBLIC trov_platform)\n", "knows no program"},
        {"companions/pkzip", "target_link_libraries(pkzip_tests PRIVATE trov_startup)\n",
         "platform alone"},
        {"companions/pkzip", "target_link_libraries(pkzip_tests PRIVATE trov_test_support)\n",
         "harness alone"},
        {"support", "target_link_libraries(trov_test_support PUBLIC plix_formatter)\n",
         "no other program"},
    };
    ExpectEachFoundAlone(faults, [&](const PlantedFault& fault) {
        // The inherited Read and Add look below root_, so the tests' tree has to be named.
        std::string before = ReadIn(tests_, fault.Where);
        AddIn(tests_, fault.Where, fault.Text);
        std::vector<std::string> found = TestLinkViolations(ReadBuildWithTests(root_, tests_));
        WriteTests(fault.Where, before);
        return found;
    });
}
}  // namespace
