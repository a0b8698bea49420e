#pragma once
#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "screen/screen_writer.h"
#include "session.h"
#include "test_mount.h"

// The StatusLine text of a failed copy or move.
inline std::string ErrorText(int number) { return PadCut("error  " + std::to_string(number), 79); }

inline std::time_t ChangeTime(const std::string& hostPath) {
    struct stat info {};
    return ::stat(hostPath.c_str(), &info) == 0 ? info.st_mtime : 0;
}

// A tiny real file system mounted inside a drive, so a copy runs out of room.
class SmallDisk {
public:
    SmallDisk(const Drive& drive, const std::string& relative, const char* size)
        : mount_((drive.MakeDir(relative), drive.Path(relative)), "tmpfs",
                 (std::string("size=") + size).c_str()) {}
    bool Mounted() const { return mount_.Mounted(); }
    const std::string& Reason() const { return mount_.Reason(); }

private:
    TestMount mount_;
};
