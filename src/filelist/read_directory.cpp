#include "filelist/read_directory.h"

#include <limits>
#include <system_error>
#include <thread>
#include <vector>

#include "filelist/entry_format.h"
#include "filelist/sorted_files.h"
#include "platform/file_system.h"
#include "platform/shown_text.h"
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
    // The path as the host spells it, in lower case and its own script.
    app.List.HeaderLine = " directory of " +
                          ShownName(app.List.CurrentDir, false, std::numeric_limits<int>::max());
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

namespace {
int WidthOf(const std::vector<Shown::Glyph>& glyphs, std::size_t from, std::size_t to) {
    int width = 0;
    for (std::size_t i = from; i < to; ++i) width += glyphs[i].Width;
    return width;
}

std::string Utf8Of(const std::vector<Shown::Glyph>& glyphs, std::size_t from) {
    return Shown::Utf8Of(
        std::vector<Shown::Glyph>(glyphs.begin() + static_cast<std::ptrdiff_t>(from), glyphs.end()));
}

// Where the glyphs that fill the last `room` columns begin.
std::size_t TailStart(const std::vector<Shown::Glyph>& glyphs, std::size_t floor, int room) {
    std::size_t start = glyphs.size();
    int used = 0;
    while (start > floor && used + glyphs[start - 1].Width <= room) used += glyphs[--start].Width;
    return start;
}
}  // namespace

// A path too long for the row keeps its drive and its end, the current
// directory's own name, and loses what lies between: " directory of
// c:\...\deep\name". The end starts at a backslash where one is in reach.
// Widths are the screen's columns, so a name in any script is cut whole.
std::string HeaderText(std::string_view header, std::size_t width) {
    std::vector<Shown::Glyph> glyphs = Shown::Glyphs(header);
    int room = static_cast<int>(width);
    if (WidthOf(glyphs, 0, glyphs.size()) <= room) return Shown::Utf8Of(glyphs);
    constexpr std::string_view Gap = "...";
    std::size_t keep = 0;
    for (std::size_t i = 0; i + 1 < glyphs.size() && keep == 0; ++i)
        if (glyphs[i].Char == U':' && glyphs[i + 1].Char == U'\\') keep = i + 2;
    int keepWidth = WidthOf(glyphs, 0, keep);
    if (keepWidth + static_cast<int>(Gap.size()) >= room)
        return Utf8Of(glyphs, TailStart(glyphs, 0, room));
    std::size_t start = TailStart(glyphs, keep, room - keepWidth - static_cast<int>(Gap.size()));
    for (std::size_t i = start; i + 1 < glyphs.size(); ++i) {
        if (glyphs[i].Char != U'\\') continue;
        start = i;
        break;
    }
    std::vector<Shown::Glyph> head(glyphs.begin(), glyphs.begin() + static_cast<std::ptrdiff_t>(keep));
    return Shown::Utf8Of(head) + std::string(Gap) + Utf8Of(glyphs, start);
}

void DrawHeaderLine(Trov& app) {
    std::string text = HeaderText(app.List.HeaderLine,
                                  static_cast<std::size_t>(app.Con.ScreenColumns()));
    VPRINTText(app.Con, text, 1, 1, app.Con.NormalColour);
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
