#pragma once

// The layers of TROV and the rooms that stand apart from them, shared by the
// include check and the link check so both read the same rule.

#include <map>
#include <set>
#include <string>

namespace layers {

// platform <- screen <- state <- features <- startup; PLIX and the companion
// programs stand apart.
inline const std::map<std::string, int> Layers = {
    {"platform", 0}, {"screen", 1},   {"state", 2},   {"filelist", 3}, {"fileops", 3},
    {"tree", 3},     {"external", 3}, {"archive", 3}, {"viewer", 3},   {"startup", 4},
};
constexpr int FeatureLayer = 3;

// The headers one feature offers the others: copy and move choose their
// target in the tree, commands end by reading the directory, and an
// archive's listing is shown in the viewer.
inline const std::set<std::string> PublicFeatureHeaders = {
    "tree/tree_display.h", "filelist/read_directory.h", "viewer/view_file.h"};

// A path's room: its first folder, except that each companion program is a
// room of its own, so PKZIP cannot reach into PKUNZIP.
inline std::string RoomOf(const std::string& path) {
    std::size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    if (first != "companions" || slash == std::string::npos) return first;
    std::size_t next = path.find('/', slash + 1);
    return next == std::string::npos ? first : path.substr(0, next);
}

inline bool IsCompanion(const std::string& room) { return room.rfind("companions", 0) == 0; }
inline const std::string SharedCompanionRoom = "companions/shared";

// Empty when a file of room `from` may use room `to`, else why not.
// `sidewaysAllowed` says whether `to` offers what is used to other features.
inline std::string RoomViolation(const std::string& from, const std::string& to, bool sidewaysAllowed) {
    if (from == to) return {};
    if (from == "formatter") return "the formatter is its own program";
    // What the companions share is theirs alone and rests on the platform.
    if (from == SharedCompanionRoom)
        return to == "platform" ? "" : "the companions' shared code uses the platform alone";
    if (IsCompanion(from))
        return to == "platform" || to == SharedCompanionRoom
                   ? ""
                   : "companions use the platform alone, never each other's insides";
    if (!Layers.contains(from) || !Layers.contains(to)) return "a folder outside the layers";
    int lower = Layers.at(to);
    int upper = Layers.at(from);
    if (lower < upper) return {};
    if (lower == FeatureLayer && upper == FeatureLayer && sidewaysAllowed) return {};
    return lower == upper ? "sideways" : "upwards";
}

// The tests' own rooms are their folders below tests/, named "tests/...".
// The harness knows no program, so every program's tests can use it;
// TROV's sessions sit on top of all of TROV.
inline const std::string HarnessRoom = "tests/harness";
// What the companions' tests share among themselves.
inline const std::string CompanionTestsRoom = "tests/companions";

inline bool IsTestRoom(const std::string& room) { return room.rfind("tests/", 0) == 0; }

// Empty when the tests of room `from` may use room `to`, a room of src/ or
// of the tests, else why not. PLIX's and a companion's tests use what their
// program may use and the harness, so they can run without TROV.
inline std::string TestRoomViolation(const std::string& from, const std::string& to) {
    if (from == to) return {};
    if (from == HarnessRoom) return "the harness knows no program";
    if (to == HarnessRoom) return {};
    std::string tested = from.substr(std::string("tests/").size());
    if (tested == "formatter" || IsCompanion(tested)) {
        if (IsCompanion(tested) && to == CompanionTestsRoom) return {};
        if (IsTestRoom(to)) return "PLIX's and the companions' tests use the harness alone";
        std::string why = RoomViolation(tested, to, false);
        return why.empty() ? why : "their tests follow the program: " + why;
    }
    if (!IsTestRoom(to) && (to == "formatter" || IsCompanion(to)))
        return "TROV's tests reach into no other program";
    return {};
}

// Empty when `file` may include the project header `target` (both relative to src/).
inline std::string IncludeViolation(const std::string& file, const std::string& target) {
    return RoomViolation(RoomOf(file), RoomOf(target), PublicFeatureHeaders.contains(target));
}

// The rooms whose library other features may link: those that offer a public header.
inline bool OffersPublicHeader(const std::string& room) {
    for (const std::string& header : PublicFeatureHeaders)
        if (RoomOf(header) == room) return true;
    return false;
}

// Drawing goes through the platform's own screen; only these files speak to
// the terminal library, so nothing else can paint behind its back.
inline const std::set<std::string> TerminalOwners = {"platform/terminal_screen.cpp",
                                                     "platform/terminal_type.cpp"};
inline const std::set<std::string> TerminalHeaders = {
    "curses.h", "ncurses.h", "term.h", "termcap.h", "unctrl.h",  "term_entry.h", "tic.h",
    "panel.h",  "menu.h",    "form.h", "eti.h",     "cursesw.h", "cursesp.h",    "ncurses_dll.h"};
inline const std::set<std::string> TerminalHeaderFolders = {"ncurses", "ncursesw"};

inline bool IsTerminalHeader(const std::string& name) {
    std::size_t slash = name.find('/');
    if (slash != std::string::npos && TerminalHeaderFolders.contains(name.substr(0, slash))) return true;
    return slash == std::string::npos && TerminalHeaders.contains(name);
}

}  // namespace layers
