/*
 * Words the messages about a configuration file that was not read, written or recorded, and shows
 * them on the status line. The builders put a reason after a fixed prefix: error codes with a
 * meaning of their own here come first, the rest get the system's text. TellConfigNoticeOnce
 * checks the list in app.Editor before it hands a notice on to TellConfigNotice.
 */
#include "tree/config_notices.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/ascii_case.h"
#include "screen/screen_writer.h"

namespace {
// The system's own words, in the program's lower case.
std::string SystemReason(int error) {
    std::string text = std::strerror(error);
    if (!text.empty()) text[0] = AsciiLower(text[0]);
    return text;
}

std::string WriteReason(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT: return "disk full";
    case EROFS: return "read-only file system";
    default: return SystemReason(error);
    }
}
}  // namespace

std::string NotUsedNotice(int error) {
    std::string why;
    switch (error) {
    case EACCES: why = "no read permission"; break;
    case EFBIG: why = "too large"; break;
    case EPERM: why = "not a regular file"; break;
    default: why = SystemReason(error); break;
    }
    return "trov.cfg not used: " + why;
}

std::string NotWrittenNotice(int error, bool readOnly) {
    std::string why;
    switch (error) {
    // The code is the same for both cases, so the caller's look at the file's read-only attribute
    // decides between them.
    case EACCES: why = readOnly ? "read-only" : "root not writable"; break;
    case ELOOP: why = "a symbolic link"; break;
    case EPERM: why = "not a regular file"; break;
    case EISDIR: why = "a directory"; break;
    default: why = WriteReason(error); break;
    }
    return "trov.cfg not written: " + why;
}

// The record's directories are made as needed, so only a missing home
// leaves it nowhere to go.
std::string NotRecordedNotice(int error) {
    std::string why = error == ENOENT ? "no home directory" : WriteReason(error);
    return "trov.cfg not recorded as trusted: " + why;
}

void TellConfigNotice(Trov& app, std::string_view notice) {
    ShowStatus(app.Con, notice);
    // Without this pause the notice would be cleared as soon as it was drawn.
    BriefPause(app.Con);
    ClearStatus(app.Con);
}

void TellConfigNoticeOnce(Trov& app, const std::string& hostPath, const std::string& notice) {
    std::vector<std::string>& told = app.Editor.NoticesTold;
    // With path and notice both in the key, one file can still raise a second, different notice.
    std::string key = hostPath + '\n' + notice;
    if (std::find(told.begin(), told.end(), key) != told.end()) return;
    told.push_back(key);
    TellConfigNotice(app, notice);
}
