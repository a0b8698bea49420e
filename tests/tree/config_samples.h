#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/trov.h"
#include "tree/tree_lines.h"

// The drive C: with DOS, UTIL holding ZIP and ARC, and WORK, as a table and
// as the file that keeps it with the default editor settings.
namespace Samples {
inline const std::string Tee = "\xC3\xC4\xC4\xC4";  // ├───
inline const std::string Ell = "\xC0\xC4\xC4\xC4";  // └───
inline const std::string Bar = "\xB3   ";           // │ and three blanks

inline std::string Blanks(std::size_t n) { return std::string(n, ' '); }
inline std::string Line35(const std::string& text) { return text + Blanks(35 - text.size()); }

// A tree line as TROV.CFG holds it, and its path.
struct StoredLine {
    std::string Line;
    std::string Path;
};

inline TreeEntry Stored(const std::string& line, const std::string& path) {
    return TreeEntryFromLine(line, path);
}

inline std::vector<TreeEntry> ExampleTree() {
    return {
        Stored(Line35("c:\\"), ""),
        Stored(Line35(Tee + "dos"), "C:\\DOS"),
        Stored(Line35(Tee + "util"), "C:\\UTIL"),
        Stored(Line35(Bar + Tee + "zip"), "C:\\UTIL\\ZIP"),
        Stored(Line35(Bar + Ell + "arc"), "C:\\UTIL\\ARC"),
        Stored(Line35(Ell + "work"), "C:\\WORK"),
    };
}

inline const std::string ExampleBytes =
    "EDIT,\r\n"
    "c:\\" +
    Blanks(32 + 4) + "\r\n" + Tee + "dos" + Blanks(28 + 4) + "C:\\DOS\r\n" + Tee + "util" +
    Blanks(27 + 4) + "C:\\UTIL\r\n" + Bar + Tee + "zip" + Blanks(24 + 4) + "C:\\UTIL\\ZIP\r\n" + Bar +
    Ell + "arc" + Blanks(24 + 4) + "C:\\UTIL\\ARC\r\n" + Ell + "work" + Blanks(27 + 4) + "C:\\WORK\r\n";

inline void ExpectTree(const std::vector<TreeEntry>& got, const std::vector<StoredLine>& want,
                       const std::string& why) {
    ASSERT_EQ(got.size(), want.size()) << why;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(TreeLine(got[i]), want[i].Line) << why << ", line " << i + 1;
        EXPECT_EQ(got[i].TreePath, want[i].Path) << why << ", line " << i + 1;
    }
}

inline void ExpectTree(const std::vector<TreeEntry>& got, const std::vector<TreeEntry>& want,
                       const std::string& why) {
    std::vector<StoredLine> lines;
    for (const TreeEntry& e : want) lines.push_back({TreeLine(e), e.TreePath});
    ExpectTree(got, lines, why);
}
}  // namespace Samples
