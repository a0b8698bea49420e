#include "filelist/read_directory.h"

#include <algorithm>
#include <array>

#include "filelist/entry_format.h"
#include "platform/ascii_case.h"
#include "platform/cp437.h"
#include "screen/layout.h"
#include "screen/screen_writer.h"

namespace {

// Files sort by their 12-character upper-case shown names, byte by byte;
// equal shown names keep a fixed order by their real names.
struct SortedFile {
    std::array<unsigned char, 12> Key;
    const DirectoryEntry* Entry;
};

std::array<unsigned char, 12> SortKey(const std::string& displayName) {
    std::array<unsigned char, 12> key;
    key.fill(' ');
    std::size_t length = std::min(displayName.size(), key.size());
    for (std::size_t i = 0; i < length; ++i)
        key[i] = static_cast<unsigned char>(AsciiUpper(displayName[i]));
    return key;
}

std::vector<SortedFile> FilesInOrder(const std::vector<DirectoryEntry>& listing) {
    std::vector<SortedFile> files;
    files.reserve(listing.size());
    for (const auto& e : listing)
        if (!e.IsDirectory) files.push_back({SortKey(e.DisplayName), &e});
    std::sort(files.begin(), files.end(), [](const SortedFile& a, const SortedFile& b) {
        if (a.Key != b.Key) return a.Key < b.Key;
        return a.Entry->RealName < b.Entry->RealName;
    });
    return files;
}

// The tree display opens on the current directory's line.
void FollowInTree(Trov& app) {
    const std::vector<TreeEntry>& tree = app.Tree.Tree;
    for (std::size_t i = 1; i < tree.size(); ++i)
        if (tree[i].TreePath == app.List.CurrentDir) app.Tree.TreeIndex = static_cast<int>(i) + 1;
}

void NoteCurrentDirectory(Trov& app) {
    FileSystem& fs = app.Io.Files;
    app.List.PreviousDir = app.List.CurrentDir;
    app.List.CurrentDir = std::string(1, fs.CurrentDrive()) + ":" + fs.CurrentDirectory();
    app.List.HeaderLine = " directory of " + Cp437::Lower(Cp437::FromUtf8(app.List.CurrentDir));
    FollowInTree(app);
    VPRINT(app.Con, std::string(Layout::ScreenColumns, ' '), 1, 1, app.Con.NormalColour);
    DrawHeaderLine(app);
}

void ShowNoFiles(Trov& app) {
    app.List.NoFiles = true;
    app.List.FileList.clear();
    ClearBox(app.Con, 2, 1, app.ScreenRows(), Layout::ListColumns, app.Con.NormalColour);
    VPRINT(app.Con, "no files", 2, 2, app.Con.NormalColour);
}

void ShowSummary(Trov& app, std::uint64_t bytes, std::uint64_t onDisk) {
    auto freeBytes = static_cast<long long>(app.Io.Files.FreeBytes());
    ShowStatus(app.Con, " " + std::to_string(app.List.FileCount()) + " file(s), " +
                            WithCommas(static_cast<long long>(bytes)) + " bytes, " +
                            WithCommas(static_cast<long long>(onDisk)) + " bytes on disk, " +
                            WithCommas(freeBytes) + " bytes free");
}

}  // namespace

void DrawHeaderLine(Trov& app) {
    std::string_view header = app.List.HeaderLine;
    VPRINT(app.Con, header.substr(0, Layout::ScreenColumns), 1, 1, app.Con.NormalColour);
}

void ReadDirectory(Trov& app) {
    ShowStatus(app.Con, "reading directory...");
    NoteCurrentDirectory(app);
    std::vector<DirectoryEntry> listing;
    if (app.Io.Files.ListDirectory(app.Io.Files.HostCurrentDirectory(), listing) != 0)
        listing.clear();
    std::vector<SortedFile> files = FilesInOrder(listing);
    if (files.empty()) return ShowNoFiles(app);

    app.List.NoFiles = false;
    app.List.FileList.clear();
    app.List.FileList.reserve(files.size());
    std::uint64_t bytes = 0, onDisk = 0;
    for (const auto& f : files) {
        const FileDetails& d = f.Entry->Details;
        app.List.FileList.push_back({FormatEntry(f.Entry->DisplayName, d), f.Entry->RealName});
        bytes += d.Size;
        onDisk += OnDiskSize(d.Size);
    }
    ShowSummary(app, bytes, onDisk);
}
