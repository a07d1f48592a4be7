// A fresh folder for one test, made the working directory while the test runs (the chart file
// is written relative to it) and removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <string>

class TempWorkingFolder {
public:
    TempWorkingFolder();
    ~TempWorkingFolder();
    TempWorkingFolder(const TempWorkingFolder&) = delete;
    TempWorkingFolder& operator=(const TempWorkingFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// The whole content of a file as bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& file);
// Replaces the content of a file with the given bytes.
void WriteFileBytes(const std::filesystem::path& file, const std::string& bytes);
