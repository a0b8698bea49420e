/*
 * Two tables of strings drive two functions, with neither an archive nor the disk involved.
 * PlaceEntry turns an entry's name into a path below the target or a refusal, and LinkRefusal
 * judges a link by where it stands and what it points at.
 */
#include "companions/pkunzip/entry_path.h"

#include <gtest/gtest.h>

namespace pkunzip {
namespace {

TEST(PkunzipEntryPath, NamesStayBelowTheTarget) {
    struct Case {
        std::string Name;
        bool Junk;
        std::string Path;  // "!" for a refusal
    };
    const Case cases[] = {
        {"a/b.txt", false, "a/b.txt"},
        {"./a//b.txt", false, "a/b.txt"},
        {"a/b.txt", true, "b.txt"},
        {"dir/", false, "dir"},
        {"./", false, ""},
        {"...", false, "..."},
        {"..hidden/x", false, "..hidden/x"},
        {"../evil", false, "!"},
        {"../evil", true, "!"},
        {"a/../../evil", false, "!"},
        {"a/..", false, "!"},
        {"/etc/passwd", false, "!"},
        {"/etc/passwd", true, "!"},
        {"", false, "!"},
    };
    // Both fields are checked in both branches because an empty Path alone does not mean a
    // refusal: "./" gives an empty Path and no Refusal.
    for (const Case& c : cases) {
        Placement place = PlaceEntry(c.Name, c.Junk);
        if (c.Path == "!") {
            EXPECT_NE(place.Refusal, "") << c.Name;
            EXPECT_EQ(place.Path, "") << c.Name;
        } else {
            EXPECT_EQ(place.Refusal, "") << c.Name;
            EXPECT_EQ(place.Path, c.Path) << c.Name;
        }
    }
}

TEST(PkunzipEntryPath, LinksMayNotLeadOut) {
    struct Case {
        std::string At;
        std::string Target;
        bool Allowed;
    };
    // Leading ".." parts count against the depth of the link's own directory: "a/b/l" is two deep,
    // so "../../c" passes and "../../../c" does not. A ".." after a name is refused even in
    // "x/../y".
    const Case cases[] = {
        {"l", "b", true},
        {"l", ".", true},
        {"l", "./x", true},
        {"a/l", "../b", true},
        {"a/l", "./../b", true},
        {"a/b/l", "../../c", true},
        {"a/b/l", "../../c/../d", false},
        {"l", "../b", false},
        {"a/b/l", "../../../c", false},
        {"l", "/etc", false},
        {"a/l", "/a/b", false},
        {"l", "x/../y", false},
        {"l", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinkRefusal(c.At, c.Target).empty(), c.Allowed) << c.At << " -> " << c.Target;
}

}  // namespace
}  // namespace pkunzip
