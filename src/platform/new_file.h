#pragma once
#include <string>
#include <string_view>

// Makes a file that did not exist, with `content`. Nothing that is there
// already is touched, a link neither (EEXIST); a file left incomplete (a full
// disk) is removed again.
int CreateNewFile(const std::string& hostPath, std::string_view content);
