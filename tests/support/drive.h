#pragma once
#include <string>

// The whole content of a file; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// A temporary directory that a test maps as one drive letter; removed at the end.
class Drive {
public:
    explicit Drive(std::string letter = "C");
    ~Drive();
    Drive(const Drive&) = delete;
    Drive& operator=(const Drive&) = delete;

    const std::string& Letter() const { return letter_; }
    const std::string& Root() const { return root_; }
    // Host path of a file below the root ("a/b.txt").
    std::string Path(const std::string& relative) const;
    // Writes a file, making the directories on its way.
    void Write(const std::string& relative, const std::string& content) const;
    std::string Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    void MakeDir(const std::string& relative) const;
    // Sets the time of last change, local time "YYYY-MM-DD hh:mm:ss".
    void Touch(const std::string& relative, const std::string& localTime) const;
    void SetMode(const std::string& relative, unsigned mode) const;
    // An executable /bin/sh script with the given body.
    void WriteScript(const std::string& relative, const std::string& body) const;

private:
    std::string letter_;
    std::string root_;
};
