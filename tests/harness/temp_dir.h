#pragma once
#include <string>

// The whole content of a file; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// A fresh directory under the system's temporary one, removed with all it
// holds when the value goes, read-only parts included.
class TempDir {
public:
    // The directory's name starts with `prefix`, so a leftover tells whose it is.
    explicit TempDir(const std::string& prefix = "test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Root() const { return root_; }
    // Host path of a file below the root ("a/b.txt"); the root for "".
    std::string Path(const std::string& relative) const;
    // Writes a file, making the directories on its way.
    void Write(const std::string& relative, const std::string& content) const;
    std::string Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    void MakeDir(const std::string& relative) const;
    void SetMode(const std::string& relative, unsigned mode) const;

private:
    std::string root_;
};
