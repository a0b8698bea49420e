#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "screen/console.h"
#include "viewer/view_buffer.h"
#include "viewer/view_engine.h"
#include "viewer/view_state.h"

// One run of the viewer: the engine's state and buffer and the values of
// the letter commands.
struct ViewerRun {
    ViewerRun(const Console& con, const FileSystem& files, const std::string& hostPath,
              std::string_view shownName)
        : Con(con), Files(files), HostPath(hostPath), ShownName(shownName) {}

    // The viewer's own console: its colour and its number of rows.
    Console Con;
    // Where the bookmarks are read and kept.
    const FileSystem& Files;
    const std::string& HostPath;
    std::string_view ShownName;
    ViewState State;
    ViewBuffer Buffer;
    int Key = 0;
    int Mode = ViewMode::Open;
    // 1-based position of the last match; 0 or -1 after a failed search.
    std::int64_t LastMatch = 1;
    std::string FindText;
    std::int64_t StoredBookmark = 0;
    // Offset of the line after the stored bookmark's lines; 0 until computed.
    std::int64_t BookmarkOffset = 0;
    std::int64_t NewBookmark = 0;
    bool BookmarkSet = false;
    bool Over = false;
};

void ShowHelpLine(ViewerRun& run);
// Carries out a key the engine handed back; movement keys are the engine's.
void ActOnKey(ViewerRun& run, int key);
void ComputeBookmarkOffset(ViewerRun& run);
// True when the file is still there as a regular file that can be read.
bool FileIsThere(const std::string& hostPath);
