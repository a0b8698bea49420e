#pragma once
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <string>

// A file system of its own on a directory, for one test: a small tmpfs that
// runs out of room, or a proc or sysfs. Mounting needs root; tests skip
// without it, saying why.
class TestMount {
public:
    TestMount(std::string dir, const char* type, const char* options = nullptr) : dir_(std::move(dir)) {
        if (::mount(type, dir_.c_str(), type, 0, options) == 0) mounted_ = true;
        else reason_ = std::string("cannot mount ") + type + " here: " + std::strerror(errno);
    }
    ~TestMount() {
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
    }
    TestMount(const TestMount&) = delete;
    TestMount& operator=(const TestMount&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Reason() const { return reason_; }

private:
    std::string dir_;
    bool mounted_ = false;
    std::string reason_;
};
