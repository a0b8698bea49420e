#include "filelist/read_directory.h"

#include <system_error>
#include <thread>
#include <vector>

#include "filelist/entry_format.h"
#include "filelist/sorted_files.h"
#include "platform/cp437.h"
#include "screen/layout.h"
#include "screen/screen_writer.h"

namespace {

// Freeing a big old list takes about as long as sorting the new one, so it
// is freed on a thread of its own while the directory is read again; a small
// one is cleared at once and its room kept for the new entries.
class OldList {
public:
    explicit OldList(std::vector<FileEntry>& list) {
        if (list.size() < BigList) {
            list.clear();
            return;
        }
        old_.swap(list);
        try {
            freeing_ = std::thread([this] { std::vector<FileEntry>().swap(old_); });
        } catch (const std::system_error&) {
            std::vector<FileEntry>().swap(old_);
        }
    }
    OldList(const OldList&) = delete;
    OldList& operator=(const OldList&) = delete;
    ~OldList() {
        if (freeing_.joinable()) freeing_.join();
    }

private:
    static constexpr std::size_t BigList = 4096;
    std::vector<FileEntry> old_;
    std::thread freeing_;
};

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
    VPRINT(app.Con, std::string(static_cast<std::size_t>(app.Con.ScreenColumns()), ' '), 1, 1,
           app.Con.NormalColour);
    DrawHeaderLine(app);
}

void ShowNoFiles(Trov& app) {
    app.List.NoFiles = true;
    app.List.FileList.clear();
    ClearBox(app.Con, 2, 1, app.ScreenRows(), app.Con.Geometry().ListColumns(), app.Con.NormalColour);
    VPRINT(app.Con, "no files", 2, 2, app.Con.NormalColour);
}

void ShowSummary(Trov& app, const FileTotals& totals) {
    auto freeBytes = static_cast<long long>(app.Io.Files.FreeBytes());
    ShowStatus(app.Con, " " + std::to_string(app.List.FileCount()) + " file(s), " +
                            WithCommas(static_cast<long long>(totals.Bytes)) + " bytes, " +
                            WithCommas(static_cast<long long>(totals.OnDisk)) + " bytes on disk, " +
                            WithCommas(freeBytes) + " bytes free");
}

}  // namespace

// A path too long for the row keeps its drive and its end, the current
// directory's own name, and loses what lies between: " directory of
// c:\...\deep\name". The end starts at a backslash where one is in reach.
std::string HeaderText(std::string_view header, std::size_t width) {
    if (header.size() <= width) return std::string(header);
    constexpr std::string_view Gap = "...";
    std::size_t root = header.find(":\\");
    std::size_t keep = root == std::string_view::npos ? 0 : root + 2;
    if (keep + Gap.size() >= width) return std::string(header.substr(header.size() - width));
    std::string_view tail = header.substr(header.size() - (width - keep - Gap.size()));
    std::size_t step = tail.find('\\');
    if (step != std::string_view::npos && step + 1 < tail.size()) tail.remove_prefix(step);
    return std::string(header.substr(0, keep)) + std::string(Gap) + std::string(tail);
}

void DrawHeaderLine(Trov& app) {
    std::string text = HeaderText(app.List.HeaderLine,
                                  static_cast<std::size_t>(app.Con.ScreenColumns()));
    VPRINT(app.Con, text, 1, 1, app.Con.NormalColour);
}

void ReadDirectory(Trov& app) {
    ShowStatus(app.Con, "reading directory...");
    NoteCurrentDirectory(app);
    OldList old(app.List.FileList);
    FileTotals totals;
    ReadSortedFiles(app.Io.Files, app.Io.Files.HostCurrentDirectory(), app.List.FileList, totals);
    if (app.List.FileList.empty()) return ShowNoFiles(app);
    MarkTwins(app.List.FileList);
    app.List.NoFiles = false;
    ShowSummary(app, totals);
}
