/*
 * Picks the state directory: a live StateHome's, looked up afresh on each call, or else one made
 * on first use and kept for the process.
 */
#include "state_home.h"

#include <cstdlib>

#include "platform/state_directory.h"
#include "temp_dir.h"

namespace {
class ProcessStateHome {
public:
    ProcessStateHome() : trov_(base_.Path("trov")) {
        ::setenv("XDG_STATE_HOME", base_.Root().c_str(), 1);
    }
    const std::string& Trov() const { return trov_; }

private:
    // Declared before trov_, whose initialiser needs it.
    TempDir base_{"trov-state"};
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
