// What each application test gets of its own: a Documents folder, and a stand-in for the text
// viewer that records each "open" of a .txt file instead of showing it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Points the user's Documents folder (HKCU ...\User Shell Folders, Personal) at a fresh empty
// folder for the life of the object, then restores the old setting, the working directory and
// removes the folder.
class TestDocumentsFolder {
public:
    TestDocumentsFolder();
    ~TestDocumentsFolder();
    TestDocumentsFolder(const TestDocumentsFolder&) = delete;
    TestDocumentsFolder& operator=(const TestDocumentsFolder&) = delete;

    // Without a trailing backslash.
    const std::string& path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "\\" + name; }
    // Points the setting somewhere else (a folder that does not exist, say).
    void PointAt(const std::string& path) const;

private:
    std::string m_path;
    std::string m_savedWorkingDirectory;
    bool m_hadPersonal = false;
    DWORD m_savedType = 0;
    std::vector<BYTE> m_savedPersonal;
};

// One start of the viewer as the recorder saw it.
struct ViewerStart {
    int showCommand = -1;
    std::string workingDirectory;
    std::vector<std::string> arguments;
    std::string content;  // the file's bytes when the viewer started
};

// Makes the recorder program the "open" command of .txt files (HKCR\.txt) while the object lives;
// each start leaves a record in a folder of its own.
class ViewerRecorder {
public:
    ViewerRecorder();
    ~ViewerRecorder();
    ViewerRecorder(const ViewerRecorder&) = delete;
    ViewerRecorder& operator=(const ViewerRecorder&) = delete;

    // The viewer starts so far, each once it has finished; waits up to a few seconds for at
    // least `expected` of them, and for every recorded process to end.
    std::vector<ViewerStart> Starts(std::size_t expected);
    // The starts after a pause long enough for a viewer that was asked for to have recorded.
    std::vector<ViewerStart> StartsAfterPause();

private:
    std::string m_logFolder;
    bool m_hadTxt = false;
    std::string m_savedTxtClass;
};

bool ReadFileBytes(const std::string& path, std::string* content);
bool WriteFileBytes(const std::string& path, const std::string& content);
bool FileExists(const std::string& path);
std::string WorkingDirectory();
