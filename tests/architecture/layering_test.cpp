#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// platform <- screen <- state <- features <- startup; PLIX and the companion
// programs stand apart.
const std::map<std::string, int> Layers = {
    {"platform", 0}, {"screen", 1},   {"state", 2},  {"filelist", 3}, {"fileops", 3},
    {"tree", 3},     {"external", 3}, {"archive", 3}, {"viewer", 3},  {"startup", 4},
};
constexpr int FeatureLayer = 3;

// The headers one feature offers the others: copy and move choose their
// target in the tree, commands end by reading the directory, and an
// archive's listing is shown in the viewer.
const std::set<std::string> PublicFeatureHeaders = {"tree/tree_display.h",
                                                    "filelist/read_directory.h",
                                                    "viewer/view_file.h"};

struct Include {
    std::string File;  // relative to src/
    int Line;
    std::string Target;
};

// The file a line includes with quotes, or empty.
std::string QuotedInclude(const std::string& line) {
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') return {};
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) return {};
    std::size_t open = line.find_first_not_of(" \t", at + 7);
    if (open == std::string::npos || line[open] != '"') return {};
    std::size_t close = line.find('"', open + 1);
    return close == std::string::npos ? std::string() : line.substr(open + 1, close - open - 1);
}

std::vector<Include> ProjectIncludes(const fs::path& root) {
    std::vector<Include> found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(entry.path());
        std::string text;
        for (int number = 1; std::getline(in, text); ++number) {
            std::string target = QuotedInclude(text);
            if (!target.empty()) found.push_back({fs::relative(entry.path(), root).string(), number, target});
        }
    }
    return found;
}

std::string FolderOf(const std::string& path) { return path.substr(0, path.find('/')); }

// Empty when the include is allowed, else why not.
std::string Violation(const Include& include) {
    std::string from = FolderOf(include.File);
    std::string to = FolderOf(include.Target);
    if (include.Target.find('/') == std::string::npos) return "includes are written folder/file";
    if (from == to) return {};
    if (from == "formatter") return "the formatter is its own program";
    if (from == "companions") return to == "platform" ? "" : "companions use the platform alone";
    if (!Layers.contains(from) || !Layers.contains(to)) return "a folder outside the layers";
    int lower = Layers.at(to);
    int upper = Layers.at(from);
    if (lower < upper) return {};
    if (lower == FeatureLayer && upper == FeatureLayer && PublicFeatureHeaders.contains(include.Target))
        return {};
    return lower == upper ? "sideways" : "upwards";
}

TEST(Layering, EveryIncludePointsDownTheLayers) {
    std::vector<Include> includes = ProjectIncludes(SOURCE_ROOT);
    ASSERT_FALSE(includes.empty());
    for (const Include& include : includes) {
        std::string why = Violation(include);
        EXPECT_TRUE(why.empty()) << include.File << ":" << include.Line << " includes "
                                 << include.Target << ": " << why;
    }
}

TEST(Layering, IncludeLinesAreReadAsTheCompilerReadsThem) {
    EXPECT_EQ(QuotedInclude("#include \"state/trov.h\""), "state/trov.h");
    EXPECT_EQ(QuotedInclude("  #  include \"a/b.h\"  // why"), "a/b.h");
    EXPECT_EQ(QuotedInclude("#include <vector>"), "");
    EXPECT_EQ(QuotedInclude("// #include \"x/y.h\""), "");
}

TEST(Layering, TheRuleItselfTellsUpSidewaysAndDown) {
    struct Case {
        Include include;
        bool allowed;
    };
    const Case cases[] = {
        {{"fileops/copy_one.h", 1, "state/trov.h"}, true},
        {{"startup/main.cpp", 1, "fileops/file_commands.h"}, true},
        {{"filelist/read_directory.h", 1, "startup/trov.h"}, false},
        {{"fileops/copy_tagged.cpp", 1, "filelist/browse_files.h"}, false},
        {{"fileops/copy_tagged.cpp", 1, "tree/tree_display.h"}, true},
        {{"platform/screen.h", 1, "screen/console.h"}, false},
        {{"state/trov.h", 1, "filelist/entry_format.h"}, false},
        {{"formatter/main.cpp", 1, "platform/cp437.h"}, false},
        {{"companions/edit.cpp", 1, "platform/file_system.h"}, true},
        {{"companions/edit.cpp", 1, "screen/console.h"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Violation(c.include).empty(), c.allowed) << c.include.File << " -> " << c.include.Target;
}
}  // namespace
