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
        : path_(drive.Path(relative)) {
        drive.MakeDir(relative);
        std::string options = std::string("size=") + size;
        if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) == 0) mounted_ = true;
        else reason_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Reason() const { return reason_; }

private:
    std::string path_;
    bool mounted_ = false;
    std::string reason_;
};
