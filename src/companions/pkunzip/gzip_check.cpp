/*
 * Reads a gzip file through zlib to its end, throwing the data away, so that zlib checks the
 * trailers on the way.
 */
#include "companions/pkunzip/gzip_check.h"

#include <zlib.h>

#include <vector>

namespace pkunzip {

std::string GzipTrailerProblem(const std::string& path) {
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr) return "cannot open it again to check it";
    std::vector<char> buffer(1 << 16);
    int got = 0;
    while ((got = gzread(file, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0) {
    }
    std::string problem;
    if (got < 0) {
        int code = Z_OK;
        // The text belongs to the open file, so it is copied before gzclose. For "a.gz", "a.gz:
        // bad" becomes "bad".
        const char* why = gzerror(file, &code);
        std::string text = why != nullptr ? why : "unreadable";
        // zlib puts the file's name in front.
        if (text.starts_with(path + ": ")) text.erase(0, path.size() + 2);
        problem = "gzip data: " + text;
    }
    gzclose(file);
    return problem;
}

}  // namespace pkunzip
