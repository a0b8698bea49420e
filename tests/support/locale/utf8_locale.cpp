#include <clocale>

// Every test binary measures characters as the program does: in a UTF-8
// character type, set before any test runs.
namespace {
const bool Utf8Characters = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
}  // namespace
