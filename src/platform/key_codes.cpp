#include "platform/key_codes.h"

namespace Key {
namespace {
// PC scan codes of the letters A..Z.
constexpr int LetterScanCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
}  // namespace

int AltLetter(char letter) {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') return 0;
    return -LetterScanCodes[letter - 'A'];
}
}  // namespace Key
