// Stands in for the user's text viewer in the application tests: the tests register it as the
// "open" command of .txt files. It records how it was started and what the file held at that
// moment, then ends at once.
//
// PLENORO_OPEN_LOG names a folder; each start writes open-<process id>.log there, closes it, and
// only then creates the empty marker open-<process id>.done, so that a reader that goes by the
// markers never opens a record that is still being written. (Publishing the record by renaming
// it is not enough under Wine: a reader that found the new name at once now and then could not
// read it yet, and took it for a start without arguments.)
//   pid <process id>
//   show <STARTUPINFO show command, or -1 without STARTF_USESHOWWINDOW>
//   cwd <working directory>
//   arg <each argument after the program name, one line each>
//   content
//   <the named file's bytes, unchanged>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string ReadWholeFile(const char* path) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return "<cannot open>";
    }
    std::string content;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) {
        content.append(buffer, read);
    }
    CloseHandle(file);
    return content;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    char folder[MAX_PATH];
    const DWORD folderLength = GetEnvironmentVariableA("PLENORO_OPEN_LOG", folder, sizeof folder);
    if (folderLength == 0 || folderLength >= sizeof folder) {
        return 1;
    }

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? startup.wShowWindow : -1;

    char cwd[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof cwd, cwd);

    std::string record = "pid " + std::to_string(GetCurrentProcessId()) + "\n";
    record += "show " + std::to_string(show) + "\n";
    record += std::string("cwd ") + cwd + "\n";
    for (int i = 1; i < __argc; ++i) {
        record += std::string("arg ") + __argv[i] + "\n";
    }
    record += "content\n";
    if (__argc > 1) {
        record += ReadWholeFile(__argv[1]);
    }

    const std::string base = std::string(folder) + "\\open-" + std::to_string(GetCurrentProcessId());
    std::FILE* log = std::fopen((base + ".log").c_str(), "wb");
    if (log == nullptr) {
        return 1;
    }
    const bool written = std::fwrite(record.data(), 1, record.size(), log) == record.size();
    if (std::fclose(log) != 0 || !written) {
        return 1;
    }
    HANDLE done = CreateFileA((base + ".done").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (done == INVALID_HANDLE_VALUE) {
        return 1;
    }
    CloseHandle(done);
    return 0;
}
