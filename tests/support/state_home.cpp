#include "state_home.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace {
class StateHome {
public:
    StateHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "trov-state-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary state home");
        base_ = pattern;
        ::setenv("XDG_STATE_HOME", base_.c_str(), 1);
        trov_ = base_ + "/trov";
    }
    ~StateHome() {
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
    static StateHome home;
    return home.Trov();
}
