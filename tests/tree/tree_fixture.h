#pragma once
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "state/trov.h"
#include "tree/tree_lines.h"

// A tree line as UTF-8 glyphs without its trailing blanks, a bar, its path.
inline std::string TreeRow(const TreeEntry& e) {
    std::string line = Cp437::ToUtf8(TreeLine(e));
    line.erase(line.find_last_not_of(' ') + 1);
    return line + "|" + e.TreePath;
}

// 0 for the root line, 1 for the root's subdirectories.
inline int DepthOf(const TreeEntry& e) {
    return static_cast<int>(std::count(e.TreePath.begin(), e.TreePath.end(), '\\'));
}

// The subdirectories of a host directory in the order readdir gives them.
inline std::vector<std::string> HostOrder(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    while (const dirent* e = d ? ::readdir(d) : nullptr) {
        std::string name = e->d_name;
        struct stat info {};
        if (name != "." && name != ".." && ::stat((dir + "/" + name).c_str(), &info) == 0 &&
            S_ISDIR(info.st_mode))
            names.push_back(name);
    }
    if (d) ::closedir(d);
    return names;
}

// `width` directories in every directory, `depth` levels deep, named d0, d1, ...
inline void MakeUniformTree(const std::string& root, int width, int depth) {
    std::vector<std::string> level{root};
    for (int d = 0; d < depth; ++d) {
        std::vector<std::string> next;
        for (const std::string& dir : level)
            for (int i = 0; i < width; ++i) next.push_back(dir + "/d" + std::to_string(i));
        level = std::move(next);
    }
    for (const std::string& leaf : level) std::filesystem::create_directories(leaf);
}

namespace tree_fixture_detail {
inline bool HasLaterSibling(const std::vector<TreeEntry>& table, std::size_t line) {
    int depth = DepthOf(table[line]);
    for (std::size_t k = line + 1; k < table.size(); ++k) {
        if (DepthOf(table[k]) < depth) return false;
        if (DepthOf(table[k]) == depth) return true;
    }
    return false;
}

inline std::size_t AncestorAt(const std::vector<TreeEntry>& table, std::size_t line, int depth) {
    while (DepthOf(table[line]) != depth) --line;
    return line;
}
}  // namespace tree_fixture_detail

// Every line sits below its parent's line, and every bar and connector tells
// the truth about the lines in the table, as far as the 35 columns reach.
inline void ExpectTrueBoxLines(const std::vector<TreeEntry>& table) {
    using namespace tree_fixture_detail;
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(table[0].TreePath, "");
    for (std::size_t i = 1; i < table.size(); ++i) {
        const TreeEntry& e = table[i];
        int depth = DepthOf(e);
        ASSERT_GE(depth, 1) << e.TreePath;
        ASSERT_LE(depth, DepthOf(table[i - 1]) + 1) << "a parent is missing above " << e.TreePath;
        std::string parentPath = e.TreePath.substr(0, e.TreePath.rfind('\\'));
        std::size_t parent = AncestorAt(table, i, depth - 1);
        EXPECT_EQ(parent == 0 ? std::string(e.TreePath.substr(0, 2)) : table[parent].TreePath,
                  parentPath);
        ASSERT_EQ(TreeLine(e).size(), static_cast<std::size_t>(TreeLineWidth));
        for (int j = 1; j <= depth; ++j) {
            auto column = static_cast<std::size_t>(4 * (j - 1));
            if (column >= TreeLine(e).size()) break;
            bool later = HasLaterSibling(table, AncestorAt(table, i, j));
            char expected = j < depth ? (later ? '\xB3' : ' ') : (later ? '\xC3' : '\xC0');
            EXPECT_EQ(TreeLine(e)[column], expected) << TreeRow(e) << " at depth " << j;
        }
    }
}
