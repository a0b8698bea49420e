#include "tree/config_format.h"

#include <algorithm>
#include <optional>

#include "platform/ascii_case.h"
#include "platform/drive_map.h"
#include "tree/tree_lines.h"

namespace {
constexpr char EndOfFile = 26;
constexpr std::size_t PathColumn = 40;
constexpr std::string_view LineEnd = "\r\n";
constexpr std::string_view Gap = "    ";
// What would end a line or the whole file where it was written.
constexpr std::string_view LineBreakers{"\r\n\x1a", 3};

// The file as lines. It is written with CR LF, but a file saved by a Linux
// editor ends its lines with LF alone and reads as well.
class LineReader {
public:
    explicit LineReader(std::string_view bytes) : rest_(bytes.substr(0, bytes.find(EndOfFile))) {}

    bool Next(std::string_view& line) {
        if (rest_.empty()) return false;
        std::size_t end = rest_.find_first_of("\r\n");
        line = rest_.substr(0, end);
        if (end == std::string_view::npos) {
            rest_ = {};
            return true;
        }
        bool crlf = rest_[end] == '\r' && end + 1 < rest_.size() && rest_[end + 1] == '\n';
        rest_.remove_prefix(end + (crlf ? 2 : 1));
        return true;
    }

private:
    std::string_view rest_;
};

std::string WithoutLeadingBlanks(std::string_view value) {
    std::size_t first = value.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(value.substr(first));
}

// The switches run to the end of the line, later commas and all.
void ReadEditorLine(std::string_view line, ConfigContent& content) {
    std::size_t comma = line.find(',');
    content.EditorName = WithoutLeadingBlanks(line.substr(0, comma));
    if (comma != std::string_view::npos)
        content.EditorSwitches = WithoutLeadingBlanks(line.substr(comma + 1));
}

bool OnlyBlanks(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// A line with nothing in its columns but blanks, such as an empty line at the
// end, names no directory.
std::optional<TreeEntry> ReadTreeLine(std::string_view line) {
    std::string_view shown = line.substr(0, TreeLineWidth);
    std::string path;
    if (line.size() >= PathColumn) path = std::string(line.substr(PathColumn - 1));
    if (OnlyBlanks(shown) && OnlyBlanks(path)) return std::nullopt;
    return TreeEntryFromLine(shown, std::move(path));
}

bool FitsOnALine(std::string_view text) {
    return text.find_first_of(LineBreakers) == std::string_view::npos;
}

// Blanks at the end do not count: the tree display cuts them off before use.
bool OnDrive(std::string_view path, char drive) {
    path = path.substr(0, path.find_last_not_of(' ') + 1);
    if (path.empty()) return true;
    if (path.size() < 3 || AsciiUpper(path[0]) != AsciiUpper(drive) || path[1] != ':' ||
        !DosPath::IsSeparator(path[2]))
        return false;
    std::vector<std::string> names = DosPath::Components(path.substr(2));
    return std::find(names.begin(), names.end(), "..") == names.end();
}

std::string WithoutLineBreakers(std::string_view value) {
    std::string kept;
    for (char c : value)
        if (LineBreakers.find(c) == std::string_view::npos) kept += c;
    return kept;
}
}  // namespace

ConfigContent ParseConfig(std::string_view bytes) {
    ConfigContent content;
    LineReader lines(bytes);
    std::string_view line;
    if (!lines.Next(line)) return content;
    content.HasEditorLine = true;
    ReadEditorLine(line, content);
    while (content.Tree.size() < static_cast<std::size_t>(MaxTreeLines) && lines.Next(line)) {
        std::optional<TreeEntry> entry = ReadTreeLine(line);
        if (entry) content.Tree.push_back(std::move(*entry));
    }
    return content;
}

void KeepOwnDrive(std::vector<TreeEntry>& tree, char drive) {
    std::erase_if(tree, [drive](const TreeEntry& entry) { return !OnDrive(entry.TreePath, drive); });
}

std::string FormatConfig(std::string_view editorName, std::string_view editorSwitches,
                         const std::vector<TreeEntry>& tree) {
    std::string bytes = WithoutLineBreakers(editorName) + "," + WithoutLineBreakers(editorSwitches);
    bytes += LineEnd;
    for (const TreeEntry& entry : tree) {
        std::string line = TreeLine(entry);
        if (!FitsOnALine(line) || !FitsOnALine(entry.TreePath)) continue;
        bytes += line;
        bytes += Gap;
        bytes += entry.TreePath;
        bytes += LineEnd;
    }
    return bytes;
}
