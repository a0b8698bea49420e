#include "state_home.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/state_directory.h"

namespace {
class ProcessStateHome {
public:
    ProcessStateHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "trov-state-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary state home");
        base_ = pattern;
        ::setenv("XDG_STATE_HOME", base_.c_str(), 1);
        trov_ = base_ + "/trov";
    }
    ~ProcessStateHome() {
        std::error_code ignored;
        std::filesystem::remove_all(base_, ignored);
    }
    const std::string& Trov() const { return trov_; }

private:
    std::string base_;
    std::string trov_;
};
}  // namespace

const std::string& TestStateDirectory() {
    if (LiveStateHomes > 0) {
        static std::string scoped;
        scoped = StateDirectory();
        return scoped;
    }
    static ProcessStateHome home;
    return home.Trov();
}
