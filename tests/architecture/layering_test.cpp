/*
 * Reads the include lines of a source tree, finds the project file each one reaches and asks the
 * layer rules whether that is allowed. A verdict is a string, empty when the include may stand and
 * otherwise the reason it may not. The tree's root is a parameter throughout, so the same
 * functions check the real sources and tests and also small trees written to a temporary
 * directory. Those small trees show that the check finds the faults it is meant to find, and that
 * it lets allowed includes pass.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "layers.h"
#include "planted_faults.h"

namespace {
namespace fs = std::filesystem;
using namespace layers;

// Every ending a C++ compiler takes as source or header, so a new file
// cannot slip past the check by its name.
const std::set<std::string> CppEndings = {".h",   ".hh",  ".hpp", ".hxx", ".h++",  ".H",   ".inl",
                                          ".ipp", ".tpp", ".tcc", ".ixx", ".cppm", ".c",   ".cc",
                                          ".cpp", ".cxx", ".c++", ".C",   ".cp",   ".CPP", ".mpp"};

struct IncludeLine {
    std::string Name;  // as written between the quotes or brackets
    // Decides whether the search starts beside the including file; a project header written this
    // way is refused even where the layers allow it.
    bool Angled = false;
};

// What a line includes, in either form; an empty name when it includes nothing.
IncludeLine IncludedName(const std::string& line) {
    // The # must be the first thing on the line after blanks, which leaves out an include behind
    // //.
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') return {};
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) return {};
    // The next character that is not blank must open a name. This turns away "#included", where a
    // d follows the seven letters, and an include of a macro.
    std::size_t open = line.find_first_not_of(" \t", at + 7);
    if (open == std::string::npos || (line[open] != '"' && line[open] != '<')) return {};
    bool angled = line[open] == '<';
    // The closing mark must match the opening one, and whatever follows it, such as a comment, is
    // dropped. A name that is never closed counts as no include.
    std::size_t close = line.find(angled ? '>' : '"', open + 1);
    if (close == std::string::npos) return {};
    return {line.substr(open + 1, close - open - 1), angled};
}

// One include with the place it was written and the file it reaches. The written name and the
// target are kept apart because a path with ".." or a bare file name can reach a project file
// under another spelling.
struct Include {
    std::string File;  // relative to src/
    int Line = 0;
    IncludeLine Written;
    std::string Target;  // the project file it reaches, relative to src/; empty for a system header
};

// The project file an include reaches as the compiler finds it: quotes look
// beside the including file first, then both forms look in src/, which is
// an include directory. Empty when the header comes from the system.
std::string ProjectFile(const fs::path& root, const std::string& file, const IncludeLine& written) {
    // The order is the rule: the first place that holds the file wins, so a header beside the
    // including file hides one of the same name in src/.
    std::vector<fs::path> places;
    if (!written.Angled) places.push_back((root / file).parent_path() / written.Name);
    places.push_back(root / written.Name);
    for (const fs::path& place : places) {
        // With an error code a missing place simply answers false and the next one is tried, where
        // the other form could throw.
        std::error_code error;
        // Normalising takes out the detours, so "platform/../startup/command_loop.h" becomes
        // "startup/command_loop.h" and is judged by the folder it really reaches.
        if (fs::is_regular_file(place, error))
            return place.lexically_normal().lexically_relative(root).string();
    }
    return {};
}

// Lines are taken one at a time without running the preprocessor, so an include under #if counts
// whichever way the condition goes. Line numbers start at 1, to match what an editor shows.
std::vector<Include> IncludesIn(const fs::path& root, const std::string& file) {
    std::vector<Include> found;
    std::ifstream in(root / file);
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        IncludeLine written = IncludedName(text);
        if (!written.Name.empty())
            found.push_back({file, number, written, ProjectFile(root, file, written)});
    }
    return found;
}

// Paths come back relative to `root`, since the rules judge a file by its folders below it.
// Endings are compared with their case, which is why the set holds both .c and .C.
std::vector<std::string> SourceFiles(const fs::path& root) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && CppEndings.contains(entry.path().extension().string()))
            files.push_back(entry.path().lexically_relative(root).string());
    return files;
}

std::vector<Include> ProjectIncludes(const fs::path& root) {
    std::vector<Include> found;
    for (const std::string& file : SourceFiles(root))
        for (Include& include : IncludesIn(root, file)) found.push_back(std::move(include));
    return found;
}

// Judges an include that reached no project file. A misspelled project header in quotes ends up
// here too, and is refused for its quotes.
std::string SystemHeaderViolation(const Include& include) {
    if (!include.Written.Angled) return "quotes name project headers; a system header takes <>";
    // The name is normalised first, so a detour such as <sys/../curses.h> is still seen as
    // curses.h.
    std::string name = fs::path(include.Written.Name).lexically_normal().string();
    if (IsTerminalHeader(name) && !TerminalOwners.contains(include.File))
        return "only the files that own the terminal use the terminal library";
    return {};
}

// Empty when the include is allowed, else why not.
std::string Violation(const Include& include) {
    // An empty target must be dealt with first, as the layer rule needs a project file to judge.
    if (include.Target.empty()) return SystemHeaderViolation(include);
    // The layer rule comes before the spelling rule, so <startup/command_loop.h> in a platform
    // file is reported as pointing upwards and not merely as written wrongly.
    std::string why = IncludeViolation(include.File, include.Target);
    if (!why.empty()) return why;
    // "copy_one.h" written in a fileops file reaches "fileops/copy_one.h"; the two differ, so it
    // is refused although the file itself may be included.
    if (include.Written.Angled || include.Written.Name != include.Target)
        return "project headers are included as \"folder/file\" from src/";
    return {};
}

// Each entry reads as file, line, written name and reason, so a failing test can print it as it
// is.
std::vector<std::string> Violations(const fs::path& root) {
    std::vector<std::string> found;
    for (const Include& include : ProjectIncludes(root)) {
        std::string why = Violation(include);
        if (!why.empty())
            found.push_back(include.File + ":" + std::to_string(include.Line) + " includes " +
                            include.Written.Name + ": " + why);
    }
    return found;
}

// A test file's room: "tests/" and its folder's room.
std::string RoomOfTestFile(const std::string& relative) { return "tests/" + RoomOf(relative); }

// The folders below tests/ that the tests' build makes include directories.
const std::vector<std::string> TestIncludeFolders = {"harness", "support", "companions"};

// The room of the project file an include in a test reaches, as the compiler
// finds it: quotes look beside the file first, then both forms look in src/
// and in the tests' include directories. Empty for a system header.
std::string ReachedRoom(const fs::path& tests, const fs::path& sources, const std::string& file,
                        const IncludeLine& written) {
    std::error_code error;
    const fs::path beside = (tests / file).parent_path() / written.Name;
    // From tests/formatter, "../support/session.h" is found here and normalised to
    // "support/session.h", so it gets the same room as a plain "session.h" found through the
    // include directories.
    if (!written.Angled && fs::is_regular_file(beside, error))
        return RoomOfTestFile(beside.lexically_normal().lexically_relative(tests).string());
    // A room in src/ carries no "tests/" in front, which keeps the formatter's sources apart from
    // the formatter's tests.
    if (fs::is_regular_file(sources / written.Name, error))
        return RoomOf((sources / written.Name).lexically_normal().lexically_relative(sources).string());
    // The folder is put back in front of the name, because "temp_dir.h" alone would not tell that
    // it came from the harness.
    for (const std::string& folder : TestIncludeFolders)
        if (fs::is_regular_file(tests / folder / written.Name, error))
            return RoomOfTestFile((fs::path(folder) / written.Name).lexically_normal().string());
    return {};
}

// Only the room reached is judged here, not the spelling: a test may name a header beside it or
// use brackets. An include that reaches no room is passed over.
std::vector<std::string> TestViolations(const fs::path& tests, const fs::path& sources) {
    std::vector<std::string> found;
    for (const std::string& file : SourceFiles(tests)) {
        for (const Include& include : IncludesIn(tests, file)) {
            std::string room = ReachedRoom(tests, sources, file, include.Written);
            std::string why = room.empty() ? "" : TestRoomViolation(RoomOfTestFile(file), room);
            if (!why.empty())
                found.push_back(file + ":" + std::to_string(include.Line) + " includes " +
                                include.Written.Name + ": " + why);
        }
    }
    return found;
}

TEST(Layering, EveryIncludePointsDownTheLayers) {
    // A walk that read no includes would find no violations either, and the test would pass
    // without having checked anything.
    ASSERT_FALSE(ProjectIncludes(SOURCE_ROOT).empty());
    for (const std::string& violation : Violations(SOURCE_ROOT)) ADD_FAILURE() << violation;
}

// PLIX's and the companions' tests include what their program may and the
// harness, so they can be built without TROV.
TEST(Layering, TestsIncludeOnlyWhatTheirProgramMayAndTheHarness) {
    for (const std::string& violation : TestViolations(TESTS_ROOT, SOURCE_ROOT))
        ADD_FAILURE() << violation;
}

// A file with another ending would be compiled or included unread.
TEST(Layering, SrcHoldsNothingTheCheckCannotRead) {
    const fs::path root = SOURCE_ROOT;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // CMakeLists.txt is let through by its name in whatever folder it stands.
        if (!entry.is_regular_file() || entry.path().filename() == "CMakeLists.txt") continue;
        EXPECT_TRUE(CppEndings.contains(entry.path().extension().string()))
            << entry.path().lexically_relative(root).string() << " is neither C++ nor CMakeLists.txt";
    }
}

TEST(Layering, IncludeLinesAreReadAsTheCompilerReadsThem) {
    struct Case {
        const char* line;
        const char* name;
        bool angled;
    };
    // The last three cases are lines that must count as no include; the empty name is what makes
    // IncludesIn skip them.
    const Case cases[] = {
        {"#include \"state/trov.h\"", "state/trov.h", false},
        {"  #  include \"a/b.h\"  // why", "a/b.h", false},
        {"#include <vector>", "vector", true},
        {"#include<startup/command_loop.h>", "startup/command_loop.h", true},
        {"\t#\tinclude <curses.h>", "curses.h", true},
        {"// #include <x/y.h>", "", false},
        {"#included \"x/y.h\"", "", false},
        {"#include MACRO_HEADER", "", false},
    };
    for (const Case& c : cases) {
        IncludeLine read = IncludedName(c.line);
        EXPECT_EQ(read.Name, c.name) << c.line;
        EXPECT_EQ(read.Angled, c.angled) << c.line;
    }
}

// Puts pairs of names straight to the layer rule, without reading or resolving any include, so a
// failure here points at the rule and not at the reading of files.
TEST(Layering, TheRuleItselfTellsUpSidewaysAndDown) {
    struct Case {
        std::string file, target;
        bool allowed;
    };
    const Case cases[] = {
        {"fileops/copy_one.h", "state/trov.h", true},
        {"startup/main.cpp", "fileops/file_commands.h", true},
        {"filelist/read_directory.h", "startup/trov.h", false},
        {"fileops/copy_tagged.cpp", "filelist/browse_files.h", false},
        {"fileops/copy_tagged.cpp", "tree/tree_display.h", true},
        {"platform/screen.h", "screen/console.h", false},
        {"state/trov.h", "filelist/entry_format.h", false},
        {"formatter/main.cpp", "platform/cp437.h", false},
        {"companions/edit.cpp", "platform/file_system.h", true},
        {"companions/edit.cpp", "screen/console.h", false},
        {"companions/pkzip/main.cpp", "companions/pkzip/zip_options.h", true},
        {"companions/pkzip/main.cpp", "platform/drive_map.h", true},
        {"companions/pkzip/archive_open.cpp", "companions/pkunzip/zip_directory.h", false},
        {"companions/pkunzip/main.cpp", "companions/edit/editor_command.h", false},
        {"util/strings.cpp", "platform/cp437.h", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IncludeViolation(c.file, c.target).empty(), c.allowed) << c.file << " -> " << c.target;
}

// A small source tree in a temporary directory, so the check can be shown
// faults it must find without planting them in the real one.
class PlantedTree : public ::testing::Test {
protected:
    // mkdtemp writes the new directory's name over the X's, so the pattern must be a writable
    // array and not a string literal. Each test gets a directory of its own.
    void SetUp() override {
        char pattern[] = "/tmp/layering_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        // These headers must really exist, because ProjectFile looks on the disk; an include of a
        // header that is not there would be judged as a system header.
        for (const char* header :
             {"platform/screen.h", "startup/command_loop.h", "companions/pkunzip/zip_directory.h",
              "companions/pkzip/zip_options.h", "companions/shared/printable.h", "fileops/copy_one.h",
              "state/trov.h"})
            Write(header, "#pragma once\n");
    }
    void TearDown() override { fs::remove_all(root_); }

    void Write(const std::string& file, const std::string& text) {
        fs::create_directories((root_ / file).parent_path());
        // The stream is a temporary that closes at the end of the statement, so the text is on the
        // disk before a check reads it. Writing to the same path again replaces the file.
        std::ofstream(root_ / file) << text;
    }

    fs::path root_;
};

TEST_F(PlantedTree, EveryWayAroundTheRuleIsFound) {
    // The faults vary the way of writing as well as the target: brackets, a detour through "..", a
    // path beside the file and less common endings must all lead to the same verdict as the plain
    // form.
    const std::vector<PlantedFault> faults = {
        {"platform/a.cpp", "#include <startup/command_loop.h>\n", "upwards"},
        {"platform/b.cpp", "#include \"platform/../startup/command_loop.h\"\n", "upwards"},
        {"platform/c.cpp", "#include \"../startup/command_loop.h\"\n", "upwards"},
        {"platform/d.hpp", "#include \"startup/command_loop.h\"\n", "upwards"},
        {"platform/e.ipp", "#include \"state/trov.h\"\n", "upwards"},
        {"companions/pkzip/f.cpp", "#include \"companions/pkunzip/zip_directory.h\"\n",
         "each other's insides"},
        {"companions/shared/f.cpp", "#include \"companions/pkunzip/zip_directory.h\"\n",
         "platform alone"},
        {"fileops/g.cpp", "#include <curses.h>\n", "terminal library"},
        {"fileops/h.cpp", "#include <ncursesw/curses.h>\n", "terminal library"},
        {"fileops/i.cpp", "#include \"copy_one.h\"\n", "\"folder/file\""},
        {"fileops/j.cpp", "#include <fileops/copy_one.h>\n", "\"folder/file\""},
        {"fileops/k.cpp", "#include \"no_such_header.h\"\n", "system header takes <>"},
    };
    ExpectEachFoundAlone(faults, [&](const PlantedFault& fault) {
        Write(fault.Where, fault.Text);
        std::vector<std::string> found = Violations(root_);
        // The file goes before the result is returned; left in place, it would turn up again among
        // the violations of the next fault.
        fs::remove(root_ / fault.Where);
        return found;
    });
}

TEST_F(PlantedTree, WhatTheRuleAllowsPasses) {
    Write("platform/screen.cpp",
          "#include \"platform/screen.h\"\n#include <vector>\n#include <sys/stat.h>\n");
    // The same <curses.h> that is refused in a fileops file passes here, which shows that the
    // exception for the terminal's owners works.
    Write("platform/terminal_screen.cpp", "#include <curses.h>\n#include \"platform/screen.h\"\n");
    Write("startup/main.cpp", "#include \"startup/command_loop.h\"\n#include \"fileops/copy_one.h\"\n");
    Write("companions/pkzip/main.cpp",
          "#include \"companions/pkzip/zip_options.h\"\n#include \"platform/screen.h\"\n"
          "#include \"companions/shared/printable.h\"\n");
    // Comparing with an empty list, rather than asking whether the result is empty, makes a
    // failure print the violations found.
    EXPECT_EQ(Violations(root_), std::vector<std::string>());
}
// Sources and tests side by side in a temporary directory.
class PlantedTestTree : public PlantedTree {
protected:
    void SetUp() override {
        // The base makes the directory that Write needs, so it must run first. The headers it
        // plants lie beside tests/ and src/, not in them, and play no part in these checks.
        PlantedTree::SetUp();
        for (const char* file :
             {"tests/harness/temp_dir.h", "tests/support/session.h", "tests/companions/run_program.h",
              "tests/formatter/plix_harness.h", "src/formatter/page_text.h", "src/platform/screen.h",
              "src/companions/pkzip/zip_options.h"})
            Write(file, "#pragma once\n");
    }
    std::vector<std::string> Found() { return TestViolations(root_ / "tests", root_ / "src"); }
};

TEST_F(PlantedTestTree, WhatTheRuleAllowsTestsPasses) {
    // The three project headers are found in three ways: beside the test, through the harness
    // folder and in src/. <gtest/gtest.h> is found in none of them and so is not judged.
    Write("tests/formatter/a_test.cpp",
          "#include \"plix_harness.h\"\n#include \"temp_dir.h\"\n"
          "#include \"formatter/page_text.h\"\n#include <gtest/gtest.h>\n");
    // "run_program.h" lies one folder above this test, so it is reached only because
    // tests/companions is an include directory.
    Write("tests/companions/pkzip/b_test.cpp",
          "#include \"run_program.h\"\n#include \"platform/screen.h\"\n"
          "#include \"companions/pkzip/zip_options.h\"\n");
    Write("tests/tree/c_test.cpp", "#include \"session.h\"\n#include \"platform/screen.h\"\n");
    EXPECT_EQ(Found(), std::vector<std::string>());
}

TEST_F(PlantedTestTree, ATestThatReachesPastItsProgramIsFound) {
    // The header reached is often one that another test may use: "session.h" passes in a test of
    // the tree and is a fault in one of the formatter. What is tested is the pair of rooms, not
    // the header alone.
    const std::vector<PlantedFault> faults = {
        {"tests/formatter/a_test.cpp", "#include \"session.h\"\n", "harness alone"},
        {"tests/formatter/b_test.cpp", "#include \"../support/session.h\"\n", "harness alone"},
        {"tests/formatter/c_test.cpp", "#include <platform/screen.h>\n", "its own program"},
        {"tests/harness/d.cpp", "#include \"platform/screen.h\"\n", "knows no program"},
        {"tests/companions/pkzip/e_test.cpp", "#include \"session.h\"\n", "harness alone"},
        {"tests/companions/pkzip/f_test.cpp", "#include \"formatter/page_text.h\"\n", "platform alone"},
        {"tests/tree/g_test.cpp", "#include \"companions/pkzip/zip_options.h\"\n", "no other program"},
    };
    ExpectEachFoundAlone(faults, [&](const PlantedFault& fault) {
        Write(fault.Where, fault.Text);
        std::vector<std::string> found = Found();
        // Found reads the whole planted tree each time, so this fault has to be gone before the
        // next one is written.
        fs::remove(root_ / fault.Where);
        return found;
    });
}
}  // namespace
