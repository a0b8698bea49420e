#pragma once
#include <string>

#include "state/trov.h"

// What the StatusLine says when a TROV.CFG could not be used as it is.

constexpr std::string_view UntrustedNotice = "trov.cfg not trusted: editor settings ignored";

// Why a file that is there could not be read: "trov.cfg not used: ...".
std::string NotUsedNotice(int error);
// Why W, Ctrl-E or a fresh scan wrote nothing: "trov.cfg not written: ...".
// `readOnly` tells a read-only file from a root that takes no new file.
std::string NotWrittenNotice(int error, bool readOnly);
// The file was written, but the record that makes it trusted was not.
std::string NotRecordedNotice(int error);

// Shows the notice for a moment: start-up clears the screen right after,
// and W is followed by the directory's own message.
void TellConfigNotice(Trov& app, std::string_view notice);
// The same, once a run for each file and notice.
void TellConfigNoticeOnce(Trov& app, const std::string& hostPath, const std::string& notice);
