// The TROV.CFG reader over any bytes: what it reads is a sound table, what
// stays on the drive names no way out of it, and writing the table out and
// reading it back gives the same table and the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tree/config_format.h"
#include "tree/tree_lines.h"

namespace {

void Fail(const char* why) {
    std::fprintf(stderr, "fuzz_config: %s\n", why);
    std::abort();
}

void ExpectSound(const ConfigContent& content, std::size_t inputSize) {
    if (content.Tree.size() > static_cast<std::size_t>(MaxTreeLines))
        Fail("more tree lines than the table holds");
    for (const TreeEntry& entry : content.Tree) {
        if (TreeLine(entry).size() != static_cast<std::size_t>(TreeLineWidth))
            Fail("a tree line not 35 columns");
        if (entry.TreePath.find_first_of(std::string("\r\n\x1a", 3)) != std::string::npos)
            Fail("a line breaker inside a path");
    }
    if (content.EditorName.find(',') != std::string::npos) Fail("a comma in the editor's name");
    if (content.EditorName.size() + content.EditorSwitches.size() > inputSize)
        Fail("editor settings longer than the file");
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Written out here on purpose, not through the code under test.
bool ClimbsOut(std::string_view path) {
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !IsSeparator(path[i])) continue;
        if (path.substr(start, i - start) == "..") return true;
        start = i + 1;
    }
    return false;
}

void ExpectOwnDrive(std::vector<TreeEntry> tree, char drive) {
    KeepOwnDrive(tree, drive);
    for (const TreeEntry& entry : tree) {
        // Blanks at the end are cut off before a path is used.
        std::string_view path = entry.TreePath;
        path = path.substr(0, path.find_last_not_of(' ') + 1);
        if (path.empty()) continue;
        bool own = path.size() >= 3 && (path[0] == drive || path[0] == drive + ('a' - 'A')) &&
                   path[1] == ':' && IsSeparator(path[2]);
        if (!own) Fail("a path of another drive kept");
        if (ClimbsOut(path)) Fail("a path with .. kept");
    }
}

bool Same(const ConfigContent& a, const ConfigContent& b) {
    if (a.EditorName != b.EditorName || a.EditorSwitches != b.EditorSwitches) return false;
    if (a.Tree.size() != b.Tree.size()) return false;
    for (std::size_t i = 0; i < a.Tree.size(); ++i)
        if (TreeLine(a.Tree[i]) != TreeLine(b.Tree[i]) || a.Tree[i].TreePath != b.Tree[i].TreePath)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ConfigContent content = ParseConfig(bytes);
    ExpectSound(content, size);
    ExpectOwnDrive(content.Tree, 'C');
    std::string written = FormatConfig(content.EditorName, content.EditorSwitches, content.Tree);
    ConfigContent again = ParseConfig(written);
    if (!Same(content, again)) Fail("the table read back differs");
    if (FormatConfig(again.EditorName, again.EditorSwitches, again.Tree) != written)
        Fail("the table writes out otherwise the second time");
    return 0;
}
