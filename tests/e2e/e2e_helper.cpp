// A small Windows program that the end-to-end test runs inside the same Wine session as
// Plenoro.exe, to see what a user would see there without a real text viewer:
//
//   e2e_helper record LOG FILE
//       Stands in for the text viewer: registered as the "open" command of ".txt" files, it
//       writes a copy of FILE's bytes, as they are when the viewer starts, to LOG.content and
//       then FILE's full path to LOG. LOG appears last, in one rename, so whoever waits for it
//       finds both complete.
//
//   e2e_helper message-box OUT TIMEOUT_MS
//       Waits up to TIMEOUT_MS for a visible message box (an owned dialog window with a static
//       text of id 0xFFFF) and writes its caption, a line feed and its text to OUT. Exit status
//       0 when a box was found, 1 otherwise.
//
//   e2e_helper foreground OUT
//       Writes the title of the window that is active for Wine (the foreground window) to OUT,
//       "-" when none is.
//
// A GUI program without windows of its own: starting it never opens a console or takes the
// focus from Plenoro. Both commands report through files because the program has no console.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + ".part";
    HANDLE file = ::CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    const BOOL ok = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                                nullptr);
    ::CloseHandle(file);
    return ok && written == bytes.size() &&
           ::MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

// The viewer may start while the writer still holds the file open: share everything.
std::string ReadWholeFile(const char* path) {
    std::string bytes;
    HANDLE file = ::CreateFileA(path, GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return bytes;
    }
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        bytes.append(buffer, got);
    }
    ::CloseHandle(file);
    return bytes;
}

int Record(const char* log, const char* file) {
    char fullPath[MAX_PATH * 4] = "";
    if (::GetFullPathNameA(file, sizeof fullPath, fullPath, nullptr) == 0) {
        std::strncpy(fullPath, file, sizeof fullPath - 1);
    }
    const bool ok = WriteWholeFile(std::string(log) + ".content", ReadWholeFile(fullPath)) &&
                    WriteWholeFile(log, std::string(fullPath) + "\n");
    return ok ? 0 : 1;
}

std::string WindowText(HWND window) {
    // For another process's window this reads the stored text and sends no message, so a busy
    // or stuck program cannot block the helper.
    char text[1024] = "";
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

BOOL CALLBACK FindMessageBox(HWND window, LPARAM found) {
    char className[64] = "";
    ::GetClassNameA(window, className, sizeof className);
    // A message box is a dialog owned by the window it belongs to; the program's main dialog
    // has no owner, although its own labels also carry the id 0xFFFF.
    if (std::strcmp(className, "#32770") == 0 && ::IsWindowVisible(window) &&
        ::GetWindow(window, GW_OWNER) != nullptr && ::GetDlgItem(window, 0xFFFF) != nullptr) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

int ReadMessageBox(const char* out, DWORD timeoutMs) {
    const DWORD start = ::GetTickCount();
    for (;;) {
        HWND box = nullptr;
        ::EnumWindows(FindMessageBox, reinterpret_cast<LPARAM>(&box));
        if (box != nullptr) {
            const std::string text = WindowText(::GetDlgItem(box, 0xFFFF));
            return WriteWholeFile(out, WindowText(box) + "\n" + text) ? 0 : 1;
        }
        if (::GetTickCount() - start >= timeoutMs) {
            return 1;
        }
        ::Sleep(50);
    }
}

// The title of the window that Wine counts as the active one, the foreground window, or "-"
// when there is none.
int ReadForeground(const char* out) {
    HWND foreground = ::GetForegroundWindow();
    return WriteWholeFile(out, foreground == nullptr ? "-" : WindowText(foreground)) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "record") == 0) {
        return Record(argv[2], argv[3]);
    }
    if (argc == 4 && std::strcmp(argv[1], "message-box") == 0) {
        return ReadMessageBox(argv[2], static_cast<DWORD>(std::strtoul(argv[3], nullptr, 10)));
    }
    if (argc == 3 && std::strcmp(argv[1], "foreground") == 0) {
        return ReadForeground(argv[2]);
    }
    return 2;
}
