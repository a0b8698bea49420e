#pragma once

// Numbers a copy or move shows after "error " that come from the command itself
// rather than from a system call.
namespace DosError {
constexpr int PathNotFound = 76;
constexpr int InvalidDrive = 77;
}  // namespace DosError

// The number the user sees for a Linux error code (0 stays 0).
int DosErrorNumber(int errnoValue);
