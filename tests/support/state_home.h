#pragma once
#include <cstdlib>
#include <optional>
#include <string>

#include "drive.h"

// How many StateHome values are live; while one is, it decides where records go.
inline int LiveStateHomes = 0;

// A temporary state directory for one test: XDG_STATE_HOME (and HOME, for
// code that falls back to it) lead into a fresh temporary directory while
// the value lives, so no test reads or writes the real home's records.
class StateHome {
public:
    StateHome() : oldState_(Get("XDG_STATE_HOME")), oldHome_(Get("HOME")) {
        ++LiveStateHomes;
        ::setenv("XDG_STATE_HOME", dir_.Path("state").c_str(), 1);
        ::setenv("HOME", dir_.Path("home").c_str(), 1);
    }
    ~StateHome() {
        --LiveStateHomes;
        Put("XDG_STATE_HOME", oldState_);
        Put("HOME", oldHome_);
    }
    StateHome(const StateHome&) = delete;
    StateHome& operator=(const StateHome&) = delete;

    // Where TROV keeps its records under this home ("" for the directory).
    std::string Path(const std::string& relative = "") const {
        return dir_.Path(relative.empty() ? "state/trov" : "state/trov/" + relative);
    }
    const Drive& Dir() const { return dir_; }

private:
    static std::optional<std::string> Get(const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Put(const char* name, const std::optional<std::string>& value) {
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }

    Drive dir_{"S"};
    std::optional<std::string> oldState_;
    std::optional<std::string> oldHome_;
};

// What TROV keeps between runs goes, in every test process, to a directory
// of that process's own, removed when the process ends: no test reads or
// writes the user's, nor another test's at the same time. Sessions set it up.
// The path of TROV's own directory in it; a live StateHome's while there is one.
const std::string& TestStateDirectory();
