/*
 * Swaps two per-user or system settings for test ones while an object lives, and puts them back
 * when it goes: the registry value for the Documents folder, and the command that opens .txt
 * files. Each constructor makes its own temporary folder and saves the old setting before writing
 * the new one; the destructor restores the setting, then deletes the folder. The started viewer
 * finds its log folder through an environment variable and answers with files, which are polled
 * and parsed here into start records. Registry and environment are shared beyond the object, so
 * two objects of the same class must not overlap.
 */
#include "test_environment.h"

#include <direct.h>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

constexpr char SHELL_FOLDERS_KEY[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
// The .txt key holds only this class name; the command hangs under the class, so both keys are
// written and both are undone.
constexpr char VIEWER_CLASS[] = "Plenoro.TestChartViewer";

std::string TempFolder(const char* prefix) {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    char name[MAX_PATH];
    GetTempFileNameA(temp, prefix, 0, name);  // creates a file: make it a folder instead
    DeleteFileA(name);
    CreateDirectoryA(name, nullptr);
    return name;
}

void RemoveTree(const std::string& path) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            // Following these two entries would recurse into the same folder or climb to its
            // parent. In a do-while, continue still runs FindNextFileA.
            if (name == "." || name == "..") {
                continue;
            }
            const std::string child = path + "\\" + name;
            // DeleteFileA refuses a read-only file, so the attributes are reset first.
            SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                RemoveTree(child);
            } else {
                DeleteFileA(child.c_str());
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    // Only an empty folder can be removed, so this comes after its children and after the search
    // handle is closed.
    RemoveDirectoryA(path.c_str());
}

std::string ThisProgramsFolder() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of('\\'));
}

}  // namespace

TestDocumentsFolder::TestDocumentsFolder() : m_path(TempFolder("pdf")), m_savedWorkingDirectory(WorkingDirectory()) {
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, SHELL_FOLDERS_KEY, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr);
    DWORD size = 0;
    // The first query passes no buffer and only learns the size; the second fetches the bytes. The
    // type is kept too, so the value goes back exactly as it was.
    if (RegQueryValueExA(key, "Personal", nullptr, &m_savedType, nullptr, &size) == ERROR_SUCCESS) {
        m_savedPersonal.resize(size);
        m_hadPersonal = RegQueryValueExA(key, "Personal", nullptr, &m_savedType, m_savedPersonal.data(), &size) == ERROR_SUCCESS;
    }
    RegCloseKey(key);
    // Must follow the save above, or the temporary path would be saved as the user's own.
    PointAt(m_path);
}

TestDocumentsFolder::~TestDocumentsFolder() {
    HKEY key = nullptr;
    RegOpenKeyExA(HKEY_CURRENT_USER, SHELL_FOLDERS_KEY, 0, KEY_WRITE, &key);
    if (m_hadPersonal) {
        RegSetValueExA(key, "Personal", 0, m_savedType, m_savedPersonal.data(), static_cast<DWORD>(m_savedPersonal.size()));
    } else {
        RegDeleteValueA(key, "Personal");
    }
    RegCloseKey(key);
    // The dialog made the folder the working directory; it cannot go while it is.
    _chdir(m_savedWorkingDirectory.c_str());
    RemoveTree(m_path);
}

void TestDocumentsFolder::PointAt(const std::string& path) const {
    HKEY key = nullptr;
    RegOpenKeyExA(HKEY_CURRENT_USER, SHELL_FOLDERS_KEY, 0, KEY_WRITE, &key);
    // RegSetValueExA counts the terminating null of a string, hence size + 1.
    RegSetValueExA(key, "Personal", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                   static_cast<DWORD>(path.size() + 1));
    RegCloseKey(key);
}

ViewerRecorder::ViewerRecorder() : m_logFolder(TempFolder("pvr")) {
    char current[256] = "";
    LONG size = sizeof current;
    m_hadTxt = RegQueryValueA(HKEY_CLASSES_ROOT, ".txt", current, &size) == ERROR_SUCCESS;
    m_savedTxtClass = m_hadTxt ? current : "";

    // The quotes keep paths with spaces whole; the shell puts the opened file's path in place of
    // %1.
    const std::string command = "\"" + ThisProgramsFolder() + "\\plenoro_open_recorder.exe\" \"%1\"";
    // Unlike RegSetValueExA, this call takes the length without the terminating null.
    RegSetValueA(HKEY_CLASSES_ROOT, ".txt", REG_SZ, VIEWER_CLASS, sizeof VIEWER_CLASS - 1);
    RegSetValueA(HKEY_CLASSES_ROOT, (std::string(VIEWER_CLASS) + "\\shell\\open\\command").c_str(), REG_SZ,
                 command.c_str(), static_cast<DWORD>(command.size()));
    // A process started from this one inherits the variable, so it must be set before the test
    // opens a file.
    SetEnvironmentVariableA("PLENORO_OPEN_LOG", m_logFolder.c_str());
}

