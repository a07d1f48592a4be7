// The "open" action on Windows: the shell starts the user's viewer for the file's type.
#include "shell_open.h"

#include <windows.h>
#include <shellapi.h>

void OpenWithDefaultViewer(const char* fileName) {
    // No owner window, no parameters, no directory: the relative name resolves against the
    // working directory. The result is dropped; the shell itself tells the user what failed.
    ShellExecuteA(nullptr, "open", fileName, nullptr, nullptr, SW_SHOW);
}
