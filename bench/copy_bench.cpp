// Copies one file with FileSystem::CopyFile, the way the copy command does:
// copy_bench FROM TO [flush]
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/file_system.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: copy_bench FROM TO [flush]\n");
        return 2;
    }
    FileSystem files({{'Z', "/"}}, "/");
    std::uint64_t reports = 0;
    auto progress = [&](std::uint64_t, std::uint64_t) { ++reports; };
    bool flush = argc > 3 && std::strcmp(argv[3], "flush") == 0;
    int error = files.CopyFile(argv[1], argv[2], progress, flush);
    if (error != 0) {
        std::fprintf(stderr, "copy_bench: %s\n", std::strerror(error));
        return 1;
    }
    return reports == 0 ? 1 : 0;
}