ViewerRecorder::~ViewerRecorder() {
    // Makes one pass without waiting for more starts, but waits for recorded processes to end; it
    // needs the log folder, so it precedes the removal.
    Starts(0);
    if (m_hadTxt) {
        RegSetValueA(HKEY_CLASSES_ROOT, ".txt", REG_SZ, m_savedTxtClass.c_str(), static_cast<DWORD>(m_savedTxtClass.size()));
    } else {
        RegDeleteTreeA(HKEY_CLASSES_ROOT, ".txt");
    }
    RegDeleteTreeA(HKEY_CLASSES_ROOT, VIEWER_CLASS);
    SetEnvironmentVariableA("PLENORO_OPEN_LOG", nullptr);
    RemoveTree(m_logFolder);
}

std::vector<ViewerStart> ViewerRecorder::Starts(std::size_t expected) {
    std::vector<ViewerStart> starts;
    const DWORD deadline = GetTickCount() + 15000;
    for (;;) {
        // Each pass reads all the markers again, so keeping earlier results would count a start
        // twice.
        starts.clear();
        WIN32_FIND_DATAA found;
        // A record counts once its marker is there: the record itself is complete and closed.
        HANDLE search = FindFirstFileA((m_logFolder + "\\open-*.done").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                std::string name = found.cFileName;
                // Swaps the last four letters: open-12.done gives open-12.log.
                name.replace(name.size() - 4, 4, "log");
                std::string record;
                if (!ReadFileBytes(m_logFolder + "\\" + name, &record)) {
                    ADD_FAILURE() << "the viewer's record " << name << " cannot be read";
                    continue;
                }
                ViewerStart start;
                std::size_t at = 0;
                DWORD pid = 0;
                while (at < record.size()) {
                    const std::size_t end = record.find('\n', at);
                    // Without a final newline, end is npos and substr stops at the end of the
                    // record.
                    const std::string line = record.substr(at, end - at);
                    at = end == std::string::npos ? record.size() : end + 1;
                    if (line == "content") {
                        // The rest is taken unparsed, as the file's own text may hold newlines or
                        // lines that look like fields.
                        start.content = record.substr(at);
                        break;
                    }
                    const std::size_t space = line.find(' ');
                    const std::string field = line.substr(0, space);
                    // Splits at the first space only, so a path with spaces stays whole.
                    const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
                    if (field == "pid") {
                        pid = static_cast<DWORD>(std::stoul(value));
                    } else if (field == "show") {
                        start.showCommand = std::stoi(value);
                    } else if (field == "cwd") {
                        start.workingDirectory = value;
                    } else if (field == "arg") {
                        start.arguments.push_back(value);
                    }
                }
                // The recorder ends right after its record: wait for it, so no test leaves it running.
                if (HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid)) {
                    WaitForSingleObject(process, 10000);
                    CloseHandle(process);
                }
                // The order is that of the folder listing, not necessarily that of the starts.
                starts.push_back(start);
            } while (FindNextFileA(search, &found));
            FindClose(search);
        }
        // On timeout this returns fewer than expected, so callers must check the size. The signed
        // difference survives the tick counter's wrap: with deadline 5 and now 4294967290 it is
        // -11, not yet past.
        if (starts.size() >= expected || static_cast<LONG>(GetTickCount() - deadline) > 0) {
            return starts;
        }
        Sleep(50);
    }
}

std::vector<ViewerStart> ViewerRecorder::StartsAfterPause() {
    // Starts(0) alone returns after one pass, too early to show that no viewer was started.
    Sleep(1500);
    return Starts(0);
}

// Binary mode keeps \r\n as it is. If the file cannot be opened, content is left untouched.
bool ReadFileBytes(const std::string& path, std::string* content) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    content->clear();
    char buffer[4096];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        content->append(buffer, read);
    }
    std::fclose(file);
    return true;
}

bool WriteFileBytes(const std::string& path, const std::string& content) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    std::fwrite(content.data(), 1, content.size(), file);
    // fclose flushes what is still buffered, so a failed flush shows in its result.
    return std::fclose(file) == 0;
}

bool FileExists(const std::string& path) {
    // Also true for a folder.
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string WorkingDirectory() {
    char path[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof path, path);
    return path;
}
