#include "filelist/read_directory.h"

#include <algorithm>
#include <cstring>

#include "filelist/entry_format.h"
#include "platform/cp437.h"
#include "screen/screen_writer.h"

namespace {

// Files sort by their 12-character upper-case shown names, byte by byte;
// equal shown names keep a fixed order by their real names.
struct SortedFile {
    std::string Key;
    const DirectoryEntry* Entry;
};

std::vector<SortedFile> FilesInOrder(const std::vector<DirectoryEntry>& listing) {
    std::vector<SortedFile> files;
    files.reserve(listing.size());
    for (const auto& e : listing)
        if (!e.IsDirectory) files.push_back({PadCut(Cp437::Upper(e.DisplayName), 12), &e});
    std::sort(files.begin(), files.end(), [](const SortedFile& a, const SortedFile& b) {
        int order = std::memcmp(a.Key.data(), b.Key.data(), 12);
        if (order != 0) return order < 0;
        return a.Entry->RealName < b.Entry->RealName;
    });
    return files;
}

void NoteCurrentDirectory(Trov& app) {
    FileSystem& fs = app.Io.Files;
    app.PreviousDir = app.CurrentDir;
    app.CurrentDir = std::string(1, fs.CurrentDrive()) + ":" + fs.CurrentDirectory();
    app.HeaderLine = " directory of " + Cp437::Lower(Cp437::FromUtf8(app.CurrentDir));
    VPRINT(app.Con, std::string(80, ' '), 1, 1, app.Con.NormalColour);
    VPRINT(app.Con, app.HeaderLine, 1, 1, app.Con.NormalColour);
}

void ShowNoFiles(Trov& app) {
    app.NoFiles = true;
    app.FileList.clear();
    app.FileCount = 0;
    ClearBox(app.Con, 2, 1, app.ScreenRows(), 46, app.Con.NormalColour);
    VPRINT(app.Con, "no files", 2, 2, app.Con.NormalColour);
}

void ShowSummary(Trov& app, std::uint64_t bytes, std::uint64_t onDisk) {
    auto freeBytes = static_cast<long long>(app.Io.Files.FreeBytes());
    ShowStatus(app.Con, " " + std::to_string(app.FileCount) + " file(s), " +
                            WithCommas(static_cast<long long>(bytes)) + " bytes, " +
                            WithCommas(static_cast<long long>(onDisk)) + " bytes on disk, " +
                            WithCommas(freeBytes) + " bytes free");
}

}  // namespace

void ReadDirectory(Trov& app) {
    ShowStatus(app.Con, "reading directory...");
    NoteCurrentDirectory(app);
    std::vector<DirectoryEntry> listing;
    if (app.Io.Files.ListDirectory(app.Io.Files.HostCurrentDirectory(), listing) != 0)
        listing.clear();
    std::vector<SortedFile> files = FilesInOrder(listing);
    if (files.empty()) return ShowNoFiles(app);

    app.NoFiles = false;
    app.FileList.clear();
    app.FileList.reserve(files.size());
    std::uint64_t bytes = 0, onDisk = 0;
    for (const auto& f : files) {
        const FileDetails& d = f.Entry->Details;
        app.FileList.push_back({FormatEntry(f.Entry->DisplayName, d), f.Entry->RealName});
        bytes += d.Size;
        onDisk += OnDiskSize(d.Size);
    }
    app.FileCount = static_cast<int>(app.FileList.size());
    ShowSummary(app, bytes, onDisk);
}
