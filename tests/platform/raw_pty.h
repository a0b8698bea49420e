#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>

// A raw pseudo-terminal: the test writes to the master side as a terminal
// emulator would, the keyboard reads the slave side.
class RawPty {
public:
    RawPty() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios mode{};
        if (slave_ >= 0 && tcgetattr(slave_, &mode) == 0) {
            cfmakeraw(&mode);
            tcsetattr(slave_, TCSANOW, &mode);
        }
    }
    ~RawPty() {
        if (writer_.joinable()) writer_.join();
        if (slave_ >= 0) close(slave_);
        if (master_ >= 0) close(master_);
    }
    RawPty(const RawPty&) = delete;
    RawPty& operator=(const RawPty&) = delete;

    bool Open() const { return slave_ >= 0; }
    int Slave() const { return slave_; }
    // One write of all the bytes, finished in the background once the reader
    // has made room for them.
    void Send(std::string bytes) {
        writer_ = std::thread([this, bytes = std::move(bytes)] {
            std::size_t done = 0;
            while (done < bytes.size()) {
                ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
                if (n <= 0) return;
                done += static_cast<std::size_t>(n);
            }
        });
    }
    // Bytes typed at once; they must fit in what the terminal holds unread.
    bool Type(std::string_view bytes) const {
        return write(master_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }
    // The terminal hands typed bytes on in its own time: waits until this
    // many wait unread on the slave side; false if they never all came.
    bool WaitUnread(int count) const {
        for (int tries = 0; tries < 5000; ++tries) {
            int unread = 0;
            if (ioctl(slave_, FIONREAD, &unread) != 0) return false;
            if (unread >= count) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    std::thread writer_;
};
